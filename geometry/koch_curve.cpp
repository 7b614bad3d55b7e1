// The Koch curve, drawn piece by piece into the image and recorded in the outline.
//
// What it computes is the plain recursion:
//
//   DrawKochCurve(x, y, a, length, depth):
//     if depth <= 0: draw the line from (x, y) to (x + length cos a, y - length sin a),
//                    both ends truncated toward zero; record (x, y)
//     else: l = length / 3, and for a' in a, a - pi/3, a + pi/3, a in turn:
//           DrawKochCurve(x, y, a', l, depth - 1); then x += l cos a', y -= l sin a'
//
// Each turn is added to the parent's angle, never accumulated, and each start is chained
// from the previous start along that piece's own direction. The code below gives the
// very same points and pixels, faster: every direction's sine and cosine is computed
// once, the levels are split in loops rather than calls, and the pieces of each last
// step are drawn together as one polyline by a ShortLinePen.
#include "geometry/koch_curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "geometry/angles.h"
#include "geometry/picture_colours.h"
#include "geometry/sine_cosine.h"

namespace {

constexpr double kSqrtThreeSixths = 0.28867513459481287;  // the height of a bump per length
constexpr double kLargestTurnedAngle = 1e5;

// Coordinates within this distance of zero truncate to an int whose differences do not
// overflow either.
constexpr double kNearLimit = std::numeric_limits<int>::max() / 2;

// Points are RealPairs, laid out as the outline's points are; a pixel is truncated from
// one as a pair of ints.
typedef int IntPair __attribute__((vector_size(8)));

RealPair Pair(double x, double y) { return RealPair{x, y}; }

// Truncates both coordinates toward zero, as the line's end pixels are. A curve that may
// leave the near range saturates its far-off values instead of overflowing; the line's
// clipping takes care of them.
PixelPoint TruncateNear(RealPair p) {
  const IntPair whole = __builtin_convertvector(p, IntPair);
  return {whole[0], whole[1]};
}
int TruncateFar(double v) {
  if (!(v > -kNearLimit)) return -static_cast<int>(kNearLimit);
  if (!(v < kNearLimit)) return static_cast<int>(kNearLimit);
  return static_cast<int>(v);
}
PixelPoint TruncateFar(RealPair p) { return {TruncateFar(p[0]), TruncateFar(p[1])}; }

// A direction as the step it takes per unit of length: x grows with the cosine, y (rows
// run down) shrinks with the sine.
struct Direction {
  double angle;
  std::uint32_t first;      // the first entry with this angle, to the last bit
  std::uint32_t nextFirst;  // for a first entry, the next one of another angle, or kNone
  RealPair unit;            // cosine, minus sine
  RealPair step;            // unit times the length of a last step
  RealPair piece;           // unit times the length of a last step's piece
};
constexpr std::uint32_t kNone = ~std::uint32_t{0};

// A piece's direction depends only on the turns taken on the way down to it, so every
// direction is computed once. Entry i turns right into 2i + 1 (angle - pi/3) and left
// into 2i + 2 (angle + pi/3), each from its parent's angle exactly as the recursion
// would, so the cosines and sines are the very values a per-piece call would give.
// Turns that land on an angle already seen, to the last bit, reuse its cosine and sine;
// and as equal angles turn into equal angles, only the first entry of an angle turns
// afresh: the others' children are copies of its children.
std::vector<Direction> MakeDirections(double angle, int steps) {
  std::vector<Direction> directions((std::size_t{2} << steps) - 1);
  directions[0] = Direction{angle, 0, kNone, Pair(Cosine(angle), -Sine(angle)), {}, {}};
  std::uint32_t lastFirst = 0;
  for (std::uint32_t i = 1; i < directions.size(); ++i) {
    const std::uint32_t parent = (i - 1) / 2, side = i - 2 * parent;  // 1 right, 2 left
    const std::uint32_t parentFirst = directions[parent].first;
    if (parentFirst != parent) {
      directions[i] = directions[2 * parentFirst + side];
      directions[i].nextFirst = kNone;
      continue;
    }
    const double a =
        side == 1 ? directions[parent].angle - kThirdOfPi : directions[parent].angle + kThirdOfPi;
    std::uint32_t seen = 0;
    while (seen != kNone && directions[seen].angle != a) seen = directions[seen].nextFirst;
    if (seen != kNone) {
      directions[i] = directions[seen];
      directions[i].nextFirst = kNone;
    } else {
      directions[i] = Direction{a, i, kNone, Pair(Cosine(a), -Sine(a)), {}, {}};
      directions[lastFirst].nextFirst = i;
      lastFirst = i;
    }
  }
  return directions;
}

// Where a step of the curve starts, and the turns taken on the way down to it.
struct Start {
  RealPair point;
  std::size_t turn;
};

// Splits every step of one level into its four, in drawing order: the first starts where
// its parent does, and each next start is chained from the one before along that
// piece's own direction. `length` is the length of the new steps.
void SplitSteps(std::span<const Direction> directions, double length,
                const std::vector<Start>& steps, std::vector<Start>& next) {
  next.resize(4 * steps.size());
  Start* split = next.data();
  for (const Start& s : steps) {
    const std::size_t right = 2 * s.turn + 1, left = 2 * s.turn + 2;
    const RealPair p1 = s.point + length * directions[s.turn].unit;
    const RealPair p2 = p1 + length * directions[right].unit;
    const RealPair p3 = p2 + length * directions[left].unit;
    split[0] = s;
    split[1] = {p1, right};
    split[2] = {p2, left};
    split[3] = {p3, s.turn};
    split += 4;
  }
}

// The length of a curve's pieces: a third of a third … of its length, divided as the
// curve's levels divide it.
double PieceLength(double length, int steps) {
  for (int level = 0; level < steps; ++level) length /= 3;
  return length;
}

// The reach of a table that spans a piece of this length, whatever its direction: its
// ends truncate at most the length plus one pixel apart; the rounding of the points,
// well below a millionth of a pixel in any image, is allowed for. Pieces longer than
// any table get a reach beyond it.
int PieceReach(double length) {
  const double piece = std::fabs(length) + 1e-6;
  return piece < ShortLinePen::kMaxReach ? static_cast<int>(piece) + 1
                                         : ShortLinePen::kMaxReach + 1;
}

// kUnchecked: the caller made sure that every piece is drawn from the pen's table. Kept
// out of line, one function per kind, for its loops to be compiled as a whole.
template <PixelPoint (*Truncate)(RealPair), bool kUnchecked>
__attribute__((noinline)) void DrawCurve(ShortLinePen& pen, OutlineList& outline, double x,
                                         double y, std::span<Direction> directions, double length,
                                         int steps) {
  static_assert(sizeof(OutlinePoint) == sizeof(RealPair));
  const std::size_t first = outline.size();
  outline.resize(first + (std::size_t{1} << (2 * steps)));
  OutlinePoint* points = outline.data() + first;
  const auto record = [&points](RealPair p) {
    std::memcpy(points, &p, sizeof p);
    ++points;
  };
  if (steps == 0) {
    // A straight segment: one piece.
    const RealPair p = Pair(x, y);
    record(p);
    pen.Draw(Truncate(p), Truncate(p + length * directions[0].unit));
    return;
  }
  // The steps, found level by level rather than by recursion: the same arithmetic,
  // without a call per step. The last two levels are taken together below.
  std::vector<Start> starts, next;
  if (steps > 2) {
    starts.reserve(std::size_t{1} << (2 * steps - 4));
    next.reserve(starts.capacity());
  }
  starts.push_back({Pair(x, y), 0});
  double l = length;
  for (int level = steps; level > 2; --level) {
    l /= 3;
    SplitSteps(directions, l, starts, next);
    starts.swap(next);
  }
  // The lengths of the last two levels' steps; a curve of one step is a last step itself.
  const double stepLength = l / 3, pieceLength = PieceLength(length, steps);
  for (Direction& d : directions) {
    d.step = stepLength * d.unit;
    d.piece = pieceLength * d.unit;
  }
  [[maybe_unused]] const ShortLinePen::UncheckedPen unchecked = pen.Unchecked();
  // A last step: its four pieces end where the next one starts, and the last one ends
  // along its own direction, as a piece of depth 0 does. Always inlined: clang (the web
  // build's compiler) would otherwise call it for every step, its outline's end and its
  // pen in memory.
  const auto drawStep = [&](RealPair p0, std::size_t turn) __attribute__((always_inline)) {
    const RealPair ahead = directions[turn].piece;
    const RealPair p1 = p0 + ahead;
    const RealPair p2 = p1 + directions[2 * turn + 1].piece;
    const RealPair p3 = p2 + directions[2 * turn + 2].piece;
    const RealPair p4 = p3 + ahead;
    record(p0);
    record(p1);
    record(p2);
    record(p3);
    if constexpr (kUnchecked) {
      unchecked.DrawPolyline({p0, p1, p2, p3, p4});
    } else {
      pen.DrawPolyline({Truncate(p0), Truncate(p1), Truncate(p2), Truncate(p3), Truncate(p4)});
    }
  };
  if (steps == 1) {
    drawStep(starts[0].point, 0);
    return;
  }
  // Every step above the last splits into four last steps, chained as SplitSteps chains them.
  for (const Start& s : starts) {
    const std::size_t right = 2 * s.turn + 1, left = 2 * s.turn + 2;
    const RealPair p1 = s.point + directions[s.turn].step;
    const RealPair p2 = p1 + directions[right].step;
    const RealPair p3 = p2 + directions[left].step;
    drawStep(s.point, s.turn);
    drawStep(p1, right);
    drawStep(p2, left);
    drawStep(p3, s.turn);
  }
}

int Steps(int depth) {
  const int steps = depth < 0 ? 0 : depth;
  assert(steps <= kDeepestKochCurve && "a deeper curve would never finish");
  return steps;
}

}  // namespace

