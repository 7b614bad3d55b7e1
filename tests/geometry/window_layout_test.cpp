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

}  // namespace
