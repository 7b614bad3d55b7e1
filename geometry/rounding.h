// The two helpers every place and size goes through: the smaller of two reals, and the
// rounding of a real to a whole pixel.
#pragma once

// The smaller of a and b; b when they are equal.
double MinReal(double a, double b);

// The nearest integer, a half going to the even neighbour. |value| must be below 2^31.
int RoundHalfEven(double value);
