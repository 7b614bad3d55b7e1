// The short-line pen's table: the pixels of every short line, by the line rule.
#include "geometry/short_line_pen.h"

#include <algorithm>
#include <array>
#include <cstring>

ShortLinePen::ShortLinePen(RasterImage& image, int reach, std::uint32_t colour)
    : image_(image), colour_(colour), fastWidth_(0), fastHeight_(0) {
  table_.pixels_ = image.pixels.get();
  table_.stride_ = static_cast<std::ptrdiff_t>(image.stride);
  table_.offsets_ = offsets_;
  table_.reach_ = static_cast<unsigned>(std::clamp(reach, kMinReach, kMaxReach));
  const std::uint8_t blueGreen[2] = {static_cast<std::uint8_t>(colour & 0xFF),
                                     static_cast<std::uint8_t>((colour >> 8) & 0xFF)};
  std::memcpy(&table_.blueGreen_, blueGreen, sizeof table_.blueGreen_);
  table_.red_ = (colour >> 16) & 0xFF;
  // Lines too long for any table: every polyline is drawn line by line.
  if (reach > kMaxReach) return;
  fastWidth_ = static_cast<unsigned>(std::max(image.width, 0));
  fastHeight_ = static_cast<unsigned>(std::max(image.height, 0));
  // The pixels of every line from (0, 0) within the largest reach, after its first,
  // worked out once for all pens: a line of fewer repeats its end (a line of one pixel,
  // its first), and slot kEnd holds the end alone.
  struct Steps {
    std::int8_t across[kSlots], down[kSlots];
  };
  constexpr int kSpan = 2 * kMaxReach + 1;
  static constexpr auto kSteps = [] {
    std::array<Steps, kSpan * kSpan> steps{};
    for (int down = -kMaxReach; down <= kMaxReach; ++down) {
      for (int across = -kMaxReach; across <= kMaxReach; ++across) {
        Steps& line = steps[(down + kMaxReach) * kSpan + (across + kMaxReach)];
        unsigned count = 0;
        StepRasterLine(0, 0, across, down, [&](int x, int y) {
          if (x != 0 || y != 0) {
            line.across[count] = static_cast<std::int8_t>(x);
            line.down[count] = static_cast<std::int8_t>(y);
            ++count;
          }
        });
        // At most kEnd pixels come after the first: the end fills the rest.
        for (unsigned k = count; k < kSlots; ++k) {
          line.across[k] = static_cast<std::int8_t>(across);
          line.down[k] = static_cast<std::int8_t>(down);
        }
      }
    }
    return steps;
  }();
  const int r = static_cast<int>(table_.reach_);
  for (int down = -r; down <= r; ++down) {
    for (int across = -r; across <= r; ++across) {
      const Steps& line = kSteps[(down + kMaxReach) * kSpan + (across + kMaxReach)];
      std::int32_t* offsets = offsets_ + ((down + r) * kRow + (across + r)) * kSlots;
      for (unsigned k = 0; k < kSlots; ++k) {
        offsets[k] = static_cast<std::int32_t>(line.down[k] * table_.stride_ + 3 * line.across[k]);
      }
    }
  }
}
