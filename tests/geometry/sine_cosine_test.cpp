// Our sine and cosine against 60-digit references: the correctly rounded value at every
// angle the curve reaches, at the multiples of pi where C runtimes disagree, and where
// the true value lies nearly halfway between two doubles.
#include "geometry/sine_cosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "geometry/sine_cosine_parts.h"

namespace {

using sine_cosine_parts::Function;

struct Reference {
  double x, sinHi, sinLo, cosHi, cosLo;
};

constexpr Reference kReferences[] = {
#include "geometry/sine_reference.inc"
};

std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// How far hi + lo lies from the nearest halfway point between doubles, in units in the
// last place of hi (0.5 when hi + lo is a double, as sin 0 is).
double MarginUlps(double hi, double lo) {
  if (lo == 0) return 0.5;
  const double a = std::fabs(hi), rest = hi < 0 ? -lo : lo;
  const double above = std::nextafter(a, INFINITY) - a, below = a - std::nextafter(a, 0.0);
  return rest >= 0 ? (above / 2 - rest) / above : (below / 2 + rest) / below;
}

const Reference* Find(double x) {
  for (const Reference& r : kReferences)
    if (Bits(r.x) == Bits(x)) return &r;
  return nullptr;
}

TEST(SineCosine, CorrectlyRoundedAtEveryReference) {
  double smallest = 1;
  for (const Reference& r : kReferences) {
    EXPECT_EQ(Bits(Sine(r.x)), Bits(r.sinHi)) << "sin " << std::hexfloat << r.x;
    EXPECT_EQ(Bits(Cosine(r.x)), Bits(r.cosHi)) << "cos " << std::hexfloat << r.x;
    // The references themselves decide: 60 digits leave no doubt about the side of the
    // halfway point unless the true value lay within 1e-40 of a unit from it.
    for (double margin : {MarginUlps(r.sinHi, r.sinLo), MarginUlps(r.cosHi, r.cosLo)}) {
      EXPECT_GT(margin, 1e-30) << std::hexfloat << r.x;
      smallest = std::fmin(smallest, margin);
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", smallest);
  RecordProperty("nearest_to_halfway_ulps", text);
}

// Every direction the curve takes, at every depth and sign, is made as the program makes
// it: the sides' angles from degrees, then turned by -pi/3 and +pi/3 level by level.
TEST(SineCosine, CorrectlyRoundedForEveryDirectionOfTheCurve) {
  constexpr double kDegree = 0.017453292519943295, kThirdOfPi = 1.0471975511965976;
  std::set<double> level = {
      0, 120 * kDegree, 240 * kDegree, 60 * kDegree, -60 * kDegree, 180 * kDegree};
  std::set<double> directions;
  for (int depth = 0; depth <= 5; ++depth) {
    directions.insert(level.begin(), level.end());
    std::set<double> next;
    for (double a : level) next.insert({a, a - kThirdOfPi, a + kThirdOfPi});
    level = next;
  }
  directions.insert(kThirdOfPi);  // the apex's height
  EXPECT_GE(directions.size(), 25u);
  for (double a : directions) {
    const Reference* r = Find(a);
    ASSERT_NE(r, nullptr) << "no reference for " << std::hexfloat << a;
    EXPECT_EQ(Bits(Sine(a)), Bits(r->sinHi)) << "sin " << std::hexfloat << a;
    EXPECT_EQ(Bits(Cosine(a)), Bits(r->cosHi)) << "cos " << std::hexfloat << a;
  }
  // One bit off here moves the opening picture's third side by a row.
  EXPECT_EQ(Sine(4.1887902047863905), -0.8660254037844384);
}

// Some references lie so near a halfway point that the quick evaluation leaves them
// open: the careful one answers them, on this build too, at each of its precisions.
TEST(SineCosine, CarefulEvaluationAnswersWhatTheQuickOneLeavesOpen) {
  int open = 0;
  for (const Reference& r : kReferences) {
    for (Function f : {Function::kSine, Function::kCosine}) {
      if (std::fabs(r.x) < 0x1p-26) continue;
      const double expected = f == Function::kSine ? r.sinHi : r.cosHi;
      const sine_cosine_parts::QuickResult quick = sine_cosine_parts::QuickSineCosine(r.x, f);
      ASSERT_TRUE(quick.valid) << std::hexfloat << r.x;
      if (quick.sure) {
        EXPECT_EQ(Bits(quick.hi), Bits(expected)) << std::hexfloat << r.x;
        continue;
      }
      ++open;
      for (int words : {4, 12, sine_cosine_parts::kMostCarefulWords}) {
        double value = 0;
        EXPECT_TRUE(sine_cosine_parts::CarefulSineCosine(r.x, f, words, value))
            << std::hexfloat << r.x << ", " << words << " words";
        EXPECT_EQ(Bits(value), Bits(expected)) << std::hexfloat << r.x << ", " << words;
      }
    }
  }
  EXPECT_GE(open, 8);
}

TEST(SineCosine, ExactWhereTheAnswerIsExact) {
  EXPECT_EQ(Bits(Sine(0.0)), Bits(0.0));
  EXPECT_EQ(Bits(Sine(-0.0)), Bits(-0.0));
  EXPECT_EQ(Cosine(0.0), 1.0);
  EXPECT_EQ(Cosine(-0.0), 1.0);
  EXPECT_EQ(Sine(1e-300), 1e-300);
  EXPECT_EQ(Sine(-4e-320), -4e-320);  // subnormal
  EXPECT_EQ(Cosine(0x1.fffffffffffffp-28), 1.0);
}

TEST(SineCosine, OutOfRangeIsNaN) {
  EXPECT_FALSE(std::isnan(Sine(1e6)));
  EXPECT_FALSE(std::isnan(Cosine(-1e6)));
  for (double x :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), std::nextafter(1e6, 2e6), 1e7, -1e300}) {
    EXPECT_TRUE(std::isnan(Sine(x))) << x;
    EXPECT_TRUE(std::isnan(Cosine(x))) << x;
  }
}

}  // namespace
