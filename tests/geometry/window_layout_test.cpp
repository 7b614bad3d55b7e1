// The window's sizes, the image room and the rounding every place and size goes through.
#include "geometry/window_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(WindowLayout, MinRealAndRounding) {
  EXPECT_EQ(MinReal(1, 2), 1);
  EXPECT_EQ(MinReal(2, 1), 1);
  EXPECT_TRUE(std::signbit(MinReal(0.0, -0.0)));  // equal: the second
  EXPECT_FALSE(std::signbit(MinReal(-0.0, 0.0)));
  const struct {
    double value;
    int rounded;
  } cases[] = {{38.5, 38},
               {47.5, 48},
               {12.5, 12},
               {87.5, 88},
               {387.5, 388},
               {37.5, 38},
               {0.5, 0},
               {-0.5, 0},
               {-1.5, -2},
               {-2.5, -2},
               {2.4999999999999996, 2},
               {2.5000000000000004, 3},
               {917.3, 917},
               {-7.7, -8},
               {1e9 + 0.5, 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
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

}  // namespace
