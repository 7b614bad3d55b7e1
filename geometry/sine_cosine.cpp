// Sine and cosine, correctly rounded, in double and integer arithmetic alone: the same
// bits on every build.
//
// Two evaluations, as correctly rounded functions are usually made. The quick one works
// in double-double arithmetic (exact sums, and Dekker's exact products rather than a
// fused multiply-add, which not every build has; -ffp-contract=off keeps the compiler
// from fusing one in) and knows its error to within 2^-64 of the result. Its hi part is
// the correctly rounded answer unless a point halfway between two doubles lies within
// that error; RoundsSurely decides that exactly. About one answer in 1200 is left open
// so, and goes to the careful evaluation: plain integer arithmetic on 32-bit words, which
// knows its error too and is tried with 128, 384 and 1536 bits. The sine or cosine of a
// double other than 0 is transcendental (Lindemann), never a halfway point, so enough
// bits always decide. 128 bits fail only within some 2^-66 of a unit in the last place
// of a halfway point: among the 2^60 answers in range, that is a chance of about one in
// a hundred that any is so near, and of one in 2^260 that 384 bits are not enough.
//
// Both reduce the argument by the nearest multiple of pi/2 with 2/pi held to 1792 bits
// (Payne and Hanek): |x| = (k + f)·pi/2 with |f| <= 1/2, f taken from the product of the
// argument's 53-bit integer mantissa and the bits of 2/pi, exact but for the bits of 2/pi
// left out. No double up to 1e6 lies closer to a multiple of pi/2 than 2^-60.5 (29·pi/2
// does), so f never starts with more than 62 zero bits after the point; both
// evaluations check the error this leaves rather than rely on it.
#include "geometry/sine_cosine.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geometry/sine_cosine_parts.h"

namespace sine_cosine_parts {
namespace {

constexpr double kLargest = 1e6;
constexpr double kBelowQuarterPi = 0.7853981633974483;  // the double just below pi/4

std::uint64_t BitsOf(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
double FromBits(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}
// 2^k for -1022 <= k <= 1023; multiplying by it is exact while the result stays normal.
double PowerOfTwo(int k) { return FromBits(static_cast<std::uint64_t>(k + 1023) << 52); }

// |x| = mantissa·2^exponent, for a normal x.
void Decompose(double x, std::uint64_t& mantissa, int& exponent) {
  const std::uint64_t bits = BitsOf(x);
  mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
}

// ---- Double-double arithmetic: a value as an unevaluated sum hi + lo.

struct DoubleDouble {
  double hi, lo;
};

// a + b = s + e exactly (Knuth).
DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bVirtual = s - a;
  return {s, (a - (s - bVirtual)) + (b - bVirtual)};
}
// a + b = s + e exactly, when |a| >= |b| or a = 0 (Dekker).
DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}
// a·b = p + e exactly (Dekker, with Veltkamp's split of each factor into two halves of
// at most 26 bits, whose products are exact); our values stay far from overflow and from
// the subnormal range.
void Split(double a, double& hi, double& lo) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}
DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  double aHi, aLo, bHi, bLo;
  Split(a, aHi, aLo);
  Split(b, bHi, bLo);
  return {p, ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo};
}

// ---- Big integers as 32-bit words, least significant first.

// Bits pos ... pos + 63 of the number in words[0 .. count), bits outside it read as 0.
std::uint64_t Read64(const std::uint32_t* words, int count, int pos) {
  const int first = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
  const int shift = pos - 32 * first;
  std::uint64_t w[3];
  for (int i = 0; i < 3; ++i) {
    const int at = first + i;
    w[i] = at >= 0 && at < count ? words[at] : 0;
  }
  const std::uint64_t low = w[0] | (w[1] << 32);
  return shift == 0 ? low : (low >> shift) | (w[2] << (64 - shift));
}
// The position of the highest set bit, or -1 for zero.
int TopBit(const std::uint32_t* words, int count) {
  for (int i = count - 1; i >= 0; --i)
    if (words[i] != 0) return 32 * i + 31 - __builtin_clz(words[i]);
  return -1;
}
bool AnyBitBelow(const std::uint32_t* words, int count, int pos) {
  for (int i = 0; i < count && 32 * i < pos; ++i) {
    const int bits = pos - 32 * i;
    const std::uint32_t mask = bits >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << bits) - 1;
    if (words[i] & mask) return true;
  }
  return false;
}
void AddAt(std::uint32_t* words, int count, int at, std::uint64_t value) {
  for (; value != 0 && at < count; ++at) {
    value += words[at];
    words[at] = static_cast<std::uint32_t>(value);
    value >>= 32;
  }
}

