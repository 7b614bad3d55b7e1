// Placement of the triangle in the window, and the snowflake image drawn from it.
#include "geometry/snowflake_image.h"

#include <cassert>

#include "facts/depth.h"
#include "geometry/angles.h"
#include "geometry/koch_curve.h"
#include "geometry/sine_cosine.h"
#include "geometry/window_layout.h"

SnowflakePlacement PlaceSnowflake(int clientWidth, int clientHeight, float scaleX, float scaleY,
                                  LayoutKind layout) {
  const double sy = scaleY;
  SnowflakePlacement p;
  p.room = ImageRoom(clientWidth, clientHeight, scaleX, scaleY, layout);
  p.imageSide = RoundHalfEven(p.room);
  p.exactSide = 0.8 * p.room - 20 * sy;
  p.side = RoundHalfEven(p.exactSide);
  p.originX = RoundHalfEven(p.room / 2 - p.exactSide / 2);
  p.originY = RoundHalfEven(p.room / 2 + (p.exactSide / 3) * Sine(60 * kRadiansPerDegree));
  return p;
}

// Every depth of the program's range is a curve that finishes.
static_assert(kHighestDepth <= kDeepestKochCurve && -kLowestDepth <= kDeepestKochCurve);

bool CreateSnowflakeImage(RasterImage& image, OutlineList& outline,
                          const SnowflakePlacement& placement, int depth) {
  assert(depth >= kLowestDepth && depth <= kHighestDepth && "the program draws no other depth");
  outline.clear();
  const int steps = depth < 0 ? -depth : depth;
  outline.reserve(std::size_t{3} << (2 * steps));
  if (!CreateRasterImage(image, placement.imageSide, placement.imageSide, kPaperColour)) {
    return false;
  }

  const double x = placement.originX, y = placement.originY, c = placement.side;
  const double apexX = x + c / 2, apexY = y - c * Sine(kThirdOfPi);
  // One pen for the three sides: its table is made once.
  ShortLinePen pen(image, KochPieceReach(c, steps), kOutlineColour);
  if (depth >= 0) {
    // Counterclockwise on screen: the bumps, on the clockwise side of travel, point out.
    DrawKochCurve(pen, outline, x, y, 0, c, steps);
    DrawKochCurve(pen, outline, x + c, y, 120 * kRadiansPerDegree, c, steps);
    DrawKochCurve(pen, outline, apexX, apexY, 240 * kRadiansPerDegree, c, steps);
  } else {
    DrawKochCurve(pen, outline, x, y, 60 * kRadiansPerDegree, c, steps);
    DrawKochCurve(pen, outline, apexX, apexY, -60 * kRadiansPerDegree, c, steps);
    DrawKochCurve(pen, outline, x + c, y, 180 * kRadiansPerDegree, c, steps);
  }
  return true;
}
