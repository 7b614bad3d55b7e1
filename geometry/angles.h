// The angles the snowflake is built from, as the 64-bit reals every build uses.
#pragma once

// The 64-bit real nearest pi/3: the turn of a Koch step, and the triangle's corner.
inline constexpr double kThirdOfPi = 1.0471975511965976;

// Degrees become radians by this factor, so 120 degrees is 2.0943951023931953.
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
