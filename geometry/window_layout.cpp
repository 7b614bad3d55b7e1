// The main window's sizes, its image room and its control table.
#include "geometry/window_layout.h"

#include <algorithm>
#include <cassert>

namespace {

// The touch layout's column: the label, the spin box, the formats' boxes and Save, one
// below the other at the right edge, kTouchGap apart.
constexpr int kTouchColumnWidth =
    std::max({kTouchLabelWidth, kTouchSpinWidth, kTouchBoxWidth, kTouchSaveWidth});
constexpr int kTouchColumnHeight = kTouchLabelHeight + kTouchGap + kTouchTarget +
                                   kFileFormatCount * (kTouchGap + kTouchTarget) + kTouchGap +
                                   kTouchTarget;

// Where the touch layout puts its controls for an inner size: in two rows below the image,
// or in the column, and the image's room.
struct TouchArrangement {
  bool column;
  double room;
};

TouchArrangement ArrangeForTouch(int clientWidth, int clientHeight, float scaleX, float scaleY) {
  const double sx = scaleX, sy = scaleY;
  const double w = clientWidth, h = clientHeight;
  const double below = MinReal(w - 2 * kImageMargin * sx, h - (2 * kImageMargin + kTouchBand) * sy);
  // The column needs its height from the top margin down to a gap above the status strip.
  const bool columnFits = h >= (kImageMargin + kTouchColumnHeight + kTouchGap + kStatusStrip) * sy;
  const double beside = MinReal(w - (3 * kImageMargin + kTouchColumnWidth) * sx,
                                h - (2 * kImageMargin + kStatusStrip) * sy);
  if (columnFits && beside > below) return {true, beside};
  return {false, below};
}

std::array<ControlGeometry, kControlCount> TouchLayout(int innerWidth, int innerHeight,
                                                       float scaleX, float scaleY) {
  const double sx = scaleX, sy = scaleY;
  const double w = innerWidth, h = innerHeight;
  const TouchArrangement arrangement = ArrangeForTouch(innerWidth, innerHeight, scaleX, scaleY);
  const int room = RoundHalfEven(arrangement.room);
  const int target = RoundHalfEven(kTouchTarget * sy);
  const int boxWidth = RoundHalfEven(kTouchBoxWidth * sx);
  std::array<ControlGeometry, kControlCount> layout;
  layout[kImageView] = {RoundHalfEven(kImageMargin * sx), RoundHalfEven(kImageMargin * sy), room,
                        room};
  if (arrangement.column) {
    const double x = w - (kImageMargin + kTouchColumnWidth) * sx;
    // From the top margin down: the label, the spin box, the boxes, Save.
    double y = kImageMargin;
    layout[kIterationsLabel] = {RoundHalfEven(x), RoundHalfEven(y * sy),
                                RoundHalfEven(kTouchLabelWidth * sx),
                                RoundHalfEven(kTouchLabelHeight * sy)};
    y += kTouchLabelHeight + kTouchGap;
    layout[kIterationsSpin] = {RoundHalfEven(x), RoundHalfEven(y * sy),
                               RoundHalfEven(kTouchSpinWidth * sx), target};
    for (int format = 0; format < kFileFormatCount; ++format) {
      y += kTouchTarget + kTouchGap;
      layout[FormatCheckBox(format)] = {RoundHalfEven(x), RoundHalfEven(y * sy), boxWidth, target};
    }
    y += kTouchTarget + kTouchGap;
    layout[kSaveButton] = {RoundHalfEven(x), RoundHalfEven(y * sy),
                           RoundHalfEven(kTouchSaveWidth * sx), target};
    return layout;
  }
  // Two rows above the status strip: the label and the spin box, then the formats' boxes
  // from the left and Save at the right edge.
  const double second = h - (kStatusStrip + kTouchGap + kTouchTarget) * sy;
  const double first = second - (kTouchGap + kTouchTarget) * sy;
  layout[kIterationsLabel] = {RoundHalfEven(kImageMargin * sx),
                              RoundHalfEven(first + (kTouchTarget - kTouchLabelHeight) / 2.0 * sy),
                              RoundHalfEven(kTouchLabelWidth * sx),
                              RoundHalfEven(kTouchLabelHeight * sy)};
  layout[kIterationsSpin] = {RoundHalfEven((kImageMargin + kTouchLabelWidth + kTouchGap) * sx),
                             RoundHalfEven(first), RoundHalfEven(kTouchSpinWidth * sx), target};
  for (int format = 0; format < kFileFormatCount; ++format) {
    layout[FormatCheckBox(format)] = {
        RoundHalfEven((kImageMargin + format * (kTouchBoxWidth + kTouchGap)) * sx),
        RoundHalfEven(second), boxWidth, target};
  }
  layout[kSaveButton] = {RoundHalfEven(w - (kImageMargin + kTouchSaveWidth) * sx),
                         RoundHalfEven(second), RoundHalfEven(kTouchSaveWidth * sx), target};
  return layout;
}

}  // namespace

float ScaleFromDpi(int dotsPerInch) {
  return dotsPerInch > 0 ? static_cast<float>(dotsPerInch / 96.0) : 1.0f;
}

int OpeningInnerWidth(float scaleX) {
  return RoundHalfEven(kOpeningWidth * static_cast<double>(scaleX));
}
int OpeningInnerHeight(float scaleY) {
  return RoundHalfEven(kOpeningHeight * static_cast<double>(scaleY));
}

int SmallestClientWidth(float scaleX, LayoutKind layout) {
  const int units = layout == LayoutKind::kTouch ? kTouchSmallestWidth : kSmallestWidth;
  return RoundHalfEven(units * static_cast<double>(scaleX));
}
int SmallestClientHeight(float scaleY, LayoutKind layout) {
  const int units = layout == LayoutKind::kTouch ? kTouchSmallestHeight : kSmallestHeight;
  return RoundHalfEven(units * static_cast<double>(scaleY));
}

double ImageRoom(int clientWidth, int clientHeight, float scaleX, float scaleY, LayoutKind layout) {
  if (layout == LayoutKind::kTouch) {
    return ArrangeForTouch(clientWidth, clientHeight, scaleX, scaleY).room;
  }
  const double sx = scaleX, sy = scaleY;
  return MinReal(clientWidth - 2 * kImageMargin * sx,
                 clientHeight - 2 * kImageMargin * sx - kControlBand * sy);
}

int SmallestImageSide(LayoutKind layout) {
  return RoundHalfEven(ImageRoom(SmallestClientWidth(1.0f, layout),
                                 SmallestClientHeight(1.0f, layout), 1.0f, 1.0f, layout));
}

InnerSize InnerSizeForImageSide(int side, LayoutKind layout) {
  assert(side >= SmallestImageSide(layout) && "a smaller image needs a window below the smallest");
  const int smallestWidth = SmallestClientWidth(1.0f, layout);
  const int width = side + kImageMarginsAcross;
  const int down = layout == LayoutKind::kTouch ? kTouchMarginsDown : kImageMarginsDown;
  return {width < smallestWidth ? smallestWidth : width, side + down};
}

std::array<ControlGeometry, kControlCount> MainWindowLayout(int innerWidth, int innerHeight,
                                                            float scaleX, float scaleY,
                                                            LayoutKind kind) {
  if (kind == LayoutKind::kTouch) return TouchLayout(innerWidth, innerHeight, scaleX, scaleY);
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
