// The main window's layout: its opening and smallest inner sizes, the room it leaves for
// the image, and where its controls go, for an inner size at a display scale. The program
// lays its window out by it; the exporter and the tests find the same image room in it.
// There are two: the desktop's, for a mouse, and the touch layout, for a finger, whose
// every control is a target a fingertip can hit.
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

// Which of the two layouts: the program takes the touch layout where the window toolkit's
// primary pointer is coarse (a finger on a touch screen).
enum class LayoutKind { kDesktop, kTouch };

// The touch layout's terms in units. Every control a finger aims at is at least
// kTouchTarget square (Material's 48, so that WCAG's 44 CSS pixels still hold after a
// place is rounded to device pixels) and kTouchGap from the next; the status line keeps
// kStatusStrip along the bottom. The controls stand in two rows below the image, or in a
// column at its right where that leaves the image more room (a phone held sideways).
inline constexpr int kTouchTarget = 48;
inline constexpr int kTouchGap = 8;
inline constexpr int kStatusStrip = 24;
// The label's two lines of the 12-unit font; the spin box's field between its two arrows,
// which are squares as tall as the box (platform/window.h); a format's box and Save.
inline constexpr int kTouchLabelWidth = 100, kTouchLabelHeight = 30;
inline constexpr int kTouchFieldWidth = 56;
inline constexpr int kTouchSpinWidth = 2 * kTouchTarget + kTouchFieldWidth;
inline constexpr int kTouchBoxWidth = 96;
inline constexpr int kTouchSaveWidth = 80;
// Below the image's margin: two rows, the gaps and the status strip.
inline constexpr int kTouchBand = 2 * kTouchTarget + 2 * kTouchGap + kStatusStrip;
// The second row's width, margins included: the formats' boxes and Save; it sets the
// smallest width where it is wider than the desktop's.
inline constexpr int kTouchRowWidth =
    2 * kImageMargin + kFileFormatCount * (kTouchBoxWidth + kTouchGap) + kTouchSaveWidth;
inline constexpr int kTouchSmallestWidth =
    kTouchRowWidth > kSmallestWidth ? kTouchRowWidth : kSmallestWidth;
// What an inner size has down beyond its image with the controls below it.
inline constexpr int kTouchMarginsDown = 2 * kImageMargin + kTouchBand;
// The smallest window leaves the image the desktop's smallest room, 80 units.
inline constexpr int kTouchSmallestHeight = 80 + kTouchMarginsDown;

// The display scale for a resolution in dots per inch: dpi / 96 as a 32-bit real, as
// the program stores it; 1 where the resolution is not positive.
float ScaleFromDpi(int dotsPerInch);

// The inner size the window opens with: kOpeningWidth × kOpeningHeight units.
int OpeningInnerWidth(float scaleX);
int OpeningInnerHeight(float scaleY);

// The smallest inner size the window may be dragged to: kSmallestWidth × kSmallestHeight
// units, and for touch kTouchSmallestWidth × kTouchSmallestHeight.
int SmallestClientWidth(float scaleX, LayoutKind layout = LayoutKind::kDesktop);
int SmallestClientHeight(float scaleY, LayoutKind layout = LayoutKind::kDesktop);

// The room an inner size leaves for the square image, before rounding. On the desktop: the
// tighter of the two dimensions after kImageMargin around the image and kControlBand below
// it; the vertical margin follows the horizontal scale, as the image view's top does. For
// touch: the same with kTouchBand below, or, where the controls' column fits beside the
// image and leaves it more, the room beside that column above the status strip.
double ImageRoom(int clientWidth, int clientHeight, float scaleX, float scaleY,
                 LayoutKind layout = LayoutKind::kDesktop);

struct InnerSize {
  int width, height;
};

// The image side of the smallest window at a scale of 1.
int SmallestImageSide(LayoutKind layout = LayoutKind::kDesktop);

// The inner size at a scale of 1 whose image room is `side`: the margins and the band
// around the image, and never narrower than the smallest window. `side` is at least
// SmallestImageSide(layout).
InnerSize InnerSizeForImageSide(int side, LayoutKind layout = LayoutKind::kDesktop);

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
// real, the 32-bit scale widened; each value is rounded once, half to even. Each control
// has the same size in both of the touch layout's arrangements, so a re-layout that keeps
// the sizes (a phone turned) keeps them right.
std::array<ControlGeometry, kControlCount> MainWindowLayout(int innerWidth, int innerHeight,
                                                            float scaleX, float scaleY,
                                                            LayoutKind kind = LayoutKind::kDesktop);
