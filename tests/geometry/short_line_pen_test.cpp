// The short-line pen: every line it draws from its table has the pixels of the line rule.
#include "geometry/short_line_pen.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <ios>
#include <set>
#include <utility>
#include <vector>

#include "black_pixels.h"

namespace {

TEST(ShortLinePen, DrawsThePixelsOfTheRule) {
  const int height = 25;
  for (int width : {29, 30}) {
    for (int reach = 3; reach <= ShortLinePen::kMaxReach + 1; ++reach) {
      const int midX = width / 2, midY = height / 2;
      const std::pair<int, int> starts[] = {{midX, midY},
                                            {0, 0},
                                            {width - 1, height - 1},
                                            {1, midY},
                                            {width - 2, midY},
                                            {midX, 1},
                                            {midX, height - 2},
                                            {reach, midY},
                                            {reach - 1, midY},
                                            {width - 1 - reach, midY},
                                            {width - reach, midY},
                                            {midX, reach},
                                            {midX, reach - 1},
                                            {midX, height - 1 - reach},
                                            {midX, height - reach}};
      for (auto [x0, y0] : starts) {
        for (int down = -reach - 1; down <= reach + 1; ++down) {
          for (int across = -reach - 1; across <= reach + 1; ++across) {
            RasterImage drawn, expected;
            ASSERT_TRUE(CreateRasterImage(drawn, width, height, kWhite));
            ASSERT_TRUE(CreateRasterImage(expected, width, height, kWhite));
            ShortLinePen pen(drawn, reach, 0x123456);
            pen.Draw({x0, y0}, {x0 + across, y0 + down});
            DrawRasterLine(expected, x0, y0, x0 + across, y0 + down, 0x123456);
            ASSERT_EQ(0, std::memcmp(drawn.pixels.get(), expected.pixels.get(),
                                     drawn.stride * drawn.height))
                << "width " << width << ", reach " << reach << ", from (" << x0 << ", " << y0
                << ") by (" << across << ", " << down << ")";
          }
        }
      }
    }
  }
}

// A long line amid short ones sends its whole polyline the slow way; drawn as one
// polyline or line by line, the pixels must be those of the rule, inside the image or
// clipped at its edge.
TEST(ShortLinePen, ChainedLinesMixShortAndLongOnes) {
  const std::vector<std::array<PixelPoint, 5>> polylines = {
      {{{10, 10}, {12, 13}, {40, 14}, {42, 12}, {45, 12}}},
      {{{30, 20}, {32, 22}, {5, 22}, {3, 19}, {1, 19}}},
      {{{20, 2}, {21, 0}, {22, -3}, {24, -1}, {26, 1}}},
      {{{45, 20}, {47, 21}, {49, 22}, {51, 23}, {53, 22}}},
  };
  for (const auto& points : polylines) {
    RasterImage byLine, byPolyline, expected;
    ASSERT_TRUE(CreateRasterImage(byLine, 48, 24, kWhite));
    ASSERT_TRUE(CreateRasterImage(byPolyline, 48, 24, kWhite));
    ASSERT_TRUE(CreateRasterImage(expected, 48, 24, kWhite));
    ShortLinePen linePen(byLine, 3, kBlack), polylinePen(byPolyline, 3, kBlack);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      linePen.Draw(points[i], points[i + 1]);
      DrawRasterLine(expected, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, kBlack);
    }
    polylinePen.DrawPolyline({points[0], points[1], points[2], points[3], points[4]});
    EXPECT_EQ(BlackPixels(byLine), BlackPixels(expected))
        << "from (" << points[0].x << ", " << points[0].y << ")";
    EXPECT_EQ(BlackPixels(byPolyline), BlackPixels(expected))
        << "from (" << points[0].x << ", " << points[0].y << ")";
  }
}