// ---- Argument reduction.

constexpr int kReductionWords = 56 + 2;

// |x| = (k + f)·pi/2 for |x| > pi/4, with 2/pi taken to `words` 32-bit words:
// `quadrant` is k mod 4, `negative` the sign of f, and |f| = magnitude·2^-point with
// magnitude held in `magnitude`. The error of |f| is below 2^(53 - top)·|f|, top the
// highest set bit of magnitude (-1 when it is zero): of |x|·2/pi = m·2^e·2/pi, with
// m < 2^53, the left-out bits of 2/pi take away less than m·2^(e - 32·words), which is
// 2^(53 - point) with point = 32·words - e; and |f| >= 2^(top - point).
struct Reduced {
  std::uint32_t magnitude[kReductionWords];
  int count, point, top, quadrant;
  bool negative;
};
void Reduce(double ax, int words, Reduced& out) {
  std::uint64_t m;
  int e;
  Decompose(ax, m, e);
  // m times 2/pi read as an integer of `words` words: the binary point of |x|·2/pi then
  // lies at bit 32·words - e, between 32·words + 33 and 32·words + 53 for pi/4 < |x| < 2^20.
  const int count = words + 2;
  std::uint32_t* v = out.magnitude;
  std::memset(v, 0, sizeof out.magnitude);
  for (int i = 0; i < words; ++i) {
    const std::uint64_t t = kTwoOverPiWords[words - 1 - i];
    AddAt(v, count, i, t * (m & 0xFFFFFFFF));
    AddAt(v, count, i + 1, t * (m >> 32));
  }
  const int point = 32 * words - e;
  const int halfBit = static_cast<int>(Read64(v, count, point - 1) & 1);
  out.quadrant = static_cast<int>((Read64(v, count, point) + halfBit) & 3);
  out.negative = halfBit != 0;
  // Keep the fraction's bits; past one half, take f = fraction - 1 (the quadrant above
  // has already counted the 1) and keep its magnitude, 2^point - fraction.
  for (int i = 0; i < count; ++i) {
    const int below = point - 32 * i;
    if (below <= 0)
      v[i] = 0;
    else if (below < 32)
      v[i] &= (std::uint32_t{1} << below) - 1;
  }
  if (out.negative) {
    std::uint64_t carry = 1;
    for (int i = 0; i < count; ++i) {
      const int below = point - 32 * i;
      const std::uint32_t mask = below <= 0    ? 0
                                 : below >= 32 ? ~std::uint32_t{0}
                                               : (std::uint32_t{1} << below) - 1;
      carry += static_cast<std::uint32_t>(~v[i]) & mask;
      v[i] = static_cast<std::uint32_t>(carry) & mask;
      carry >>= 32;
    }
  }
  out.count = count;
  out.point = point;
  out.top = TopBit(v, count);
}

// How sin or cos of x follows from the sine or cosine of the reduced argument r, for
// |x| = r + k·pi/2: the other function for odd k, and the sign.
struct Turn {
  bool useCosine, negate;
};
Turn TurnFor(Function function, double x, int quadrant, bool reducedNegative) {
  Turn turn{(function == Function::kCosine) != ((quadrant & 1) != 0), false};
  if (function == Function::kSine)
    turn.negate = ((quadrant & 2) != 0) != (x < 0);  // sin(-x) = -sin x
  else
    turn.negate = quadrant == 1 || quadrant == 2;
  // sin(-r) = -sin r; cos(-r) = cos r.
  if (!turn.useCosine && reducedNegative) turn.negate = !turn.negate;
  return turn;
}

