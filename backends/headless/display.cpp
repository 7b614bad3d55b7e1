// What the program asks of the headless display at start.
//
// Implemented: the resolution and the pointer the test scripted (fine unless it says
// coarse), a count of the resolution-aware declarations, so a test sees that the program
// makes one, and the size of the window it announces before the reading.
// Not implemented: a screen to measure, and so a window shown to measure it.
#include "backends/headless/state.h"
#include "platform/window.h"

using headless::detail::S;

namespace headless {

void SetResolution(int dotsPerInchX, int dotsPerInchY) {
  S().dpiX = dotsPerInchX;
  S().dpiY = dotsPerInchY;
}

int ResolutionDeclarations() { return S().declarations; }
int AnnouncedWidth() { return S().announcedWidth; }
int AnnouncedHeight() { return S().announcedHeight; }

void SetCoarsePointer(bool coarse) { S().coarsePointer = coarse; }

}  // namespace headless

void DeclareResolutionAwareness() { ++S().declarations; }

void AnnounceWindow(int window, int innerWidth96, int innerHeight96) {
  if (window != kMainWindow) return;
  S().announcedWidth = innerWidth96;
  S().announcedHeight = innerHeight96;
}

bool PrimaryPointerIsCoarse() { return S().coarsePointer; }

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  dotsPerInchX = S().dpiX;
  dotsPerInchY = S().dpiY;
}
