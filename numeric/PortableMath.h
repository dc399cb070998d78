// The engine's own elementary functions. The C libraries of the supported platforms round
// log10f, atanf, sin and atan2 differently in the last bits, and results that depend on those
// bits must be the same everywhere; these are built from correctly rounded IEEE operations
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

// e^x for the time analysis's decay factors: k = nearest(x / ln 2), r = x - k ln 2 with a
// two-part ln 2, a degree-13 Taylor polynomial of e^r, scaled by 2^k; within about an ulp.
// Below -708 (a subnormal or smaller result) it gives +0; above 709.78 +inf.
double expDouble(double x);

}  // namespace morvex
