// The display scale, measured once on first use.
#include "app/display_scale.h"

#include "geometry/window_layout.h"
#include "platform/window.h"

namespace {

float storedX = 1.0f;
float storedY = 1.0f;
bool measured = false;

}  // namespace

void ResetDisplayScale() {
  storedX = 1.0f;
  storedY = 1.0f;
  measured = false;
}

void InitDisplayScale() {
  // The declaration comes before any window exists: Windows scales the windows of a
  // program that has not made it.
  DeclareResolutionAwareness();
  int dotsPerInchX = 0, dotsPerInchY = 0;
  ReadDisplayResolution(dotsPerInchX, dotsPerInchY);
  // A direction that cannot be measured (0 or less) keeps 1.0.
  storedX = ScaleFromDpi(dotsPerInchX);
  storedY = ScaleFromDpi(dotsPerInchY);
  measured = true;
}

float DisplayScaleX() {
  if (!measured) InitDisplayScale();
  return storedX;
}

float DisplayScaleY() {
  if (!measured) InitDisplayScale();
  return storedY;
}
