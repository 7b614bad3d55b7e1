// Our sine and cosine against MPFR's correctly rounded ones: over a million arguments
// across the whole range, and at the doubles nearest the multiples of pi/4, where the
// reduction cancels most; MPFR also checks the constants they are made of and holds each
// of the two evaluations to its own promise.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/sine_cosine.h"
#include "geometry/sine_cosine_parts.h"

namespace {

using sine_cosine_parts::Function;

std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// An MPFR number that frees itself.
class Big {
 public:
  explicit Big(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
  ~Big() { mpfr_clear(value_); }
  Big(const Big&) = delete;
  Big& operator=(const Big&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

// sin x and cos x, correctly rounded to double: MPFR rounds correctly at any precision,
// so at 53 bits its answer is the double nearest the true value.
struct Oracle {
  Big x{53}, sine{53}, cosine{53};
  std::pair<double, double> operator()(double value) {
    mpfr_set_d(x.get(), value, MPFR_RNDN);
    mpfr_sin_cos(sine.get(), cosine.get(), x.get(), MPFR_RNDN);
    return {mpfr_get_d(sine.get(), MPFR_RNDN), mpfr_get_d(cosine.get(), MPFR_RNDN)};
  }
};

// Counts the arguments whose sine or cosine differs from MPFR's in any bit, naming the
// first few.
struct Mismatches {
  Oracle oracle;
  long count = 0, checked = 0;
  void Check(double x) {
    const auto [sine, cosine] = oracle(x);
    ++checked;
    if (Bits(Sine(x)) == Bits(sine) && Bits(Cosine(x)) == Bits(cosine)) return;
    if (++count <= 10)
      ADD_FAILURE() << std::hexfloat << "x = " << x << ": sin " << Sine(x) << ", MPFR " << sine
                    << "; cos " << Cosine(x) << ", MPFR " << cosine;
  }
};

// Arguments spread over the accepted range: evenly over [-1e6, 1e6], where most doubles
// in range are large; evenly over the exponents from 2^-40 up, each sign; and evenly over
// a few turns, where the curve's angles lie.
std::vector<double> SpreadArguments(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> wide(-1e6, 1e6), mantissa(1, 2), turns(-8, 8);
  std::uniform_int_distribution<int> exponent(-40, 19);
  std::vector<double> arguments;
  arguments.reserve(count);
  while (arguments.size() < count) {
    double x;
    switch (arguments.size() % 4) {
      case 0:
      case 1:
        x = wide(random);
        break;
      case 2:
        x = std::ldexp(mantissa(random), exponent(random)) * (random() & 1 ? -1 : 1);
        break;
      default:
        x = turns(random);
        break;
    }
    if (std::fabs(x) <= 1e6) arguments.push_back(x);
  }
  return arguments;
}

TEST(SineCosineAgainstMpfr, AMillionArgumentsAcrossTheRange) {
  Mismatches mismatches;
  const std::vector<double> arguments = SpreadArguments(1000000, 20261212);
  for (double x : arguments) mismatches.Check(x);
  EXPECT_EQ(mismatches.count, 0) << "of " << mismatches.checked;
  // About one answer in 1200 comes from the careful evaluation: the sweep covers it too.
  long leftOpen = 0;
  for (std::size_t i = 0; i < arguments.size(); i += 4)
    for (Function f : {Function::kSine, Function::kCosine})
      if (std::fabs(arguments[i]) >= 0x1p-26 &&
          !sine_cosine_parts::QuickSineCosine(arguments[i], f).sure)
        ++leftOpen;
  EXPECT_GT(leftOpen, 100);
  RecordProperty("careful_answers_in_a_quarter", std::to_string(leftOpen));
}

// The doubles nearest the multiples of pi/4: near the even ones the sine or cosine is tiny
// and the reduction cancels up to 62 bits; near the odd ones the reduced argument lies at
// the edge of [-pi/4, pi/4], where the quadrant changes. All multiples up to 5000·pi/4,
// and the 20000 whose doubles come nearest anywhere in range, each with its neighbours.
TEST(SineCosineAgainstMpfr, NearMultiplesOfAQuarterPi) {
  Big pi(256), multiple(256), distance(256);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  std::vector<std::pair<double, double>> nearest;  // (distance in units, x)
  for (unsigned long k = 1;; ++k) {
    mpfr_mul_ui(multiple.get(), pi.get(), k, MPFR_RNDN);
    mpfr_div_2ui(multiple.get(), multiple.get(), 2, MPFR_RNDN);
    const double x = mpfr_get_d(multiple.get(), MPFR_RNDN);
    if (x > 1e6) break;
    mpfr_sub_d(distance.get(), multiple.get(), x, MPFR_RNDN);
    const double units =
        std::fabs(mpfr_get_d(distance.get(), MPFR_RNDN)) / (std::nextafter(x, INFINITY) - x);
    nearest.push_back({k <= 5000 ? -1.0 : units, x});
  }
  const std::size_t chosen = 5000 + 20000;
  std::partial_sort(nearest.begin(), nearest.begin() + chosen, nearest.end());
  Mismatches mismatches;
  for (std::size_t i = 0; i < chosen; ++i) {
    const double x = nearest[i].second;
    for (double y : {std::nextafter(x, 0.0), x, std::nextafter(x, INFINITY)}) mismatches.Check(y);
  }
  EXPECT_EQ(mismatches.count, 0) << "of " << mismatches.checked;
}

// The quick evaluation's hi + lo lies within kQuickError·|hi| of the true value, which
// its rounding test takes on trust.
TEST(SineCosineAgainstMpfr, QuickEvaluationKeepsItsErrorBound) {
  Big x(53), truth(256), difference(256), pi(256);
  std::vector<double> arguments = SpreadArguments(60000, 7);
  // And the doubles nearest k·pi/2 for k up to 2000 and at powers of 2 times 29 (29·pi/2
  // comes nearest of all), where the reduced argument is tiny and its error counts most.
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  for (unsigned long k = 1; k < 640000; k = k < 2000 ? k + 1 : 2 * k) {
    for (unsigned long multiple : {k, 29 * k}) {
      mpfr_mul_ui(truth.get(), pi.get(), multiple, MPFR_RNDN);
      mpfr_div_2ui(truth.get(), truth.get(), 1, MPFR_RNDN);
      const double value = mpfr_get_d(truth.get(), MPFR_RNDN);
      if (value <= 1e6) arguments.push_back(value);
    }
  }
  double worst = 0;
  for (double value : arguments) {
    if (std::fabs(value) < 0x1p-26) continue;
    mpfr_set_d(x.get(), value, MPFR_RNDN);
    for (Function f : {Function::kSine, Function::kCosine}) {
      const sine_cosine_parts::QuickResult quick = sine_cosine_parts::QuickSineCosine(value, f);
      ASSERT_TRUE(quick.valid) << std::hexfloat << value;
      (f == Function::kSine ? mpfr_sin : mpfr_cos)(truth.get(), x.get(), MPFR_RNDN);
      mpfr_set_d(difference.get(), quick.hi, MPFR_RNDN);
      mpfr_add_d(difference.get(), difference.get(), quick.lo, MPFR_RNDN);
      mpfr_sub(difference.get(), difference.get(), truth.get(), MPFR_RNDN);
      const double ratio = std::fabs(mpfr_get_d(difference.get(), MPFR_RNDU)) /
                           (sine_cosine_parts::kQuickError * std::fabs(quick.hi));
      EXPECT_LE(ratio, 1) << std::hexfloat << value;
      worst = std::fmax(worst, ratio);
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", worst);
  RecordProperty("worst_of_bound", text);
}

// The careful evaluation at each of its precisions: whenever it says it is sure, it is
// right; at 64 bits it often is not sure (so its test of the error is exercised), from
// 128 bits on always.
TEST(SineCosineAgainstMpfr, CarefulEvaluationIsRightWhenSure) {
  Oracle oracle;
  const std::vector<double> arguments = SpreadArguments(4000, 11);
  for (int words : {2, 4, 12, sine_cosine_parts::kMostCarefulWords}) {
    const std::size_t count = words <= 4 ? arguments.size() : words <= 12 ? 400 : 20;
    int unsure = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double x = arguments[i];
      if (std::fabs(x) < 0x1p-26) continue;
      const auto [sine, cosine] = oracle(x);
      for (Function f : {Function::kSine, Function::kCosine}) {
        double value = 0;
        if (!sine_cosine_parts::CarefulSineCosine(x, f, words, value)) {
          ++unsure;
          continue;
        }
        EXPECT_EQ(Bits(value), Bits(f == Function::kSine ? sine : cosine))
            << std::hexfloat << x << ", " << words << " words";
      }
    }
    if (words == 2)
      EXPECT_GT(unsure, 0);
    else
      EXPECT_EQ(unsure, 0) << words << " words";
  }
}

// The constants: 2/pi and pi/4 to 1792 bits, pi/2 in two ways, and the table of sin(i/128) and
// cos(i/128) with their rests, as MPFR computes them.
TEST(SineCosineAgainstMpfr, ConstantsAreTheirValues) {
  const int bits = 32 * 56 + 64;
  Big pi(bits), value(bits);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  auto expectWords = [&](const std::uint32_t* words, const char* name) {
    for (int i = 0; i < 56; ++i) {  // value is in [0, 1): shift the next word up and take it
      mpfr_mul_2ui(value.get(), value.get(), 32, MPFR_RNDN);
      const unsigned long word = mpfr_get_ui(value.get(), MPFR_RNDZ);
      mpfr_sub_ui(value.get(), value.get(), word, MPFR_RNDN);
      ASSERT_EQ(words[i], word) << name << " word " << i;
    }
  };
  mpfr_ui_div(value.get(), 2, pi.get(), MPFR_RNDN);
  expectWords(sine_cosine_parts::kTwoOverPiWords, "2/pi");
  mpfr_div_2ui(value.get(), pi.get(), 2, MPFR_RNDN);
  expectWords(sine_cosine_parts::kQuarterPiWords, "pi/4");

  // pi/2 as a double-double, and in pieces of 47 bits that leave out below 2^-140.
  mpfr_div_2ui(value.get(), pi.get(), 1, MPFR_RNDN);
  EXPECT_EQ(Bits(sine_cosine_parts::kHalfPiHi), Bits(mpfr_get_d(value.get(), MPFR_RNDN)));
  mpfr_sub_d(value.get(), value.get(), sine_cosine_parts::kHalfPiHi, MPFR_RNDN);
  EXPECT_EQ(Bits(sine_cosine_parts::kHalfPiLo), Bits(mpfr_get_d(value.get(), MPFR_RNDN)));
  mpfr_div_2ui(value.get(), pi.get(), 1, MPFR_RNDN);
  for (double piece : sine_cosine_parts::kHalfPiPieces) {
    EXPECT_EQ(Bits(piece) & 0x3F, 0u) << std::hexfloat << piece;  // 47 bits at most
    mpfr_sub_d(value.get(), value.get(), piece, MPFR_RNDN);
  }
  EXPECT_LT(std::fabs(mpfr_get_d(value.get(), MPFR_RNDN)), 0x1p-140);

  Big angle(64), exact(300);
  for (int i = 0; i < 102; ++i) {
    const sine_cosine_parts::SineCosineEntry& entry = sine_cosine_parts::kSineCosineTable[i];
    mpfr_set_d(angle.get(), i / 128.0, MPFR_RNDN);
    for (auto [function, hi, lo] : {std::tuple{&mpfr_sin, entry.sineHi, entry.sineLo},
                                    std::tuple{&mpfr_cos, entry.cosineHi, entry.cosineLo}}) {
      function(exact.get(), angle.get(), MPFR_RNDN);
      EXPECT_EQ(Bits(hi), Bits(mpfr_get_d(exact.get(), MPFR_RNDN))) << i;
      mpfr_sub_d(exact.get(), exact.get(), hi, MPFR_RNDN);
      EXPECT_EQ(Bits(lo), Bits(mpfr_get_d(exact.get(), MPFR_RNDN))) << i;
    }
  }
}

}  // namespace
