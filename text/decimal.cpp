// The decimal text of a real, worked out in exact integer arithmetic from the double's
// bits: no library conversion and no locale, so every build writes the same digits.
#include "text/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// g++, clang and emscripten all have it; __extension__ keeps -Wpedantic quiet.
__extension__ typedef unsigned __int128 Uint128;

constexpr int kDecimals = 10;
constexpr std::uint64_t kDecimalScale = 10'000'000'000;  // 10^10
// 10^10 = 5^10 * 2^10: the power of two goes into the exponent.
constexpr std::uint64_t kFivePower = 9'765'625;
constexpr int kFivePowerBits = 24;  // 5^10 < 2^24
constexpr int kMantissaBits = 53;   // a mantissa is below 2^53

// A value mantissa * 2^exponent with an exponent up to this one has its scaled value,
// below 2^(53 + 24 + 10 + exponent), inside 128 bits. Above it the value is a whole number
// of at least 2^94 and goes through a multi-word integer.
constexpr int kLargestExactExponent = 128 - kMantissaBits - kFivePowerBits - kDecimals;

// The longest text: a sign and the 309 digits of the largest double. A value that takes
// the 128-bit way has at most 29 digits before the point and 10 after it.
constexpr int kLongestText = 1 + 309;
static_assert(kLongestText >= 1 + 29 + 1 + kDecimals);

// mantissa * 2^exponent * 10^10 rounded to the nearest whole number, a tie to the even
// one. Only for exponent <= kLargestExactExponent.
Uint128 ScaledAndRounded(std::uint64_t mantissa, int exponent) {
  const Uint128 product = static_cast<Uint128>(mantissa) * kFivePower;  // below 2^77
  const int shift = exponent + kDecimals;
  if (shift >= 0) return product << shift;
  const int dropped = -shift;
  // Below 2^77, the product is under half of 2^dropped from here on: it rounds to zero.
  if (dropped > kMantissaBits + kFivePowerBits) return 0;
  const Uint128 kept = product >> dropped;
  const Uint128 rest = product - (kept << dropped);
  const Uint128 half = static_cast<Uint128>(1) << (dropped - 1);
  const bool up = rest > half || (rest == half && (kept & 1) != 0);
  return kept + (up ? 1 : 0);
}

// Writes the decimal digits of `n` backwards, ending just before `end`; returns the first.
char16_t* WriteDigits(char16_t* end, std::uint64_t n) {
  do {
    *--end = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  return end;
}

// The same, exactly `count` digits with leading zeros.
char16_t* WriteDigits(char16_t* end, std::uint64_t n, int count) {
  for (int i = 0; i < count; ++i) {
    *--end = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  }
  return end;
}

char16_t* WriteDigits(char16_t* end, Uint128 n) {
  constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000u;  // 10^19
  while (n > UINT64_MAX) {
    end = WriteDigits(end, static_cast<std::uint64_t>(n % kChunk), 19);
    n /= kChunk;
  }
  return WriteDigits(end, static_cast<std::uint64_t>(n));
}

// Writes mantissa * 2^exponent (exponent > kLargestExactExponent) backwards: a whole
// number below 2^1024, held in 32-bit words and cut into nine-digit pieces by division.
char16_t* WriteLargeWhole(char16_t* end, std::uint64_t mantissa, int exponent) {
  constexpr int kWords = 1024 / 32 + 1;  // one to spare: the loop below never fills it
  std::uint32_t words[kWords] = {};
  const int first = exponent / 32;
  Uint128 shifted = static_cast<Uint128>(mantissa) << (exponent % 32);
  int used = first;
  while (shifted != 0 && used < kWords) {
    words[used++] = static_cast<std::uint32_t>(shifted);
    shifted >>= 32;
  }
  constexpr std::uint32_t kPiece = 1'000'000'000;  // 10^9
  for (;;) {
    std::uint64_t remainder = 0;
    for (int i = used - 1; i >= 0; --i) {
      const std::uint64_t current = remainder << 32 | words[i];
      words[i] = static_cast<std::uint32_t>(current / kPiece);
      remainder = current % kPiece;
    }
    while (used > 0 && words[used - 1] == 0) --used;
    if (used == 0) return WriteDigits(end, remainder);
    end = WriteDigits(end, remainder, 9);
  }
}

}  // namespace

void AppendDecimal(std::u16string& out, double value) {
  if (std::isnan(value)) {
    out += u"NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? u"+Infinity" : u"-Infinity";
    return;
  }
  // memcpy, not bit_cast: the WebAssembly build's standard library has none.
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;  // a subnormal's, and that of the smallest normal numbers
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }

  char16_t text[kLongestText];
  char16_t* const end = text + kLongestText;
  char16_t* first = end;
  if (exponent > kLargestExactExponent) {
    first = WriteLargeWhole(end, mantissa, exponent);  // no decimals to write
  } else {
    const Uint128 scaled = ScaledAndRounded(mantissa, exponent);
    // Most values, all of a picture's coordinates among them, fit 64 bits once scaled.
    const bool narrow = scaled <= UINT64_MAX;
    const auto low = static_cast<std::uint64_t>(scaled);
    std::uint64_t decimals =
        narrow ? low % kDecimalScale : static_cast<std::uint64_t>(scaled % kDecimalScale);
    int count = kDecimals;
    while (decimals != 0 && decimals % 10 == 0) {
      decimals /= 10;
      --count;
    }
    if (decimals != 0) {
      first = WriteDigits(first, decimals, count);
      *--first = u'.';
    }
    first = narrow ? WriteDigits(first, low / kDecimalScale)
                   : WriteDigits(first, scaled / kDecimalScale);
  }
  if (negative && mantissa != 0) *--first = u'-';
  out.append(first, end);
}
