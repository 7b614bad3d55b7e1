// What the program asks of the headless display at start.
//
// Implemented: the resolution and the pointer the test scripted (fine unless it says
// coarse), and a count of the resolution-aware declarations, so a test sees that the
// program makes one.
// Not implemented: a screen to measure, and so a window shown to measure it (AnnounceWindow).
#include "backends/headless/state.h"

using headless::detail::S;

namespace headless {

void SetResolution(int dotsPerInchX, int dotsPerInchY) {
  S().dpiX = dotsPerInchX;
  S().dpiY = dotsPerInchY;
}

int ResolutionDeclarations() { return S().declarations; }

void SetCoarsePointer(bool coarse) { S().coarsePointer = coarse; }

}  // namespace headless

void DeclareResolutionAwareness() { ++S().declarations; }

void AnnounceWindow(int, int, int) {}

bool PrimaryPointerIsCoarse() { return S().coarsePointer; }

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  dotsPerInchX = S().dpiX;
  dotsPerInchY = S().dpiY;
}
