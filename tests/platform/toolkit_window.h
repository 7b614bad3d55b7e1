// The program's window as a back end's own tests open it: window 0 with its six controls
// at the places of a 96-dpi opening, the spin box at 0 and the SVG box checked, the
// status bar, and the focus in the field. Each back end's tests see their toolkit do the
// same job on the same window.
#pragma once

#include "geometry/window_layout.h"
#include "platform/window.h"

// False when the window could not be opened; the image must outlive the window.
inline bool OpenToolkitWindow(const RasterImage& image) {
  if (!OpenWindow(kMainWindow, 300, 380, u"Quillane 1.00")) return false;
  SetSmallestInnerSize(kMainWindow, 300, 180);
  CreateImageView(kImageView, 10, 10, 280, 280, image);
  CreateStaticText(kIterationsLabel, 10, 305, 55, 30, u"Iterations\n(-5 to +5):");
  CreateSpinBox(kIterationsSpin, 70, 310, 40, 20, -5, 5);
  SetControlValue(kIterationsSpin, 0);
  CreateCheckBox(kSvgCheck, 140, 305, 70, 15, u"SVG file");
  CreateCheckBox(kPngCheck, 140, 325, 70, 15, u"PNG file");
  SetControlValue(kSvgCheck, 1);
  CreatePushButton(kSaveButton, 220, 310, 70, 25, u"Save");
  CreateStatusBar(kMainWindow);
  return true;
}