// ---- The quick evaluation.

// sin r or cos r for r = rHi + rLo, 0 <= r <= pi/4 + 2^-45, |rLo| <= 2^-53·rHi.
//
// With a the nearest multiple of 1/128 and t = r - a, |t| <= 2^-8,
//   sin(a + t) = Sa + Ca·t + (Sa·c + Ca·s),   cos(a + t) = Ca - Sa·t + (Ca·c - Sa·s),
// both y = A + B·t + (A·c + B·s), with Sa, Ca from the table, s = sin t - t and
// c = cos t - 1. A + B·t is summed in double-double, with B·tHi exact; the rest,
// s = t^3·(-1/6 + t^2/120 - t^4/5040) and c = t^2·(-1/2 + t^2/24 - t^4/720), are at most
// 2^-18.5·|t| and 2^-17, so only their double roundings count. Error, relative to the
// result y (y >= |t|; y >= A/2.1 for the sine, as sin(a - 2^-8) >= sin(a)/2.1 for
// a >= 2^-7; y >= 0.7 and A <= 1.01·y for the cosine), with u = 2^-53:
// - c: tHi is u off t, twice in t^2, and z, the sum and the product round: 6u of |c|,
//   2^-67.4, times A: 2^-66.3·y. s: 3u from tHi, the rounded -1/6 and 4 roundings:
//   8u of |s|, 2^-68.5·|t|, so 2^-68.5·y;
// - the series left out: t^8/8! <= 2^-79 and t^9/9! <= 2^-82·|t|;
// - the table, 2^-106 of A and B; B's low part times tLo, left out, and the roundings of
//   the small products with tLo and with B's low part: below 2^-103·y;
// - r's own error, at most 2^-76.9 of it, moves y by no more (r·cot r and r·tan r <= 1);
// - the low part stays below 2^-15.4·y: A·c, B·s, their sum and the last sum each round
//   by u of that, 4·2^-68.4·y = 2^-66.4·y; its other roundings are below 2^-103·y.
// Together below 2^-65·y, and y <= |hi|·(1 + 2^-52): within kQuickError·|hi| twice over.
DoubleDouble SineOrCosineOfReduced(double rHi, double rLo, bool cosine) {
  // i = rHi·128 rounded, a half up; rHi·256 is exact, and so is its truncation.
  const int i = (static_cast<int>(rHi * 256) + 1) / 2;
  const SineCosineEntry& entry = kSineCosineTable[i];
  const double aHi = cosine ? entry.cosineHi : entry.sineHi;
  const double aLo = cosine ? entry.cosineLo : entry.sineLo;
  const double bHi = cosine ? -entry.sineHi : entry.cosineHi;
  const double bLo = cosine ? -entry.sineLo : entry.cosineLo;
  // rHi - i/128 is exact: for i >= 1, rHi >= (2i - 1)/256 lies within a factor 2 of
  // i/128 (Sterbenz).
  const DoubleDouble t = TwoSum(rHi - i * 0x1p-7, rLo);
  const double z = t.hi * t.hi;
  const double s = t.hi * z * (-1.0 / 6 + z * (1.0 / 120 + z * (-1.0 / 5040)));
  const double c = z * (-0.5 + z * (1.0 / 24 + z * (-1.0 / 720)));
  const DoubleDouble p = TwoProduct(bHi, t.hi);
  const DoubleDouble sum = TwoSum(aHi, p.hi);
  const double low = (aHi * c + bHi * s) + ((sum.lo + p.lo) + (aLo + (bHi * t.lo + bLo * t.hi)));
  return FastTwoSum(sum.hi, low);
}

