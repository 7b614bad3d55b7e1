// What the program asks of the display at start, on the web.
//
// Implemented: the resolution is the device pixel ratio × 96 dots per inch along both
// axes, read once when the program starts, so that the program's scale is the ratio and
// one image pixel is one device pixel. A page needs no declaration to get device pixels.
// The primary pointer is the browser's `(pointer: coarse)`, also read once: a coarse one
// makes the page's spin box a finger's (the field between − and +, page.js).
// Not implemented: a window shown before the resolution is read (AnnounceWindow); a later zoom
// changes the ratio, not the program's scale (as a desktop program keeps the scale it started
// with); the page places the controls by the new ratio.
#include <cmath>

#include "backends/web/toolkit.h"

void DeclareResolutionAwareness() {}

// The page knows its ratio before the program starts.
void AnnounceWindow(int, int, int) {}

bool PrimaryPointerIsCoarse() { return quillane_page_coarse_pointer() != 0; }

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  const double ratio = quillane_page_ratio();
  const int dotsPerInch =
      std::isfinite(ratio) && ratio > 0 ? static_cast<int>(std::lround(ratio * 96)) : 0;
  dotsPerInchX = dotsPerInchY = dotsPerInch;
}
