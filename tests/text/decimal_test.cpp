// AppendDecimal: its texts worked out by hand, and the same text as the standard library's
// fixed-point conversion (ten decimals, then trimmed) for hard cases and millions of
// random doubles.
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<charconv>)
#include <charconv>
#endif

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::u16string Decimal(double value) {
  std::u16string text;
  AppendDecimal(text, value);
  return text;
}

std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// The value with all its digits and its bits, for a failure's message.
std::string Describe(double value) {
  char text[80];
  std::snprintf(text, sizeof text, "%.17g (bits 0x%016llx)", value,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
  return text;
}

// Each expected text worked out from the value's exact binary expansion, independently of
// any library conversion, so these hold in a build whose library has none.
TEST(Decimal, WritesTheExactValueRoundedToTenDecimals) {
  const struct {
    double value;
    std::u16string_view text;
  } cases[] = {
      {0.5, u"0.5"},
      {140, u"140"},
      {-3.25, u"-3.25"},
      {0.1, u"0.1"},  // 0.1000000000000000055...
      {1.0 / 3, u"0.3333333333"},
      {2.0 / 3, u"0.6666666667"},
      {22.3308176279745, u"22.330817628"},
      {9007199254740994.0, u"9007199254740994"},
      // Exact ties at the tenth decimal (k / 2^11): to the even digit.
      {0x1p-11, u"0.0004882812"},
      {0x3p-11, u"0.0014648438"},
      {0x5p-11, u"0.0024414062"},
      {1e6 + 0x3p-11, u"1000000.0014648438"},
      {-1e6 - 0x3p-11, u"-1000000.0014648438"},
      // Written ...95 in source, the doubles lie either side of the tie.
      {999.99999999995, u"999.9999999999"},  // 999.99999999994997...
      {0.99999999995, u"0.9999999999"},      // 0.99999999994999999...
      {9.99999999995, u"10"},                // 9.99999999995000088...: carries
      {5e-11, u"0.0000000001"},              // 5.0000000000000001e-11
      {0x1p-34, u"0.0000000001"},            // 5.82e-11
      {0x1p-35, u"0"},                       // 2.91e-11
      {-0x1p-35, u"-0"},                     // negative, rounds to zero: keeps its sign
      {-1e-11, u"-0"},
      {0.0, u"0"},
      {-0.0, u"0"},
      {std::numeric_limits<double>::denorm_min(), u"0"},
      {-std::numeric_limits<double>::denorm_min(), u"-0"},
      // Past 2^94 the value goes through the multi-word integer.
      {0x1p94, u"19807040628566084398385987584"},
      {0x1p94 - 0x1p41, u"19807040628566082199362732032"},
      {1e22, u"10000000000000000000000"},
      {1e23, u"99999999999999991611392"},
      {-0x1p63, u"-9223372036854775808"},
      {DBL_MAX,
       u"17976931348623157081452742373170435679807056752584499659891747680315726078002853876058"
       u"95586327668781715404589535143824642343213268894641827684675467035375169860499105765512"
       u"82076245490090389328944075868508455133942304583236903222948165808559332123348274797826"
       u"204144723168738177180919299881250404026184124858368"},
      {kInfinity, u"+Infinity"},
      {-kInfinity, u"-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), u"NaN"},
      {-std::numeric_limits<double>::quiet_NaN(), u"NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decimal(c.value), std::u16string(c.text)) << Describe(c.value);
  }
}

TEST(Decimal, AppendsToWhatIsThere) {
  std::u16string text = u"x=";
  AppendDecimal(text, -2.5);
  text += u',';
  AppendDecimal(text, DBL_MAX);
  EXPECT_TRUE(text.starts_with(u"x=-2.5,179769313486231570814")) << Ascii(text);
  EXPECT_EQ(text.size(), 2 + 4 + 1 + 309u);
}

#if defined(__cpp_lib_to_chars)

// The standard library's text of the same rule: fixed-point with ten decimals, trailing
// zeros and a bare point cut; NaN, the infinities and a zero's missing sign are ours.
void Reference(std::u16string& text, double value) {
  text.clear();
  if (std::isnan(value)) {
    text = u"NaN";
    return;
  }
  if (std::isinf(value)) {
    text = value > 0 ? u"+Infinity" : u"-Infinity";
    return;
  }
  if (value == 0) value = 0;
  char digits[400];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 10);
  ASSERT_EQ(error, std::errc()) << Describe(value);
  const char* last = end;
  while (last[-1] == '0') --last;
  if (last[-1] == '.') --last;
  text.assign(static_cast<const char*>(digits), last);
}

// Compares AppendDecimal with the reference value by value; reports the first few that
// differ, with `context` (the seed of a random run), and how many in all.
class Comparison {
 public:
  explicit Comparison(std::string context) : context_(std::move(context)) {}
  ~Comparison() {
    if (differing_ != 0) {
      ADD_FAILURE() << differing_ << " of " << compared_ << " values differ; " << context_;
    }
  }

  void Check(double value) {
    ++compared_;
    mine_.clear();
    AppendDecimal(mine_, value);
    Reference(expected_, value);
    if (mine_ != expected_ && ++differing_ <= 10) {
      ADD_FAILURE() << Describe(value) << ": \"" << Ascii(mine_) << "\", the library writes \""
                    << Ascii(expected_) << "\"; " << context_;
    }
  }

  // The value, its neighbours `steps` representable values either way, and their negatives.
  void CheckAround(double value, int steps) {
    double below = value, above = value;
    Check(value);
    Check(-value);
    for (int i = 0; i < steps; ++i) {
      below = std::nextafter(below, -kInfinity);
      above = std::nextafter(above, kInfinity);
      for (double v : {below, above, -below, -above}) Check(v);
    }
  }

 private:
  std::string context_;
  std::u16string mine_, expected_;
  long long compared_ = 0, differing_ = 0;
};

TEST(Decimal, MatchesTheLibraryOnHardCases) {
  Comparison compare("hard cases");
  for (double v : {0.0, 0.1, 1.0 / 3, 2.0 / 3, 22.3308176279745, 1234.00000000004, 0.5e-10, 1e-10,
                   1.5e-10, 4e-11, 6e-11, 1e-11, DBL_EPSILON, DBL_MIN, DBL_MAX,
                   std::numeric_limits<double>::denorm_min(), kInfinity,
                   std::numeric_limits<double>::quiet_NaN()}) {
    compare.CheckAround(v, 4);
  }
  // Values just under a power of ten by half a unit of the tenth decimal: the rounding
  // carries into a new digit or not.
  for (double power = 1; power <= 1e9; power *= 10) compare.CheckAround(power - 0.5e-10, 4);
  // Every power of two, the subnormals' included, and every power of ten a double holds.
  for (int e = -1074; e <= 1023; ++e) compare.CheckAround(std::ldexp(1.0, e), 2);
  for (int e = -323; e <= 308; ++e) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", e);
    compare.CheckAround(std::strtod(text, nullptr), 2);
  }
  // Exact ties at the tenth decimal are odd multiples of 2^-11: small, at the
  // coordinates' scale, and where 2^-11 is the last bit a double holds (from 2^41).
  for (int k = 1; k < 4096; k += 2) {
    const double tie = std::ldexp(k, -11);
    for (double whole : {0.0, 1.0, 279.0, 917.0, 999999.0, 0x1p41, 0x1p42 - 2}) {
      compare.CheckAround(whole + tie, 1);
    }
  }
  // Where the 128-bit way ends and the multi-word integer begins (exponents 41 and 42 of
  // the mantissa's last bit), and where a value stops rounding to zero (2^-88 and 2^-87).
  for (int e : {-89, -88, -87, -86, 39, 40, 41, 42, 43, 44, 970, 971}) {
    for (double mantissa : {0x1p52, 0x1p52 + 1, 0x1p53 - 1, 0x1.8p52, 6755399441055745.0}) {
      compare.CheckAround(std::ldexp(mantissa, e), 2);
    }
  }
}

// A few million doubles from a fixed seed, drawn three ways: any bit pattern (every
// exponent, NaNs and infinities too), uniform over the coordinates' range, and random
// multiples of a power of two, which land on and beside the ties.
TEST(Decimal, MatchesTheLibraryOnRandomDoubles) {
  constexpr std::uint64_t kSeed = 20261213;
  constexpr int kPerWay = 1'000'000;
  std::mt19937_64 random(kSeed);
  Comparison compare("seed " + std::to_string(kSeed));

  for (int i = 0; i < kPerWay; ++i) compare.Check(std::bit_cast<double>(random()));

  std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
  for (int i = 0; i < kPerWay; ++i) compare.Check(coordinate(random));

  for (int i = 0; i < kPerWay; ++i) {
    const std::uint64_t bits = random();
    const int width = static_cast<int>(bits % 53) + 1;         // the multiple's bits, 1 to 53
    const int power = static_cast<int>(bits >> 8 & 127) - 20;  // 2^20 down to 2^-107
    const double multiple = static_cast<double>(random() >> (64 - width));
    const double value = std::ldexp(multiple, -power);
    compare.Check(bits >> 63 ? -value : value);
  }
}

#else

TEST(Decimal, MatchesTheLibraryOnHardCases) {
  GTEST_SKIP() << "this library has no floating-point to_chars to compare with";
}

#endif

}  // namespace