// Whether every value within `error` of hi + lo rounds to hi. The halfway points next
// to |hi| lie half a gap away, and half a gap is a power of two, so comparing the
// rounded sums with it answers as the exact sums would (rounding keeps order).
bool RoundsSurely(double hi, double lo, double error) {
  const double magnitude = std::fabs(hi);
  const double rest = hi < 0 ? -lo : lo;
  const std::uint64_t bits = BitsOf(magnitude);
  const double gapAbove = FromBits(bits + 1) - magnitude;
  const double gapBelow = magnitude - FromBits(bits - 1);
  return rest + error < gapAbove / 2 && rest - error > -gapBelow / 2;
}

// ---- The careful evaluation.

// Fixed-point numbers of n words after the point and one before: words[0 .. n], least
// significant first, value sum of words[i]·2^(32·(i - n)). A unit is 2^(-32·n).
constexpr int kMostWords = kMostCarefulWords + 1;
struct Fixed {
  std::uint32_t words[kMostWords] = {};
};

// a·b, cut off below the last word: less than one unit short. Both below 2^31 or so.
Fixed Multiply(const Fixed& a, const Fixed& b, int n) {
  std::uint32_t full[2 * kMostWords] = {};
  for (int i = 0; i <= n; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j <= n; ++j) {
      const std::uint64_t t = std::uint64_t{a.words[i]} * b.words[j] + full[i + j] + carry;
      full[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    full[i + n + 1] = static_cast<std::uint32_t>(carry);
  }
  Fixed c;
  for (int i = 0; i <= n; ++i) c.words[i] = full[i + n];
  return c;
}
// a / d for a small d, cut off: less than one unit short.
Fixed Divide(const Fixed& a, std::uint32_t d, int n) {
  Fixed q;
  std::uint64_t rest = 0;
  for (int i = n; i >= 0; --i) {
    const std::uint64_t current = (rest << 32) | a.words[i];
    q.words[i] = static_cast<std::uint32_t>(current / d);
    rest = current % d;
  }
  return q;
}
void AddTo(Fixed& a, const Fixed& b, int n) {
  std::uint64_t carry = 0;
  for (int i = 0; i <= n; ++i) {
    carry += std::uint64_t{a.words[i]} + b.words[i];
    a.words[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
}
// a - b, for a >= b.
Fixed Subtract(const Fixed& a, const Fixed& b, int n) {
  Fixed c;
  std::uint64_t borrow = 0;
  for (int i = 0; i <= n; ++i) {
    const std::uint64_t t = std::uint64_t{a.words[i]} - b.words[i] - borrow;
    c.words[i] = static_cast<std::uint32_t>(t);
    borrow = (t >> 32) & 1;
  }
  return c;
}
bool IsZero(const Fixed& a, int n) {
  for (int i = 0; i <= n; ++i)
    if (a.words[i] != 0) return false;
  return true;
}
// a·2^-shift, cut off: less than one unit short.
Fixed ShiftDown(const Fixed& a, int shift, int n) {
  Fixed c;
  for (int i = 0; i <= n; ++i)
    c.words[i] = static_cast<std::uint32_t>(Read64(a.words, n + 1, 32 * i + shift));
  return c;
}
// a·2^scale rounded to the nearest double, a half to even (a > 0, the result normal).
double Nearest(const Fixed& a, int scale, int n) {
  const int top = TopBit(a.words, n + 1);
  std::uint64_t kept = Read64(a.words, n + 1, top - 52) & ((std::uint64_t{1} << 53) - 1);
  const bool half = (Read64(a.words, n + 1, top - 53) & 1) != 0;
  if (half && (AnyBitBelow(a.words, n + 1, top - 53) || (kept & 1))) ++kept;
  return static_cast<double>(kept) * PowerOfTwo(top - 52 - 32 * n + scale);
}

// The reduction of the quick evaluation, the same as Reduce with 2/pi to 192 bits, in
// 64-bit words: r = rHi + rLo = |f|·pi/2, with |x| = (k + f)·pi/2. False when f starts
// with more than 68 zero bits (no double up to 1e6 does).
[[gnu::noinline]] bool ReduceQuickly(double ax, double& rHi, double& rLo, int& quadrant,
                                     bool& negative) {
  __extension__ typedef unsigned __int128 Wide;
  std::uint64_t m;
  int e;
  Decompose(ax, m, e);
  auto word = [](int i) {
    return (std::uint64_t{kTwoOverPiWords[2 * i]} << 32) | kTwoOverPiWords[2 * i + 1];
  };
  // v = m·(2/pi)·2^192, its binary point at bit 192 - e, between 225 and 245.
  std::uint64_t v[4];
  Wide p = Wide{m} * word(2);
  v[0] = static_cast<std::uint64_t>(p);
  p = Wide{m} * word(1) + (p >> 64);
  v[1] = static_cast<std::uint64_t>(p);
  p = Wide{m} * word(0) + (p >> 64);
  v[2] = static_cast<std::uint64_t>(p);
  v[3] = static_cast<std::uint64_t>(p >> 64);
  // Moved up so that the point lies at bit 254: k mod 4 in the top two bits, then the
  // fraction, whose first bit says whether it is past one half.
  const int shift = 62 + e;  // 9 ... 29
  std::uint64_t w[4];
  w[0] = (v[3] << shift) | (v[2] >> (64 - shift));
  w[1] = (v[2] << shift) | (v[1] >> (64 - shift));
  w[2] = (v[1] << shift) | (v[0] >> (64 - shift));
  w[3] = v[0] << shift;
  const int half = static_cast<int>((w[0] >> 61) & 1);
  quadrant = static_cast<int>(((w[0] >> 62) + half) & 3);
  negative = half != 0;
  w[0] &= (std::uint64_t{1} << 62) - 1;
  if (negative) {  // 2^254 - fraction
    Wide carry = 1;
    for (int i = 3; i >= 0; --i) {
      carry += static_cast<std::uint64_t>(~w[i]);
      w[i] = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
    w[0] &= (std::uint64_t{1} << 62) - 1;
  }
  // |f| = fraction·2^-254 >= 2^(1 - zeros), so the left-out bits of 2/pi (below
  // 2^(53 - 225)) err by below 2^(zeros - 173)·|f|, at most 2^-105.
  const int j = w[0] != 0 ? 0 : 1;
  if (w[j] == 0) return false;
  const int s = __builtin_clzll(w[j]);
  const int zeros = 64 * j + s;
  if (zeros > 68) return false;
  const std::uint64_t first = s == 0 ? w[j] : (w[j] << s) | (w[j + 1] >> (64 - s));
  const std::uint64_t next = s == 0 ? w[j + 1] : (w[j + 1] << s) | (w[j + 2] >> (64 - s));
  // |f| to 106 bits, cut off (below 2^-105·|f| short), then times pi/2 in double-double
  // (2^-104): r within 2^-103 of its value.
  const double fHi = static_cast<double>(first >> 11) * PowerOfTwo(-51 - zeros);
  const double fLo =
      static_cast<double>(((first & 0x7FF) << 42) | (next >> 22)) * PowerOfTwo(-104 - zeros);
  const DoubleDouble product = TwoProduct(fHi, kHalfPiHi);
  const DoubleDouble r = FastTwoSum(product.hi, product.lo + (fHi * kHalfPiLo + fLo * kHalfPiHi));
  rHi = r.hi;
  rLo = r.lo;
  return true;
}

// The reduction of the quick evaluation for |x| below 64, where k <= 41 and k times
// each 47-bit piece of pi/2 is exact (Cody and Waite): r = rHi + rLo = |x| - k·pi/2,
// its sign in `negative`. |x| - k·C1 is exact too (for k >= 1, |x| lies within a factor
// 2 of k·C1), and so is the sum with -k·C2 as h + l; then only l - k·C3 rounds (by
// 2^-53 of it, below 2^-106·|h| + 2^-140) and k times what the pieces leave out of
// pi/2 is missing (below 2^-134). So r errs by below 2^-76.9·|r| when |h| >= 2^-57,
// which holds for the curve's directions near pi (2^-53 away); false when not, for the
// one double below 64 that comes nearer a multiple of pi/2 (29·pi/2, 2^-60.5 away).
bool ReduceNearby(double ax, double& rHi, double& rLo, int& quadrant, bool& negative) {
  constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
  constexpr double kShifter = 0x1.8p52;  // adding and taking away 1.5·2^52 rounds to an integer
  const double k = (ax * kTwoOverPi + kShifter) - kShifter;
  const DoubleDouble h = TwoSum(ax - k * kHalfPiPieces[0], -(k * kHalfPiPieces[1]));
  if (!(std::fabs(h.hi) >= 0x1p-57)) return false;
  const DoubleDouble r = FastTwoSum(h.hi, h.lo - k * kHalfPiPieces[2]);
  quadrant = static_cast<int>(k) & 3;
  negative = r.hi < 0;
  rHi = negative ? -r.hi : r.hi;
  rLo = negative ? -r.lo : r.lo;
  return true;
}

// The quick evaluation, inlined into Sine and Cosine.
inline QuickResult Quick(double x, Function function) {
  const double ax = std::fabs(x);
  double rHi = ax, rLo = 0;
  int quadrant = 0;
  bool negative = false;
  if (ax > kBelowQuarterPi && !(ax < 64 && ReduceNearby(ax, rHi, rLo, quadrant, negative)) &&
      !ReduceQuickly(ax, rHi, rLo, quadrant, negative))
    return {0, 0, false, false};
  const Turn turn = TurnFor(function, x, quadrant, negative);
  DoubleDouble y = SineOrCosineOfReduced(rHi, rLo, turn.useCosine);
  if (turn.negate) y = {-y.hi, -y.lo};
  return {y.hi, y.lo, true, RoundsSurely(y.hi, y.lo, kQuickError * std::fabs(y.hi))};
}

}  // namespace

QuickResult QuickSineCosine(double x, Function function) { return Quick(x, function); }

bool CarefulSineCosine(double x, Function function, int words, double& value) {
  const int n = words;
  const double ax = std::fabs(x);
  // The reduced argument r = mantissa·2^scale, mantissa in [1/2, 1) to n words, within
  // rError units of its own size.
  Fixed mantissa;
  int scale = 0, rError = 0, quadrant = 0;
  bool negative = false;
  std::uint64_t m;
  int e;
  Decompose(ax, m, e);
  if (!(ax > kBelowQuarterPi)) {
    // r = |x|, exactly.
    mantissa.words[n - 1] = static_cast<std::uint32_t>(m >> 21);
    mantissa.words[n - 2] = static_cast<std::uint32_t>(m << 11);
    scale = e + 53;
  } else {
    // Four words of 2/pi beyond the n kept leave room for the 20 bits of k and 62 zero
    // bits of f; the check below is what counts.
    Reduced reduced;
    Reduce(ax, n + 4, reduced);
    if (reduced.top < 32 * n + 53) return false;  // the reduction would err by over 1 unit
    for (int i = 0; i < n; ++i)
      mantissa.words[i] = static_cast<std::uint32_t>(
          Read64(reduced.magnitude, reduced.count, reduced.top + 1 - 32 * n + 32 * i));
    Fixed quarterPi;
    for (int i = 0; i < n; ++i) quarterPi.words[i] = kQuarterPiWords[n - 1 - i];
    // r = |f|·pi/2 = (|f| mantissa)·(pi/4)·2^(top + 2 - point); the product lies in
    // [1/4, 1) and is moved up a bit when below 1/2.
    mantissa = Multiply(mantissa, quarterPi, n);
    scale = reduced.top + 2 - reduced.point;
    if ((mantissa.words[n - 1] >> 31) == 0) {
      for (int i = n - 1; i > 0; --i)
        mantissa.words[i] = (mantissa.words[i] << 1) | (mantissa.words[i - 1] >> 31);
      mantissa.words[0] <<= 1;
      --scale;
    }
    // Relative, in units: the reduction 1, |f| cut to n words 2, pi/4 cut 2, their
    // product cut 4.
    rError = 10;
    quadrant = reduced.quadrant;
    negative = reduced.negative;
  }
  const Turn turn = TurnFor(function, x, quadrant, negative);

  // u = r^2 (at most 0.62) in fixed point: 2 units for the cuts, and 2·rError·u for r's
  // own error.
  const Fixed u = ShiftDown(Multiply(mantissa, mantissa, n), -2 * scale, n);
  const int uError = 2 + 2 * rError;

  // The series of sin(r)/r = sum (-u)^j/(2j + 1)! or of cos r = sum (-u)^j/(2j)!, terms
  // made one from the last and cut off twice each: a term errs by below 1.5 units (sine)
  // or 2.5 (cosine), as the last term's error shrinks by u/(2j(2j + 1)) <= 0.11, or by
  // u/2 <= 0.31 for the first cosine term. The series stops at the first term that comes
  // out zero: the terms fall and alternate, so what is left out is at most that term,
  // below 2.5 units.
  Fixed term;
  term.words[n] = 1;
  Fixed plus = term, minus;
  int terms = 0;
  for (std::uint32_t j = 1;; ++j) {
    const std::uint32_t divisor = turn.useCosine ? (2 * j - 1) * (2 * j) : (2 * j) * (2 * j + 1);
    term = Divide(Multiply(term, u, n), divisor, n);
    if (IsZero(term, n)) break;
    AddTo(j % 2 ? minus : plus, term, n);
    ++terms;
  }
  Fixed sum = Subtract(plus, minus, n);
  // An error in u moves the sine's series by at most a sixth of it and the cosine's by
  // half (the derivatives' bounds on [0, 0.62]).
  const int seriesError = 3 * (terms + 2) + uError / 2;

  // sin r = r·(series) >= 0.44·2^scale, cos r = series >= 0.7: relative to the result,
  // rError + seriesError/0.89 + 3 units (the last product) for the sine,
  // 0.8·rError + seriesError/0.7 for the cosine. Both below 2·(rError + seriesError) + 3.
  int resultScale = 0;
  if (!turn.useCosine) {
    sum = Multiply(mantissa, sum, n);
    resultScale = scale;
  }
  // In units of the result's last word, as the result lies below 1 (or is 1).
  Fixed error;
  error.words[0] = 2 * (rError + seriesError) + 3;
  const Fixed low = Subtract(sum, error, n);
  Fixed high = sum;
  AddTo(high, error, n);
  const double lowValue = Nearest(low, resultScale, n);
  const double highValue = Nearest(high, resultScale, n);
  value = Nearest(sum, resultScale, n);
  if (turn.negate) value = -value;
  return lowValue == highValue;
}

}  // namespace sine_cosine_parts

namespace {

using sine_cosine_parts::Function;

// 128, 384 and 1536 bits: the first almost always decides what the quick evaluation left
// open, the others are there to make sure.
constexpr int kCarefulWords[] = {4, 12, sine_cosine_parts::kMostCarefulWords};

double SineOrCosine(double x, Function function) {
  const double ax = std::fabs(x);
  if (!(ax <= sine_cosine_parts::kLargest)) return std::numeric_limits<double>::quiet_NaN();
  // sin x = x - x^3/6 + ... lies within 2^-54·|x| of x below 2^-26, nearer than half a
  // gap; cos x within 2^-55 of 1 below 2^-27, nearer than the halfway point below 1.
  if (function == Function::kSine && ax < 0x1p-26) return x;
  if (function == Function::kCosine && ax < 0x1p-27) return 1.0;
  const sine_cosine_parts::QuickResult quick = sine_cosine_parts::Quick(x, function);
  if (quick.sure) return quick.hi;
  double value = quick.hi;
  for (int words : kCarefulWords)
    if (sine_cosine_parts::CarefulSineCosine(x, function, words, value)) return value;
  // Not reached: the true value would have to lie within 2^-1500 of a halfway point; the
  // value nearest to what 1536 bits found is the best there is.
  return value;
}

}  // namespace

double Sine(double x) { return SineOrCosine(x, Function::kSine); }
double Cosine(double x) { return SineOrCosine(x, Function::kCosine); }
