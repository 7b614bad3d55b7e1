// What the program asks of the display at start: its logical resolution.
//
// Implemented: the primary screen's logical dots per inch along x and y. Qt's own scaling
// of sizes is switched off before the application object exists (main.cpp), so that one
// image pixel is one screen pixel and the program scales its sizes itself; no process
// needs to declare itself resolution-aware here.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/window.h"

void DeclareResolutionAwareness() {}

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  dotsPerInchX = dotsPerInchY = 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  dotsPerInchX = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
  dotsPerInchY = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}