int KochPieceReach(double length, int depth) {
  return PieceReach(PieceLength(length, Steps(depth)));
}

void DrawKochCurve(ShortLinePen& pen, OutlineList& outline, double x, double y, double angle,
                   double length, int depth) {
  const int steps = Steps(depth);
  std::vector<Direction> directions = MakeDirections(angle, steps);
  // Every point of the curve lies within `length` of its start.
  const double reach = std::fabs(length) + 1;
  if (std::fabs(x) + reach >= kNearLimit || std::fabs(y) + reach >= kNearLimit) {
    DrawCurve<TruncateFar, false>(pen, outline, x, y, directions, length, steps);
    return;
  }
  // The curve lies in the triangle over its segment whose apex is a sixth of sqrt(3)
  // of its length off the middle, on one side or the other: a curve whose triangles,
  // widened by the pixels of truncation, lie in the image and whose pieces the pen's
  // table spans goes to the table unchecked.
  const double cosine = directions[0].unit[0], sine = -directions[0].unit[1];
  const double midX = x + length / 2 * cosine, midY = y - length / 2 * sine;
  const double offX = std::fabs(length * kSqrtThreeSixths * sine) + 2,
               offY = std::fabs(length * kSqrtThreeSixths * cosine) + 2;
  const double endX = x + length * cosine, endY = y - length * sine;
  const double left = std::min({x - 2, endX - 2, midX - offX}),
               right = std::max({x + 2, endX + 2, midX + offX}),
               top = std::min({y - 2, endY - 2, midY - offY}),
               bottom = std::max({y + 2, endY + 2, midY + offY});
  // A curve whose angle lies well inside the range of sine and cosine turns only into
  // directions they give numbers for.
  if (steps > 0 && std::fabs(angle) < kLargestTurnedAngle &&
      pen.TableCovers(left, top, right, bottom, PieceReach(PieceLength(length, steps)))) {
    DrawCurve<TruncateNear, true>(pen, outline, x, y, directions, length, steps);
  } else {
    DrawCurve<TruncateNear, false>(pen, outline, x, y, directions, length, steps);
  }
}

void DrawKochCurve(RasterImage& image, OutlineList& outline, double x, double y, double angle,
                   double length, int depth) {
  ShortLinePen pen(image, KochPieceReach(length, depth), kOutlineColour);
  DrawKochCurve(pen, outline, x, y, angle, length, depth);
}
