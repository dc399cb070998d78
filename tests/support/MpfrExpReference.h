// MPFR references for expDouble and its paths, beside those of support/MpfrReference for sin
// and atan2. Only builds with MPFR have them (the mingw-w64 cross builds have none; their
// tests skip what needs them). Thread-safe where MPFR keeps its exponent range per thread
// (mpfr_buildopt_tls_p).
#pragma once

#ifdef MORVEX_HAVE_MPFR

#include <mpfr.h>

namespace morvex::testing {

// exp x rounded to nearest double, subnormals included (the way MPFR's manual emulates IEEE
// arithmetic: 53 bits within double's exponent range, then mpfr_subnormalize), +inf beyond
// the largest double.
inline double referenceExp(double x) {
    const mpfr_exp_t previousMin = mpfr_get_emin();
    const mpfr_exp_t previousMax = mpfr_get_emax();
    // MPFR's significands lie in [1/2, 1): 2^-1074 is 0.5 * 2^-1073, the largest double below 2^1024.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t value;
    mpfr_init2(value, 53);
    mpfr_set_d(value, x, MPFR_RNDN);  // exact: doubles have 53 bits
    const int inexact = mpfr_exp(value, value, MPFR_RNDN);
    mpfr_subnormalize(value, inexact, MPFR_RNDN);
    const double result = mpfr_get_d(value, MPFR_RNDN);  // exact: value has a double's bits
    mpfr_clear(value);
    mpfr_set_emin(previousMin);
    mpfr_set_emax(previousMax);
    return result;
}

// Whether exp x, exactly, lies below 2^-1022, the smallest normal double.
inline bool expIsBelowSmallestNormal(double x) {
    mpfr_t value;
    mpfr_init2(value, 300);
    mpfr_set_d(value, x, MPFR_RNDN);
    mpfr_exp(value, value, MPFR_RNDN);  // 300 bits: the comparison below is far from close
    const bool below = mpfr_cmp_d(value, 0x1p-1022) < 0;
    mpfr_clear(value);
    return below;
}

// |2^exponent (hi + lo) - exp x| / exp x, to 300 bits, rounded up to double.
inline double expRelativeErrorOf(double x, double hi, double lo, int exponent) {
    mpfr_t exact;
    mpfr_t sum;
    mpfr_init2(exact, 300);
    mpfr_init2(sum, 300);
    mpfr_set_d(exact, x, MPFR_RNDN);
    mpfr_exp(exact, exact, MPFR_RNDN);
    mpfr_set_d(sum, hi, MPFR_RNDN);
    mpfr_add_d(sum, sum, lo, MPFR_RNDN);  // exact at 300 bits
    mpfr_mul_2si(sum, sum, exponent, MPFR_RNDN);
    mpfr_sub(sum, sum, exact, MPFR_RNDN);
    mpfr_div(sum, sum, exact, MPFR_RNDN);
    mpfr_abs(sum, sum, MPFR_RNDN);
    const double error = mpfr_get_d(sum, MPFR_RNDU);
    mpfr_clear(exact);
    mpfr_clear(sum);
    return error;
}

// How far exp x lies from the nearest midpoint between two doubles, in units of the last place
// of the result: 0 at a midpoint, 1/2 on a double (for results that are normal doubles).
inline double expMidpointDistance(double x) {
    mpfr_t value;
    mpfr_init2(value, 400);
    mpfr_set_d(value, x, MPFR_RNDN);
    mpfr_exp(value, value, MPFR_RNDN);
    // value scaled to [2^52, 2^53): its fraction is the position between two doubles.
    mpfr_mul_2si(value, value, 53 - mpfr_get_exp(value), MPFR_RNDN);
    mpfr_frac(value, value, MPFR_RNDN);
    mpfr_sub_d(value, value, 0.5, MPFR_RNDN);
    mpfr_abs(value, value, MPFR_RNDN);
    const double distance = mpfr_get_d(value, MPFR_RNDN);
    mpfr_clear(value);
    return distance;
}

}  // namespace morvex::testing

#endif