// Polylines of two to four lines, each line reaching up to one pixel beyond the pen's
// reach, from every start point of a small image: the table serves a polyline only when
// its first point is far enough inside for all of its lines, and every other is drawn
// line by line. Both must set exactly the pixels of the rule, and no byte outside them.
template <std::size_t N>
void ExpectPolylinesOfTheRule(int reach) {
  const int width = 41, height = 37;  // 123 bytes of pixels and one of padding per row
  std::uint32_t state = 12345;
  const auto next = [&state](int bound) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(bound));
  };
  RasterImage drawn, expected;
  ASSERT_TRUE(CreateRasterImage(drawn, width, height, kWhite));
  ASSERT_TRUE(CreateRasterImage(expected, width, height, kWhite));
  ShortLinePen pen(drawn, reach, 0x123456);
  for (int y0 = -1; y0 <= height; ++y0) {
    for (int x0 = -1; x0 <= width; ++x0) {
      PixelPoint points[N];
      points[0] = {x0, y0};
      for (std::size_t k = 1; k < N; ++k) {
        // Mostly within reach, now and then one pixel beyond it.
        const int bound = next(8) == 0 ? reach + 1 : reach;
        points[k] = {points[k - 1].x + next(2 * bound + 1) - bound,
                     points[k - 1].y + next(2 * bound + 1) - bound};
      }
      pen.DrawPolyline(points);
      for (std::size_t k = 0; k + 1 < N; ++k) {
        DrawRasterLine(expected, points[k].x, points[k].y, points[k + 1].x, points[k + 1].y,
                       0x123456);
      }
      ASSERT_EQ(0,
                std::memcmp(drawn.pixels.get(), expected.pixels.get(), drawn.stride * drawn.height))
          << N << " points, reach " << reach << ", from (" << x0 << ", " << y0 << ")";
      // A fresh white image now and then, so that later lines do not land on black alone.
      if (next(4) == 0) {
        std::memset(drawn.pixels.get(), 0xFF, drawn.stride * drawn.height);
        std::memset(expected.pixels.get(), 0xFF, expected.stride * expected.height);
      }
    }
  }
}

TEST(ShortLinePen, PolylinesDrawThePixelsOfTheRule) {
  for (int reach = 3; reach <= ShortLinePen::kMaxReach + 1; ++reach) {
    ExpectPolylinesOfTheRule<3>(reach);
    ExpectPolylinesOfTheRule<4>(reach);
    ExpectPolylinesOfTheRule<5>(reach);
  }
}

// Ends far beyond the image wrap around in the pen's arithmetic; they must neither
// overflow nor be taken for short lines.
TEST(ShortLinePen, FarOffEndsAreClippedNotWrapped) {
  RasterImage drawn, expected;
  ASSERT_TRUE(CreateRasterImage(drawn, 8, 8, kWhite));
  ASSERT_TRUE(CreateRasterImage(expected, 8, 8, kWhite));
  ShortLinePen pen(drawn, 7, kBlack);
  const int far = 1 << 30;
  for (auto [x0, y0, x1, y1] : {std::array{-far, 3, far, 3},
                                {3, far, 3, -far},
                                {-far, -far, far - 1, far - 1},
                                {2147483647, 2, -2147483647 - 1, 2}}) {
    pen.Draw({x0, y0}, {x1, y1});
    DrawRasterLine(expected, x0, y0, x1, y1, kBlack);
  }
  EXPECT_EQ(BlackPixels(drawn), BlackPixels(expected));
  EXPECT_FALSE(BlackPixels(drawn).empty());
}

// The web build's pen truncates its points by an addition instead of a conversion; from 0
// up to 2^31 both must agree: at whole numbers and the doubles just beside them, at
// halves (the sum rounds them to even, up as often as down), and at the range's top.
TEST(ShortLinePen, TruncationByAdditionIsTheConversion) {
  std::vector<double> values = {0.0, 0x1p-70, 0.25,   0.5,    0.75,   1.5,          2.5,
                                3.5, 916.5,   917.25, 1e-300, 0x1p30, 0x1p30 + 0.5, 0x1p31 - 0.5};
  for (double whole : {1.0, 2.0, 3.0, 4.0, 916.0, 917.0, 1999.0, 2000.0, 0x1p31 - 1, 0x1p31}) {
    values.push_back(std::nextafter(whole, 0.0));
    if (whole < 0x1p31) {
      values.push_back(whole);
      values.push_back(std::nextafter(whole, 0x1p32));
    }
  }
  // Eighths and thirds, as a curve's points fall, over the first 2000 pixels.
  for (int k = 0; k < 16000; ++k) {
    values.push_back(k / 8.0);
    values.push_back(k / 3.0);
  }
  for (double v : values) {
    ASSERT_EQ(TruncateNonNegative(v), static_cast<int>(v)) << std::hexfloat << v;
  }
}

}  // namespace
