// The decimal text of a real, the same in every build and every locale.
#pragma once

#include <string>

// Appends `value` with ten decimals, rounded from its exact binary value to the nearest
// multiple of 1e-10 (an exact tie to the even last digit), then stripped of trailing zeros
// in the decimals and of the point when no decimal is left: 0.5, 140, 22.330817628,
// 0.0004882812 for 2^-11. A "-" stands before a negative value, also one that rounds to
// zero ("-0" for -1e-11), never before a zero. Every finite double is written in full
// (1.7976931348623157e308 as its 309 digits); a NaN is "NaN", the infinities "+Infinity"
// and "-Infinity". The point is "." whatever the locale.
void AppendDecimal(std::u16string& out, double value);
