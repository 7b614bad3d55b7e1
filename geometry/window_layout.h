// The main window's layout: its opening and smallest inner sizes, the room it leaves for
// the image, and where its controls go, for an inner size at a display scale. The program
// lays its window out by it; the exporter and the tests find the same image room in it.
#pragma once

#include <array>

#include "facts/file_formats.h"
#include "geometry/rounding.h"

// The window's sizes in units, which the display scale turns into pixels: as it opens, the
// smallest the user may drag it to, the margin around the image and the band below the
// image's margin that holds the controls: 80 units for the first two formats' boxes, and a
// row of 20 more above them for each further format.
inline constexpr int kOpeningWidth = 300, kOpeningHeight = 380;
inline constexpr int kSmallestWidth = 300, kSmallestHeight = 180;
inline constexpr int kImageMargin = 10;
inline constexpr int kControlBand = 80 + 20 * (kFileFormatCount > 2 ? kFileFormatCount - 2 : 0);
// What an inner size has beyond its image at a scale of 1: across, the margins; down, the
// margins and the band.
inline constexpr int kImageMarginsAcross = 2 * kImageMargin;
inline constexpr int kImageMarginsDown = 2 * kImageMargin + kControlBand;

// The display scale for a resolution in dots per inch: dpi / 96 as a 32-bit real, as
// the program stores it; 1 where the resolution is not positive.
float ScaleFromDpi(int dotsPerInch);

// The inner size the window opens with: kOpeningWidth × kOpeningHeight units.
int OpeningInnerWidth(float scaleX);
int OpeningInnerHeight(float scaleY);

// The smallest inner size the window may be dragged to: kSmallestWidth × kSmallestHeight
// units.
int SmallestClientWidth(float scaleX);
int SmallestClientHeight(float scaleY);

// The room an inner size leaves for the square image, before rounding: the tighter of the
// two dimensions after kImageMargin around the image and kControlBand below it.
// The vertical margin follows the horizontal scale, as the image view's top does.
double ImageRoom(int clientWidth, int clientHeight, float scaleX, float scaleY);

struct InnerSize {
  int width, height;
};

// The image side of the smallest window at a scale of 1.
int SmallestImageSide();

// The inner size at a scale of 1 whose image room is `side`: the margins and the band
// around the image, and never narrower than the smallest window. `side` is at least
// SmallestImageSide().
InnerSize InnerSizeForImageSide(int side);

// The controls of the main window, by number: the window toolkit knows them by these.
// The first two formats' check boxes are 3 and 4; a further format's box follows Save.
enum ControlNumber : int {
  kImageView = 0,
  kIterationsLabel = 1,
  kIterationsSpin = 2,
  kSvgCheck = 3,
  kPngCheck = 4,
  kSaveButton = 5,
};
inline constexpr int kControlCount = 4 + kFileFormatCount;

// The check box of a format of the format table.
constexpr ControlNumber FormatCheckBox(int format) {
  return static_cast<ControlNumber>(format < 2 ? kSvgCheck + format : kSaveButton + format - 1);
}

struct ControlGeometry {
  int x, y, width, height;
  bool operator==(const ControlGeometry&) const = default;
};

// The controls' places for an inner size at a scale, by control number. Every term is a
// real, the 32-bit scale widened; each value is rounded once, half to even.
std::array<ControlGeometry, kControlCount> MainWindowLayout(int innerWidth, int innerHeight,
                                                            float scaleX, float scaleY);
