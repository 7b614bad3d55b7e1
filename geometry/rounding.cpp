// The smaller of two reals, and the rounding to a whole pixel.
#include "geometry/rounding.h"

#include <cassert>
#include <cmath>

double MinReal(double a, double b) { return a < b ? a : b; }

int RoundHalfEven(double value) {
  assert(std::fabs(value) < 2147483647.0 && "only image-sized values are rounded");
  double whole = std::floor(value);
  const double fraction = value - whole;  // exact: both lie within one binade step
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int>(whole);
}
