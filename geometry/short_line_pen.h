// A pen for the Koch curve's many short lines: their pixels come from a table made once
// per image instead of being stepped one by one.
//
// What it speeds up: a render at depth 5 draws 3072 lines of three or four pixels each,
// and stepping each by the line rule costs more than the rest of the curve. What it must
// always agree with: DrawRasterLine (geometry/raster_image.h). The table is filled by the
// very stepping that routine uses (StepRasterLine), every line the table cannot take is
// handed to DrawRasterLine, and the tests draw every short line both ways.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/raster_image.h"

// A pixel's column and row.
struct PixelPoint {
  int x;
  int y;
};

// A point of reals, x then y side by side: both are added, multiplied and truncated at
// once (SSE2 on x86-64), each exactly as its own scalar operation would be.
typedef double RealPair __attribute__((vector_size(16)));

// A value from 0 to below 2^31 truncated toward zero without converting it: 2^52 added to
// it leaves its nearest whole number in the low bits of the sum, one more than the
// truncation where that lies above the value. The web build's pen takes its pixels so.
inline int TruncateNonNegative(double v) {
  const double shifted = v + 0x1p52;
  std::uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  return static_cast<int>(static_cast<std::uint32_t>(bits) - (shifted - 0x1p52 > v));
}

// Draws many short lines into one image by the same rule, quickly: the pixels of every
// line reaching at most `reach` pixels across and down are worked out once, as byte
// offsets from its first end. A polyline whose lines are all that short and whose first
// point lies far enough inside takes its pixels from that table; any other is drawn line
// by line by DrawRasterLine, and so is every line of a pen whose reach is beyond
// kMaxReach, which has no table. The image must outlive the pen and keep its size.
class ShortLinePen {
  // Two points' x and y, or two lines' moves across and down, side by side.
  typedef unsigned Quad __attribute__((vector_size(16)));

 public:
  static constexpr int kMaxReach = 7;

  ShortLinePen(RasterImage& image, int reach, std::uint32_t colour);
  ShortLinePen(const ShortLinePen&) = delete;
  ShortLinePen& operator=(const ShortLinePen&) = delete;

  void Draw(PixelPoint a, PixelPoint b) { DrawPolyline<2>({a, b}); }

  // The lines from each point to the next, the same pixels as drawing them one by one.
  template <std::size_t N>
  void DrawPolyline(const PixelPoint (&points)[N]) {
    static_assert(N >= 2, "a polyline has at least one line");
    constexpr unsigned kLines = N - 1;
    constexpr unsigned kPairs = (kLines + 1) / 2;
    // Two points side by side, x and y of each: the lines are checked two at a time.
    typedef unsigned Pair __attribute__((vector_size(8)));
    Pair p[2 * kPairs + 1];
    for (unsigned k = 0; k < N; ++k) std::memcpy(&p[k], &points[k], sizeof p[k]);
    for (unsigned k = N; k < 2 * kPairs + 1; ++k) p[k] = p[N - 1];  // a line of no length
    // Wrapping arithmetic: far-off points give large values instead of overflowing. A
    // first point at least kLines * reach inside keeps every later point inside.
    const unsigned reach = table_.reach_, span = 2 * kLines * reach;
    const unsigned width = fastWidth_ > span ? fastWidth_ - span : 0;
    const unsigned height = fastHeight_ > span ? fastHeight_ - span : 0;
    const bool inside = static_cast<unsigned>(points[0].x) - kLines * reach < width &&
                        static_cast<unsigned>(points[0].y) - kLines * reach < height;
    // Across and down of lines 2j and 2j + 1, each counted from -reach; all ones in
    // `beyond` wherever one of them leaves the table.
    Quad moves[kPairs];
    Quad beyond{};
    for (unsigned j = 0; j < kPairs; ++j) {
      const Quad from = __builtin_shufflevector(p[2 * j], p[2 * j + 1], 0, 1, 2, 3);
      const Quad to = __builtin_shufflevector(p[2 * j + 1], p[2 * j + 2], 0, 1, 2, 3);
      moves[j] = to - from + reach;
      beyond |= (Quad)(moves[j] > 2 * reach);
    }
    const Quad folded = beyond | __builtin_shufflevector(beyond, beyond, 2, 3, 0, 1);
    std::uint64_t any;
    std::memcpy(&any, &folded, sizeof any);
    if (!inside || any != 0) {
      for (unsigned k = 0; k < kLines; ++k) {
        DrawRasterLine(image_, points[k].x, points[k].y, points[k + 1].x, points[k + 1].y, colour_);
      }
      return;
    }
    unsigned entries[2 * kPairs];
    for (unsigned j = 0; j < kPairs; ++j) {
      const Quad entry = Entries(moves[j]);
      entries[2 * j] = entry[0];
      entries[2 * j + 1] = entry[2];
    }
    table_.SetPixels<kLines>(static_cast<unsigned>(points[0].x), static_cast<unsigned>(points[0].y),
                             entries);
  }

  // Whether every polyline whose points all lie in the box from (left, top) to (right,
  // bottom) and whose lines reach at most `reach` pixels across and down takes its
  // pixels from the table; the pen's UncheckedPen may then draw such polylines.
  bool TableCovers(double left, double top, double right, double bottom, int reach) const {
    return reach <= static_cast<int>(table_.reach_) && left >= 0 && top >= 0 &&
           right < static_cast<double>(fastWidth_) && bottom < static_cast<double>(fastHeight_);
  }

