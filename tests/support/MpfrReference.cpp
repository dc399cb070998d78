/*
 * Computes sin and atan2 references with MPFR from the arguments' exact values. evaluate runs
 * either function at the caller's precision. correctlyRounded narrows the exponent range to
 * double's and subnormalizes a 53-bit result. errorOf measures a double pair against a 300-bit
 * value, and midpointDistance places a 400-bit value between two neighbouring doubles.
 */
#include "support/MpfrReference.h"

#ifdef MORVEX_HAVE_MPFR

#include <mpfr.h>

namespace morvex::testing {
namespace {

// Double's exponent range while alive: MPFR's significands lie in [1/2, 1), so 2^-1074 is
// 0.5 * 2^-1073 and the largest double lies below 2^1024.
class DoubleExponentRange {
public:
    // Saves the current range so the destructor gives back what the caller had, also on an early
    // return.
    DoubleExponentRange() : min_(mpfr_get_emin()), max_(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~DoubleExponentRange() {
        mpfr_set_emin(min_);
        mpfr_set_emax(max_);
    }
    DoubleExponentRange(const DoubleExponentRange&) = delete;
    DoubleExponentRange& operator=(const DoubleExponentRange&) = delete;

private:
    mpfr_exp_t min_;
    mpfr_exp_t max_;
};

// f(y, x) at `precision` bits into `value` (initialised by the caller); x unused for sin.
enum class Function { Sin, Atan2 };
void evaluate(Function function, double y, double x, mpfr_t value, mpfr_rnd_t rounding, int& inexact) {
    mpfr_t a;
    mpfr_t b;
    mpfr_init2(a, 53);
    mpfr_init2(b, 53);
    mpfr_set_d(a, y, MPFR_RNDN);  // exact: doubles have 53 bits
    mpfr_set_d(b, x, MPFR_RNDN);
    // The ternary value records which way this rounding went; mpfr_subnormalize needs it to round
    // a subnormal result only once.
    inexact = function == Function::Sin ? mpfr_sin(value, a, rounding) : mpfr_atan2(value, a, b, rounding);
    mpfr_clear(a);
    mpfr_clear(b);
}

double correctlyRounded(Function function, double y, double x) {
    // The range must hold while evaluate runs, so results overflow or underflow as doubles do.
    const DoubleExponentRange range;
    mpfr_t value;
    mpfr_init2(value, 53);
    int inexact = 0;
    evaluate(function, y, x, value, MPFR_RNDN, inexact);
    mpfr_subnormalize(value, inexact, MPFR_RNDN);
    const double result = mpfr_get_d(value, MPFR_RNDN);  // exact: value has a double's bits
    mpfr_clear(value);
    return result;
}

double errorOf(Function function, double y, double x, double hi, double lo) {
    mpfr_t exact;
    mpfr_t sum;
    mpfr_init2(exact, 300);
    mpfr_init2(sum, 300);
    int inexact = 0;
    evaluate(function, y, x, exact, MPFR_RNDN, inexact);
    mpfr_set_d(sum, hi, MPFR_RNDN);
    mpfr_add_d(sum, sum, lo, MPFR_RNDN);
    mpfr_sub(sum, sum, exact, MPFR_RNDN);
    mpfr_abs(sum, sum, MPFR_RNDN);
    const double error = mpfr_get_d(sum, MPFR_RNDU);
    mpfr_clear(exact);
    mpfr_clear(sum);
    return error;
}

double midpointDistance(Function function, double y, double x) {
    mpfr_t value;
    mpfr_init2(value, 400);
    int inexact = 0;
    evaluate(function, y, x, value, MPFR_RNDN, inexact);
    // |value| scaled to [2^52, 2^53): its fraction is the position between two doubles.
    mpfr_abs(value, value, MPFR_RNDN);
    // Example: 0.75 has MPFR exponent 0, so it is scaled by 2^53 into [2^52, 2^53). A fraction of
    // 0.5 then gives distance 0, and a fraction of 0 gives 0.5.
    mpfr_mul_2si(value, value, 53 - mpfr_get_exp(value), MPFR_RNDN);
    mpfr_frac(value, value, MPFR_RNDN);
    mpfr_sub_d(value, value, 0.5, MPFR_RNDN);
    mpfr_abs(value, value, MPFR_RNDN);
    const double distance = mpfr_get_d(value, MPFR_RNDN);
    mpfr_clear(value);
    return distance;
}

}  // namespace

// sin takes its argument as y, with x fixed at 0.0, which evaluate does not read for sin.
double referenceSin(double x) { return correctlyRounded(Function::Sin, x, 0.0); }
double referenceAtan2(double y, double x) { return correctlyRounded(Function::Atan2, y, x); }
double sinErrorOf(double x, double hi, double lo) { return errorOf(Function::Sin, x, 0.0, hi, lo); }
double atan2ErrorOf(double y, double x, double hi, double lo) { return errorOf(Function::Atan2, y, x, hi, lo); }
double sinMidpointDistance(double x) { return midpointDistance(Function::Sin, x, 0.0); }
double atan2MidpointDistance(double y, double x) { return midpointDistance(Function::Atan2, y, x); }

}  // namespace morvex::testing

#endif
