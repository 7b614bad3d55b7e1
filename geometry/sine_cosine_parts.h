// The two evaluations behind Sine and Cosine, open to the tests that hold each to its
// error bound; the program calls only Sine and Cosine.
#pragma once

#include <cstdint>

namespace sine_cosine_parts {

enum class Function { kSine, kCosine };

// sin(i/128) and cos(i/128), each as the nearest double and the nearest double to the rest.
struct SineCosineEntry {
  double sineHi, sineLo, cosineHi, cosineLo;
};

#include "geometry/sine_cosine_tables.inc"

// The quick evaluation: the sine or cosine of x as hi + lo, within kQuickError·|hi| of
// the true value, for 2^-27 <= |x| <= 1e6. `sure` says that every value that near rounds
// to hi, the correctly rounded answer then. `valid` is false when the argument lies so
// close to a multiple of pi/2 that the reduction cannot promise that bound (no double in
// range does); the careful evaluation then answers.
struct QuickResult {
  double hi, lo;
  bool valid, sure;
};
constexpr double kQuickError = 0x1p-64;
QuickResult QuickSineCosine(double x, Function function);

// The careful evaluation in integer arithmetic with `words` 32-bit words after the point
// (2 <= words <= kMostCarefulWords), for 2^-27 <= |x| <= 1e6: true, with the correctly
// rounded value in `value`, when its error bound decides the rounding; false when more
// words are needed.
constexpr int kMostCarefulWords = 48;
bool CarefulSineCosine(double x, Function function, int words, double& value);

}  // namespace sine_cosine_parts
