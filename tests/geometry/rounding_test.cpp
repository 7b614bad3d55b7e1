// The rounding every place and size goes through.
#include "geometry/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Rounding, MinRealAndHalfToEven) {
  EXPECT_EQ(MinReal(1, 2), 1);
  EXPECT_EQ(MinReal(2, 1), 1);
  // When the two compare equal, MinReal returns the second; signed zeros show which one came back.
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
  // Exact halves go to the even neighbour (38.5 → 38, 37.5 → 38, −2.5 → −2); the doubles one step
  // either side of 2.5 are not halves and round normally to 2 and 3.
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

}  // namespace
