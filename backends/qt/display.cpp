// What the program asks of the display at start: its resolution in device pixels.
//
// Implemented: the primary screen's logical dots per inch along x and y times its device
// pixel ratio. Qt's own scaling of sizes is switched off before the application object
// exists (main.cpp), so that one image pixel is one screen pixel and the program scales
// its sizes itself. Under X11 the ratio is 1 and the resolution is the desktop's
// (Xft.dpi). Under Wayland Qt's resolution is 96 and the ratio is the compositor's output
// scale, a whole number: Qt draws each of its pixels as that many device pixels across, so
// the program's sizes are the device pixels of 96 times that scale, and its widgets are
// placed in Qt's pixels (toolkit.h). No process needs to declare itself
// resolution-aware here.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "backends/qt/toolkit.h"
#include "platform/window.h"

int qt::DeviceRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 1;
  // Wayland's scales are whole; a ratio between them (only a test screen has one) counts
  // as the whole number nearest, at least 1.
  return std::max(1, static_cast<int>(std::lround(screen->devicePixelRatio())));
}

void DeclareResolutionAwareness() {}

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  dotsPerInchX = dotsPerInchY = 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const int ratio = qt::DeviceRatio();
  dotsPerInchX = static_cast<int>(std::lround(screen->logicalDotsPerInchX() * ratio));
  dotsPerInchY = static_cast<int>(std::lround(screen->logicalDotsPerInchY() * ratio));
}
