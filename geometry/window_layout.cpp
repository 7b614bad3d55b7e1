// The main window's sizes, its image room and its control table.
#include "geometry/window_layout.h"

#include <cassert>

float ScaleFromDpi(int dotsPerInch) {
  return dotsPerInch > 0 ? static_cast<float>(dotsPerInch / 96.0) : 1.0f;
}

int OpeningInnerWidth(float scaleX) {
  return RoundHalfEven(kOpeningWidth * static_cast<double>(scaleX));
}
int OpeningInnerHeight(float scaleY) {
  return RoundHalfEven(kOpeningHeight * static_cast<double>(scaleY));
}

int SmallestClientWidth(float scaleX) {
  return RoundHalfEven(kSmallestWidth * static_cast<double>(scaleX));
}
int SmallestClientHeight(float scaleY) {
  return RoundHalfEven(kSmallestHeight * static_cast<double>(scaleY));
}

double ImageRoom(int clientWidth, int clientHeight, float scaleX, float scaleY) {
  const double sx = scaleX, sy = scaleY;
  return MinReal(clientWidth - 2 * kImageMargin * sx,
                 clientHeight - 2 * kImageMargin * sx - kControlBand * sy);
}

int SmallestImageSide() {
  return RoundHalfEven(ImageRoom(kSmallestWidth, kSmallestHeight, 1.0f, 1.0f));
}

InnerSize InnerSizeForImageSide(int side) {
  assert(side >= SmallestImageSide() && "a smaller image needs a window below the smallest");
  const int width = side + kImageMarginsAcross;
  return {width < kSmallestWidth ? kSmallestWidth : width, side + kImageMarginsDown};
}

std::array<ControlGeometry, kControlCount> MainWindowLayout(int innerWidth, int innerHeight,
                                                            float scaleX, float scaleY) {
  const double sx = scaleX, sy = scaleY;
  const double w = innerWidth, h = innerHeight;
  const int room = RoundHalfEven(ImageRoom(innerWidth, innerHeight, scaleX, scaleY));
  // The check boxes' column, 10 units left of the button's, which stands 10 from the edge.
  const int boxesX = RoundHalfEven(w - 10 * sx - 70 * sx - 70 * sx - 10 * sx);
  std::array<ControlGeometry, kControlCount> layout;
  // The image view's top margin follows the horizontal scale too.
  layout[kImageView] = {RoundHalfEven(kImageMargin * sx), RoundHalfEven(kImageMargin * sx), room,
                        room};
  layout[kIterationsLabel] = {RoundHalfEven(10 * sx), RoundHalfEven(h - 75 * sy),
                              RoundHalfEven(55 * sx), RoundHalfEven(30 * sy)};
  layout[kIterationsSpin] = {RoundHalfEven(10 * sx + 55 * sx + 5 * sx), RoundHalfEven(h - 70 * sy),
                             RoundHalfEven(40 * sx), RoundHalfEven(20 * sy)};
  layout[kSvgCheck] = {boxesX, RoundHalfEven(h - 75 * sy), RoundHalfEven(70 * sx),
                       RoundHalfEven(15 * sy)};
  // The PNG box's offset from the bottom follows the horizontal scale.
  layout[kPngCheck] = {boxesX, RoundHalfEven(h - 55 * sx), RoundHalfEven(70 * sx),
                       RoundHalfEven(15 * sy)};
  layout[kSaveButton] = {RoundHalfEven(w - 10 * sx - 70 * sx), RoundHalfEven(h - 70 * sy),
                         RoundHalfEven(70 * sx), RoundHalfEven(25 * sy)};
  // Further formats' boxes stand above the first, 20 units apart, each in the row it adds
  // to the band.
  for (int format = 2; format < kFileFormatCount; ++format) {
    layout[FormatCheckBox(format)] = {boxesX, RoundHalfEven(h - (75 + 20 * (format - 1)) * sy),
                                      RoundHalfEven(70 * sx), RoundHalfEven(15 * sy)};
  }
  return layout;
}
