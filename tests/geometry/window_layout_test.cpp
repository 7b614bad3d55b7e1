// The window's sizes, the image room and the control table.
#include "geometry/window_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Overlap(const ControlGeometry& a, const ControlGeometry& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(WindowLayout, ScaleAndSmallestWindow) {
  EXPECT_EQ(ScaleFromDpi(96), 1.0f);
  EXPECT_EQ(ScaleFromDpi(120), 1.25f);
  EXPECT_EQ(ScaleFromDpi(144), 1.5f);
  EXPECT_EQ(ScaleFromDpi(0), 1.0f);
  EXPECT_EQ(ScaleFromDpi(110), static_cast<float>(110 / 96.0));
  EXPECT_EQ(SmallestClientWidth(1.25f), 375);
  EXPECT_EQ(SmallestClientHeight(1.25f), 225);
}

// The exporter's --side and the benchmarks ask for the window of an image side; the
// window's own image room must give that side back.
TEST(WindowLayout, TheInnerSizeOfAnImageSideHasThatRoom) {
  const struct {
    int side, width, height;
    const char* why;
  } cases[] = {
      {80, 300, 180, "the smallest window"}, {279, 300, 379, "still the smallest width"},
      {280, 300, 380, "the opening window"}, {281, 301, 381, "wider than the smallest"},
      {917, 937, 1017, "a large window"},
  };
  for (const auto& c : cases) {
    const InnerSize size = InnerSizeForImageSide(c.side);
    EXPECT_EQ(size.width, c.width) << c.why;
    EXPECT_EQ(size.height, c.height) << c.why;
  }
  for (int side = 80; side <= 5000; ++side) {
    const InnerSize size = InnerSizeForImageSide(side);
    ASSERT_EQ(ImageRoom(size.width, size.height, 1.0f, 1.0f), side) << side;
    ASSERT_GE(size.width, SmallestClientWidth(1.0f)) << side;
    ASSERT_GE(size.height, SmallestClientHeight(1.0f)) << side;
  }
}

// Every control stands in the band below the image, clear of the image and of one another,
// whatever the number of formats' boxes, from the smallest window to a large one.
TEST(WindowLayout, TheControlsOverlapNeitherTheImageNorOneAnother) {
  const struct {
    int width, height;
    float scale;
  } cases[] = {{300, 180, 1.0f}, {300, 380, 1.0f}, {375, 475, 1.25f}, {450, 270, 1.5f},
               {1400, 900, 1.5f}, {600, 760, 2.0f}};
  for (const auto& c : cases) {
    const auto layout = MainWindowLayout(c.width, c.height, c.scale, c.scale);
    for (int i = 0; i < kControlCount; ++i) {
      const ControlGeometry& control = layout[i];
      EXPECT_GE(control.x, 0) << i;
      EXPECT_LE(control.x + control.width, c.width) << i;
      EXPECT_LE(control.y + control.height, c.height) << i;
      for (int j = 0; j < i; ++j) {
        EXPECT_FALSE(Overlap(control, layout[j]))
            << "controls " << j << " and " << i << " at " << c.width << "x" << c.height;
      }
    }
  }
}

// The touch layout for phones held upright and sideways, at their ratios, and for a
// window at the smallest size: every control a finger aims at is at least 44 CSS pixels
// (the scale's 44 device pixels) square, the spin box room for its two square arrows and
// a field; nothing overlaps, the image included; all lies inside the window above the
// status strip; the image is the room's square, below or beside the controls as the room
// is larger.
TEST(WindowLayout, TheTouchLayoutGivesAFingerItsTargets) {
  const struct {
    int width, height;
    float scale;
    int side;
    bool beside;
    const char* why;
  } cases[] = {
      {1170, 2532, 3.0f, 1110, false, "390 x 844 at 3: the controls below"},
      {2532, 1170, 3.0f, 1038, true, "844 x 390 at 3: the column beside"},
      {1080, 1920, 3.0f, 1020, false, "360 x 640 at 3"},
      {945, 2126, 2.625f, 892, false, "360 x 810 at 2.625: places round to device pixels"},
      {308, 236, 1.0f, 80, false, "the smallest window"},
      {700, 295, 1.0f, 139, false, "one pixel too low for the column"},
      {700, 296, 1.0f, 252, true, "the column fits"},
      {500, 474, 1.0f, 318, false, "both rooms 318: a tie keeps the controls below"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto layout = MainWindowLayout(c.width, c.height, c.scale, c.scale, LayoutKind::kTouch);
    const ControlGeometry& image = layout[kImageView];
    EXPECT_EQ(image.width, c.side);
    EXPECT_EQ(image.height, c.side);
    EXPECT_EQ(RoundHalfEven(ImageRoom(c.width, c.height, c.scale, c.scale, LayoutKind::kTouch)),
              c.side);
    const double target = 44 * static_cast<double>(c.scale);
    const int strip = RoundHalfEven(kStatusStrip * static_cast<double>(c.scale));
    for (int control = 0; control < kControlCount; ++control) {
      const ControlGeometry& place = layout[control];
      SCOPED_TRACE(control);
      EXPECT_GE(place.x, 0);
      EXPECT_GE(place.y, 0);
      EXPECT_LE(place.x + place.width, c.width);
      EXPECT_LE(place.y + place.height, c.height - strip);
      if (control != kImageView && control != kIterationsLabel) {
        EXPECT_GE(place.height, target);
        EXPECT_GE(place.width, target);
      }
      for (int other = control + 1; other < kControlCount; ++other) {
        EXPECT_FALSE(Overlap(place, layout[other])) << "and " << other;
      }
    }
    // The spin box's arrows are squares as tall as the box, with a field between them.
    const ControlGeometry& spin = layout[kIterationsSpin];
    EXPECT_GE(spin.width - 2 * spin.height, kTouchFieldWidth * c.scale - 1);
    // Beside: the controls stand right of the image; below: under it.
    const ControlGeometry& save = layout[kSaveButton];
    EXPECT_EQ(save.x >= image.x + image.width && save.y < image.y + image.height, c.beside);
    // The controls keep their sizes in both arrangements (a re-layout keeps them).
    const auto other = MainWindowLayout(c.height, c.width, c.scale, c.scale, LayoutKind::kTouch);
    for (int control = 1; control < kControlCount; ++control) {
      EXPECT_EQ(layout[control].width, other[control].width) << control;
      EXPECT_EQ(layout[control].height, other[control].height) << control;
    }
  }
}

// Like the desktop's, the touch layout's window of an image side has that room, below the
// controls' column's reach.
TEST(WindowLayout, TheTouchInnerSizeOfAnImageSideHasThatRoom) {
  EXPECT_EQ(SmallestImageSide(LayoutKind::kTouch), 80);
  EXPECT_EQ(SmallestClientWidth(1.0f, LayoutKind::kTouch), kTouchSmallestWidth);
  EXPECT_EQ(SmallestClientHeight(3.0f, LayoutKind::kTouch), 3 * kTouchSmallestHeight);
  for (int side = 80; side <= 5000; ++side) {
    const InnerSize size = InnerSizeForImageSide(side, LayoutKind::kTouch);
    ASSERT_EQ(ImageRoom(size.width, size.height, 1.0f, 1.0f, LayoutKind::kTouch), side) << side;
    ASSERT_GE(size.width, kTouchSmallestWidth) << side;
    ASSERT_GE(size.height, kTouchSmallestHeight) << side;
  }
}

}  // namespace
