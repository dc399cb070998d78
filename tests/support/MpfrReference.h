// Correctly rounded references for the engine's double functions, from MPFR. Only builds with
// MPFR have them (the mingw-w64 cross builds have none; their tests skip what needs them).
#pragma once

#ifdef MORVEX_HAVE_MPFR

namespace morvex::testing {

// sin x and atan2(y, x) rounded to nearest double, subnormals included: MPFR rounds to 53 bits
// within double's exponent range, and mpfr_subnormalize rounds a subnormal result once more
// to its fewer bits (the way MPFR's manual emulates IEEE arithmetic). Thread-safe where MPFR
// keeps its exponent range per thread (mpfr_buildopt_tls_p).
double referenceSin(double x);
double referenceAtan2(double y, double x);

// |hi + lo - sin x| and |hi + lo - atan2(y, x)|, to 300 bits, rounded up to double.
double sinErrorOf(double x, double hi, double lo);
double atan2ErrorOf(double y, double x, double hi, double lo);

// How far sin x and atan2(y, x) lie from the nearest midpoint between two doubles, in units of
// the last place of the result: 0 at a midpoint, 1/2 on a double.
double sinMidpointDistance(double x);
double atan2MidpointDistance(double y, double x);

}  // namespace morvex::testing

#endif
