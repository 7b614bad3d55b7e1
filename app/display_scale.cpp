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
  // Where the scale is the output's the window lands on, the window shows first at its
  // opening size, which in 96-dpi pixels is about its size in the compositor's units at
  // any scale.
  AnnounceWindow(kMainWindow, OpeningInnerWidth(1.0f), OpeningInnerHeight(1.0f));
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
