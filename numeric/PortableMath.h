// The engine's own elementary functions. The C libraries of the supported platforms round
// log10f, atanf, sin, atan2 and exp differently in the last bits, and results that depend on
// those bits must be the same everywhere; these are built from correctly rounded IEEE operations
// only (+, -, *, /, exact scaling, sign-bit operations and comparisons), so every platform
// computes the same bits.
// They assume the default rounding mode (to nearest, ties to even), as the whole engine does.
#pragma once

namespace morvex {

// log10 x correctly rounded to float (checked for every float by the exhaustive sweep).
// log10(+-0) = -inf, log10(x < 0) = NaN, log10(+inf) = +inf; exact powers of ten give
// exact integers.
float log10Float(float x);

// atan x correctly rounded to float (checked for every float by the exhaustive sweep).
// atan(+-inf) = +-1.5707964f (pi/2 rounded to float), atan(+-0) = +-0.
float atanFloat(float x);

// sin x correctly rounded to double (to nearest, ties to even) for |x| <= 2^20 (about 1e6);
// beyond that, and for infinities and NaN, the result is NaN. A few nanoseconds on
// [2^-26, 1.625], which holds the engine's arguments (some tens for the few in ten thousand
// there whose result lies too near a midpoint for the fast path to decide); about a
// microsecond beyond it. numeric/DoubleLanes evaluates it on arrays with the same bits.
double sinDouble(double x);

// atan2(y, x) correctly rounded to double, in [-pi, pi]; zeros, infinities and NaN as the C
// function treats them (atan2(+-0, -0) = +-pi, atan2(+-0, +0) = +-0, ...). Tiny quotients give
// subnormal results, rounded like every other.
double atan2Double(double y, double x);

// exp x correctly rounded to double (to nearest, ties to even) wherever the result is a normal
// double: kExpSmallestArgument <= x <= kExpLargestArgument (about -708.40 to 709.78). Below,
// where the true value is subnormal or smaller, the result is +0 (flushed, not rounded to a
// subnormal); above, +inf. exp(+-0) = 1, exp(-inf) = +0, exp(+inf) = +inf, exp(NaN) = NaN.
// Some ten nanoseconds; about one argument in ten million lies too near a midpoint for the
// fast path and takes the accurate path, a few microseconds.
double expDouble(double x);

// The smallest double whose exp is at least 2^-1022 (-1022 ln 2 = -708.3964185322641062...
// lies just below it), and the largest whose exp rounds to a finite double, below the midpoint
// 2^1024 - 2^970 past the largest (ln(2^1024 - 2^970) = 709.7827128933839967... lies just above
// it), from a 600-bit evaluation (mpmath).
inline constexpr double kExpSmallestArgument = -0x1.6232bdd7abcd2p+9;
inline constexpr double kExpLargestArgument = 0x1.62e42fefa39efp+9;

}  // namespace morvex
