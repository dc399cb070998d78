// The accurate paths of sinDouble, atan2Double and expDouble: what decides a result when the
// rounding tests of the double-double paths cannot (numeric/DoubleKernels). They compute in 256-bit
// fixed point (integer arithmetic, exact on every platform) to within 2^-233 absolute, so they
// round correctly every result that lies farther than 2^-172 (relative) from a midpoint between two
// doubles. They take microseconds; the atan2 fast path sends them a few arguments in a hundred
// thousand, the sine's refined path and the exp fast path about one in ten million.
#pragma once

namespace morvex {

// sin x correctly rounded, for 2^-26 <= x <= 2^20. `decided`, if given, tells whether the
// result lay far enough from a midpoint for the bound (it has for every argument tried).
double sinAccurate(double x, bool* decided = nullptr);

// atan2 of |y| and |x| as in atan2FastPath (0 < numerator <= denominator, both finite), the
// angle in [0, pi] correctly rounded. Without `steep` and `xNegative` the quotient must be at
// least 2^-55 (the result is then at least that, and 2^-233 absolute is fine enough).
double atan2Accurate(double numerator, double denominator, bool steep, bool xNegative, bool* decided = nullptr);

// exp x correctly rounded, for x = 0 or 2^-200 <= |x|, whose exp x is a normal double
// (-708.39 <= x <= 709.78, see expDouble).
double expAccurate(double x, bool* decided = nullptr);

}  // namespace morvex
