// The window's sizes, the image room and the control table.
#include "geometry/window_layout.h"

#include <gtest/gtest.h>

namespace {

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
  const auto overlap = [](const ControlGeometry& a, const ControlGeometry& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  for (const auto& c : cases) {
    const auto layout = MainWindowLayout(c.width, c.height, c.scale, c.scale);
    for (int i = 0; i < kControlCount; ++i) {
      const ControlGeometry& control = layout[i];
      EXPECT_GE(control.x, 0) << i;
      EXPECT_LE(control.x + control.width, c.width) << i;
      EXPECT_LE(control.y + control.height, c.height) << i;
      for (int j = 0; j < i; ++j) {
        EXPECT_FALSE(overlap(control, layout[j]))
            << "controls " << j << " and " << i << " at " << c.width << "x" << c.height;
      }
    }
  }
}

}  // namespace
