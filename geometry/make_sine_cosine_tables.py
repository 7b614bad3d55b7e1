#!/usr/bin/env python3
"""Writes sine_cosine_tables.inc: the constants of the geometry's sine and cosine, made
with Python's integers alone so that every digit can be checked by hand or by MPFR.

- 2/pi and pi/4 as fractions of 1792 bits in 32-bit words, most significant first
  (2/pi = 0.a0a1..., pi/4 = 0.b0b1...), each truncated;
- pi/2 as the double nearest it and the double nearest the rest, and as three pieces
  of 47 bits each (the first 47 bits, the next 47 of what is left, and so on), which an
  integer below 2^6 multiplies exactly;
- sin(i/128) and cos(i/128) for i = 0 ... 101, each as the double nearest the true value
  and the double nearest the rest."""
from fractions import Fraction

WORDS = 56
BITS = 32 * WORDS
GUARD = 64
P = BITS + 2 * GUARD  # working precision: values are integers scaled by 2^P


def arctan_of_inverse(n):
    """arctan(1/n) * 2^P, to within a few units."""
    total, term, k, n2 = 0, (1 << P) // n, 1, n * n
    while term:
        total += (term // k) if k % 4 == 1 else -(term // k)
        term //= n2
        k += 2
    return total


# Machin: pi/4 = 4 arctan(1/5) - arctan(1/239).
QUARTER_PI = 4 * arctan_of_inverse(5) - arctan_of_inverse(239)
TWO_OVER_PI = (1 << (2 * P)) // (2 * QUARTER_PI)  # (2/pi) * 2^P


def words(scaled):
    """The first BITS bits after the point of scaled / 2^P, as 32-bit words."""
    fraction = (scaled >> (P - BITS)) & ((1 << BITS) - 1)
    return [(fraction >> (32 * (WORDS - 1 - i))) & 0xFFFFFFFF for i in range(WORDS)]


def sin_cos(a):
    """sin a and cos a for a Fraction a in [0, 1], as integers scaled by 2^P."""
    one = 1 << P
    x = (a.numerator << P) // a.denominator
    s = c = 0
    term, k = one, 0  # x^k / k!
    while term:
        if k % 4 == 0:
            c += term
        elif k % 4 == 1:
            s += term
        elif k % 4 == 2:
            c -= term
        else:
            s -= term
        k += 1
        term = term * x // one // k
    return s, c


def double_double(scaled):
    value = Fraction(scaled, 1 << P)
    hi = float(value)  # Fraction to float rounds to nearest
    return hi, float(value - Fraction(hi))


def pieces(value, count, bits):
    """count doubles of at most `bits` significant bits each, value's leading bits."""
    out = []
    for _ in range(count):
        top = value.numerator.bit_length() - value.denominator.bit_length()
        unit = Fraction(2) ** (top + 1 - bits)  # the last kept bit (value's top bit or one below)
        piece = (value / unit).__floor__() * unit
        out.append(float(piece))
        assert Fraction(out[-1]) == piece
        value -= piece
    return out


def hex_words(ws):
    lines = []
    for i in range(0, len(ws), 6):
        lines.append("    " + ", ".join("0x%08X" % w for w in ws[i:i + 6]) + ",")
    return "\n".join(lines)


with open("sine_cosine_tables.inc", "w") as out:
    out.write("// Made by make_sine_cosine_tables.py; do not edit.\n")
    out.write("// 2/pi: the first %d bits after the point, most significant word first.\n" % BITS)
    out.write("constexpr std::uint32_t kTwoOverPiWords[%d] = {\n%s\n};\n" % (WORDS, hex_words(words(TWO_OVER_PI))))
    out.write("// pi/4: the first %d bits after the point, most significant word first.\n" % BITS)
    out.write("constexpr std::uint32_t kQuarterPiWords[%d] = {\n%s\n};\n" % (WORDS, hex_words(words(QUARTER_PI))))
    half_pi = Fraction(QUARTER_PI, 1 << (P - 1))
    hi, lo = double_double(QUARTER_PI * 2)
    out.write("// pi/2 as the nearest double and the nearest double to the rest.\n")
    out.write("constexpr double kHalfPiHi = %s, kHalfPiLo = %s;\n" % (hi.hex(), lo.hex()))
    out.write("// pi/2 in pieces of 47 bits, the first three.\n")
    out.write("constexpr double kHalfPiPieces[3] = {%s};\n" % ", ".join(v.hex() for v in pieces(half_pi, 3, 47)))
    out.write("// sin(i/128) and cos(i/128), each the nearest double and the nearest double to the rest.\n")
    out.write("constexpr SineCosineEntry kSineCosineTable[%d] = {\n" % 102)
    for i in range(102):
        s, c = sin_cos(Fraction(i, 128))
        sh, sl = double_double(s)
        ch, cl = double_double(c)
        out.write("    {%s, %s, %s, %s},\n" % tuple(v.hex() for v in (sh, sl, ch, cl)))
    out.write("};\n")