  // The pen's table in hand, for polylines TableCovers vouched for: they are drawn
  // without being checked again. A small value whose fields stay in registers while pixels are
  // written; it lives no longer than its pen.
  class UncheckedPen {
   public:
    // The lines from each point to the next, each between the pixels its ends truncate
    // to (toward zero). Always inlined, as the calls it makes are: clang (the web build's
    // compiler) would otherwise call each for every polyline, with the points and the
    // table entries passed through memory.
    template <std::size_t N>
    __attribute__((always_inline)) void DrawPolyline(const RealPair (&points)[N]) const {
      static_assert(N >= 2, "a polyline has at least one line");
      constexpr std::size_t kLines = N - 1, kPairs = (kLines + 1) / 2;
      // The end pixels two to a vector, x and y of each; the last repeated where there
      // is none, a line of no length.
      Quad ends[kPairs + 1];
      for (std::size_t j = 0; j <= kPairs; ++j) {
        ends[j] = Truncate(points[std::min(2 * j, N - 1)], points[std::min(2 * j + 1, N - 1)]);
      }
      // Lines 2j and 2j + 1: across and down from -reach, then their entries.
      unsigned entries[2 * kPairs];
      for (std::size_t j = 0; j < kPairs; ++j) {
        const Quad to = __builtin_shufflevector(ends[j], ends[j + 1], 2, 3, 4, 5);
        const Quad entry = Entries(to - ends[j] + reach_);
        entries[2 * j] = entry[0];
        entries[2 * j + 1] = entry[2];
      }
      SetPixels<kLines>(ends[0][0], ends[0][1], entries);
    }

   private:
    friend class ShortLinePen;

    // The pixels of two points, x and y of each, truncated toward zero. A point drawn
    // unchecked lies inside the image: none is negative.
    static Quad Truncate(const RealPair& a, const RealPair& b) {
#ifdef __wasm__
      // WebAssembly's conversion to an int traps where the value does not fit, and the
      // engine checks each one, converting back and comparing: slower than the addition.
      return Quad{static_cast<unsigned>(TruncateNonNegative(a[0])),
                  static_cast<unsigned>(TruncateNonNegative(a[1])),
                  static_cast<unsigned>(TruncateNonNegative(b[0])),
                  static_cast<unsigned>(TruncateNonNegative(b[1]))};
#else
      typedef int IntQuad __attribute__((vector_size(16)));
      return (Quad) __builtin_convertvector(__builtin_shufflevector(a, b, 0, 1, 2, 3), IntQuad);
#endif
    }

    // Sets the pixels of the lines from the pixel (x, y) whose table entries are given:
    // three of each line's slots where the reach is at most three, else seven.
    template <std::size_t Lines>
    __attribute__((always_inline)) void SetPixels(unsigned x, unsigned y,
                                                  const unsigned* entries) const {
      std::uint8_t* first =
          pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + 3 * static_cast<std::ptrdiff_t>(x);
      if (reach_ < 4) {
        SetSlots<Lines, 3>(first, offsets_, entries, blueGreen_, red_);
      } else {
        SetSlots<Lines, 7>(first, offsets_, entries, blueGreen_, red_);
      }
    }

    std::uint8_t* pixels_;
    std::ptrdiff_t stride_;
    const std::int32_t* offsets_;
    unsigned reach_;
    std::uint16_t blueGreen_;  // a pixel's first two bytes, as they lie in memory
    std::uint8_t red_;
  };
  UncheckedPen Unchecked() const { return table_; }

 private:
  // The table entries of lines 2j and 2j + 1, in lanes 0 and 2, from their moves across
  // and down, each counted from -reach.
  static Quad Entries(Quad moves) {
    return moves * kSlots + __builtin_shufflevector(moves, moves, 1, 0, 3, 2) * (kRow * kSlots);
  }

  // Sets `Slots` of each line's table slots, from `pixel` on, each pixel in two writes:
  // blue and green together, then red. Every value comes in as an argument: a pixel byte
  // could be any member, as far as the compiler knows, and it would read them all again
  // after every write.
  template <std::size_t Lines, unsigned Slots>
  __attribute__((always_inline)) static void SetSlots(std::uint8_t* pixel,
                                                      const std::int32_t* table,
                                                      const unsigned* entries,
                                                      std::uint16_t blueGreen, std::uint8_t red) {
    // Each line's first pixel is the previous one's last; the table holds the others,
    // the last pixel repeated where a line has fewer.
    std::memcpy(pixel, &blueGreen, sizeof blueGreen);
    pixel[2] = red;
    for (std::size_t k = 0; k < Lines; ++k) {
      const std::int32_t* offsets = table + entries[k];
      for (unsigned slot = 0; slot < Slots; ++slot) {
        const std::ptrdiff_t at = offsets[slot];  // read once: the writes could change it
        std::memcpy(pixel + at, &blueGreen, sizeof blueGreen);
        pixel[at + 2] = red;
      }
      pixel += offsets[kEnd];
    }
  }

  static constexpr unsigned kRow = 16;  // 2 * kMaxReach + 1 columns, rounded up for cheap indexing
  static constexpr unsigned kSlots = kMaxReach + 1;
  static constexpr unsigned kEnd = kSlots - 1;  // the slot that holds the line's last pixel
  static constexpr int kMinReach = 3;

  RasterImage& image_;
  std::uint32_t colour_;
  unsigned fastWidth_, fastHeight_;  // the image's size; zero when the pen has no table
  UncheckedPen table_;               // the image, the reach, the colour and the table
  // By (down, across), both counted from -reach: the byte offsets from the line's first
  // end of its other pixels, then of its last pixel alone.
  std::int32_t offsets_[kRow * kRow * kSlots];
};
