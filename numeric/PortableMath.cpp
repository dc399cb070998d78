// Elementary functions from IEEE basic operations only. Where a double's precision is not
// enough, intermediate values are carried as unevaluated sums hi + lo (double-double), formed
// with Knuth's and Dekker's error-free transformations. log10Float rounds such a sum (relative
// error near 2^-60) once to float; atanFloat rounds a plain double sum (within 2^-51) and takes
// the double-double path for the one argument where that is not enough. The exhaustive sweeps
// of the tests find both correctly rounded for every float. sinDouble, atan2Double and expDouble
// take a double-double fast path with an error bound (numeric/DoubleKernels) and, where it cannot
// decide the rounding, the fixed-point accurate path (numeric/AccurateMath); the sine tries a
// refined double-double path between the two.
#include "numeric/PortableMath.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numeric/AccurateMath.h"
#include "numeric/AtanTable.h"
#include "numeric/DoubleKernels.h"
#include "numeric/LogSeries.h"

namespace morvex {

namespace {

static_assert(std::numeric_limits<double>::is_iec559, "the functions need IEEE doubles");
static_assert(std::numeric_limits<float>::is_iec559, "the functions need IEEE floats");

// The float nearest to v.hi + v.lo, for a normalised v. Rounding v.hi alone gives it unless
// v.hi is exactly halfway between two floats (a double then, with 25 significant bits): there
// the sign of v.lo decides, where the conversion would have taken the even neighbour.
inline float roundToFloat(DoubleDouble v) {
    const float nearest = static_cast<float>(v.hi);
    const double offset = v.hi - static_cast<double>(nearest);  // exact: |offset| <= half a float ulp
    if (offset == 0.0 || v.lo == 0.0) return nearest;
    // If v.hi is a midpoint, the float on its other side is v.hi + offset, exactly.
    const double beyond = v.hi + offset;
    const float other = static_cast<float>(beyond);
    if (static_cast<double>(other) != beyond) return nearest;  // no float there: no midpoint
    return (v.lo > 0.0) == (offset > 0.0) ? other : nearest;
}

// --- log10 ---

// P(z) of log m = 2 s + 2 s z P(z) (numeric/LogSeries.h), in Estrin's scheme: its chain of
// dependent operations is half as long as Horner's. The term 2 s z P(z) is below 2^-6 of 2 s,
// so the order of P's roundings moves the sum by some 2^-60 at most, within the error the
// exhaustive sweep finds every result correctly rounded with.
inline double atanhSeries(double z) {
    const std::array<double, 11>& c = kLogAtanhSeries;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const double low = (c[0] + z * c[1]) + z2 * (c[2] + z * c[3]);
    const double middle = (c[4] + z * c[5]) + z2 * (c[6] + z * c[7]);
    const double high = (c[8] + z * c[9]) + z2 * c[10];
    return (low + z4 * middle) + z8 * high;
}

// --- atan ---


// pi/4 and 3 pi/4 rounded to double, for the infinite arguments of atan2.
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;



// numerator / denominator as quotient plus remainder term, for exact doubles: the remainder
// numerator - t denominator is exact (Dekker); the reciprocal for scaling it is independent
// of the quotient, so the two divisions overlap.
inline DoubleDouble divide(double numerator, double denominator) {
    const double t = numerator / denominator;
    const double reciprocal = 1.0 / denominator;
    const DoubleDouble td = twoProduct(t, denominator);
    return {t, ((numerator - td.hi) - td.lo) * reciprocal};
}

// The first four terms of P(z), for atanFloat's plain double sum: with |t| <= 1/32 the first
// omitted term, t^11/11, is below 2^-53 of t.
inline double shortAtanSeries(double z) {
    return (kAtanSeries[0] + z * kAtanSeries[1]) + (z * z) * (kAtanSeries[2] + z * kAtanSeries[3]);
}


// P(z) of atan t = t + t z P(z), in Estrin's scheme: its terms are below 2^-10 of t, so the
// order of their roundings is immaterial, and the shorter chain is faster than Horner's.
inline double atanSeries(double z) {
    const double z2 = z * z;
    return ((kAtanSeries[0] + z * kAtanSeries[1]) + z2 * (kAtanSeries[2] + z * kAtanSeries[3])) +
           (z2 * z2) * kAtanSeries[4];
}

// base + atan(t.hi + t.lo) for |t.hi| <= 1/32 (a hair more at a rounded breakpoint) and t.lo
// ulp-sized, as a double-double. atan(t + tLo) = atan t + tLo/(1 + t^2), and the t^2 tLo part
// is below 2^-10 ulp of t.
inline DoubleDouble atanBeyondBreakpoint(const DoubleDouble& base, DoubleDouble t) {
    const double z = t.hi * t.hi;
    const DoubleDouble head = twoSum(base.hi, t.hi);
    const double tail = head.lo + ((base.lo + t.lo) + (t.hi * z) * atanSeries(z));
    return fastTwoSum(head.hi, tail);
}

// --- sin and atan2 ---

// sin is computed for |x| <= 2^20 (about 1e6); beyond, it is NaN.
constexpr double kLargestSineArgument = 0x1p+20;
// Below this quotient, pi/2 or pi plus or less atan q rounds as pi/2 or pi.
constexpr double kNegligibleQuotient = 0x1p-300;

// --- exp ---

// Below 2^-53, exp x = 1 + x + x^2/2 + ... rounds as 1 + x: for 0 <= x < 2^-53 both lie below
// 1 + 2^-53, the midpoint above 1 (x^2/2 < 2^-106 and x <= 2^-53 - 2^-106); for -2^-54 <= x < 0
// both lie on 1's side of 1 - 2^-54, the midpoint below it (1 + x reaches it at x = -2^-54 and
// its tie goes to the even 1); for -2^-53 < x < -2^-54 both lie below that midpoint, exp x by
// at least 2^-106 - x^2/2 (the doubles there are multiples of 2^-106). The shortcut is quicker
// than the fast path, which would leave the arguments next to 2^-53 and -2^-54 to the accurate
// path.
constexpr double kExpTinyArgument = 0x1p-53;

// y 2^exponent, exact where the product is a normal double (exponent in [-1023, 1024]): one
// product by a power of two built from its bits, or two at either end of the range.
inline double scaleByPowerOfTwo(double y, int exponent) {
    if (exponent >= -1022 && exponent <= 1023) {
        return y * std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
    }
    const int first = exponent / 2;
    return (y * std::bit_cast<double>(static_cast<std::uint64_t>(first + 1023) << 52)) *
           std::bit_cast<double>(static_cast<std::uint64_t>(exponent - first + 1023) << 52);
}

// atan(numerator/denominator) correctly rounded for a quotient Q below 2^-54, given its
// correctly rounded quotient q. atan Q lies below Q by less than Q^3/3, under 2^-109 of Q, while
// a normal Q lies at least 2^-108 of itself from every midpoint between doubles: Q - m =
// (a - m b)/b for the 53-bit mantissas a, b and a 54-bit m, whose numerator is a non-zero multiple
// of 2^-107 (a quotient of such mantissas is never a 54-bit number). So atan Q rounds as Q, and q
// is the answer. Among subnormals Q can be a midpoint itself: q then took the even neighbour,
// while atan Q, just below, rounds down.
double smallQuotientAngle(double numerator, double denominator, double q) {
    if (q >= std::numeric_limits<double>::min()) return q;
    int numeratorExponent = 0;
    int denominatorExponent = 0;
    const auto mn = static_cast<std::uint64_t>(std::ldexp(std::frexp(numerator, &numeratorExponent), 53));
    const auto md = static_cast<std::uint64_t>(std::ldexp(std::frexp(denominator, &denominatorExponent), 53));
    // Q 2^1075 = mn 2^s / md: a midpoint when that is an odd integer, i.e. when the odd part of
    // md divides mn and the powers of two cancel.
    const int s = numeratorExponent - denominatorExponent + 1075;
    const int denominatorTwos = std::countr_zero(md);
    const std::uint64_t denominatorOdd = md >> denominatorTwos;
    if (mn % denominatorOdd != 0) return q;
    const std::uint64_t quotient = mn / denominatorOdd;
    const int quotientTwos = std::countr_zero(quotient);
    if (quotientTwos + s - denominatorTwos != 0) return q;
    const std::uint64_t odd = quotient >> quotientTwos;  // Q = odd 2^-1075, below 2^-1022
    return std::ldexp(static_cast<double>((odd - 1) / 2), -1074);
}

}  // namespace

float log10Float(float x) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    // Every positive finite float passes this one unsigned comparison; zeros, negatives,
    // infinities and NaN fail it.
    if (bits - 1u >= 0x7f7fffffu) {
        if (x != x) return x + x;  // NaN in, NaN out (quietened)
        if (x < 0.0f) return std::numeric_limits<float>::quiet_NaN();
        if (x == 0.0f) return -std::numeric_limits<float>::infinity();
        return x;  // +inf
    }

    // x = m 2^e with sqrt(1/2) <= m < sqrt(2), read off the bits (numeric/LogSeries.h): a
    // subnormal is first scaled by 2^23 (exact) to a normal float.
    int e = 0;
    if (bits < 0x00800000u) {
        bits = std::bit_cast<std::uint32_t>(x * 0x1p+23f);
        e = -23;
    }
    const std::int32_t exponentField = std::bit_cast<std::int32_t>(bits - kLogSqrtHalfBits) >> 23;
    e = e + exponentField;
    const double m =
        static_cast<double>(std::bit_cast<float>(bits - (static_cast<std::uint32_t>(exponentField) << 23)));
    // m has at most 24 significant bits, so m - 1 and m + 1 are exact (d has at most 25, so
    // twoProductShort forms s d exactly); sLo carries the quotient's remainder. It is some 2^-53
    // of s, so scaling it by the reciprocal, whose division runs beside the quotient's, rather
    // than dividing once more, moves it by 2^-105 of s at most.
    const double f = m - 1.0;
    const double d = m + 1.0;
    const double s = f / d;
    const double reciprocal = 1.0 / d;
    const DoubleDouble sd = twoProductShort(d, s);
    const double sLo = ((f - sd.hi) - sd.lo) * reciprocal;
    const double z = s * s;
    const double twoS = s + s;

    // ln x = e ln2 + 2 s + 2 sLo + 2 s z P(z), the leading sum formed exactly: |2 s| <= 0.35 is
    // below |e ln2| unless e is 0, so Fast2Sum serves.
    const double exponent = static_cast<double>(e);
    const DoubleDouble head = fastTwoSum(exponent * kLogLn2Hi, twoS);
    const double tail =
        head.lo + ((exponent * kLogLn2Lo + (sLo + sLo)) + (twoS * z) * atanhSeries(z));
    const DoubleDouble lnX = fastTwoSum(head.hi, tail);

    // log10 x = ln x / ln 10, the leading product formed exactly.
    const DoubleDouble product = twoProduct(lnX.hi, kLogInvLn10Hi);
    const double productLo = product.lo + (lnX.hi * kLogInvLn10Lo + lnX.lo * kLogInvLn10Hi);
    return roundToFloat(fastTwoSum(product.hi, productLo));
}

float atanFloat(float x) {
    if (x != x) return x + x;
    if (x == 0.0f) return x;  // keeps the sign of zero
    // fabs and copysign only clear and copy the sign bit: exact, like negation.
    const double magnitude = std::fabs(static_cast<double>(x));
    if (magnitude == std::numeric_limits<double>::infinity()) {
        return std::copysign(static_cast<float>(kHalfPiDoubleDouble.hi), x);
    }

    // Table reduction to |t| <= 1/32, with c = s/16 and numerator and denominator scaled by 16.
    // x has 24 significant bits and s five, so every numerator and denominator below is an
    // exact double: only the quotient t rounds.
    const DoubleDouble* base = nullptr;
    double numerator = 0.0;
    double denominator = 0.0;
    if (magnitude <= 1.0) {
        // atan x = atan c + atan((x - c)/(1 + c x)), c the sixteenth nearest x (16x - s exact by
        // Sterbenz's lemma).
        const double sixteenths = nearestInteger(magnitude * 16.0);
        base = &kAtanBreakpoints[static_cast<int>(sixteenths)];
        numerator = magnitude * 16.0 - sixteenths;
        denominator = 16.0 + sixteenths * magnitude;
    } else {
        // atan x = pi/2 - atan(1/x) = (pi/2 - atan c) + atan((c x - 1)/(x + c)), c the sixteenth
        // nearest 1/x (s x - 16 exact by Sterbenz's lemma). The float quotient 16/x only picks
        // c (its division is the quicker): where it rounds across a boundary, |t| exceeds 1/32
        // by a relative 2^-23 at most, which the series absorbs.
        const double sixteenths = nearestInteger(static_cast<double>(16.0f / std::fabs(x)));
        base = &kAtanBreakpoints[kAtanComplements + static_cast<int>(sixteenths)];
        numerator = sixteenths * magnitude - 16.0;
        denominator = magnitude * 16.0 + sixteenths;
    }

    // In plain double, the quotient's rounding, two more and the short series leave the sum
    // within 2^-51 of atan x (|t| is at most about the result), so rounding it once more to
    // float is correct unless atan x lies that close to a midpoint between two floats. The
    // exhaustive sweep over all floats found one such argument (and its negative): it takes
    // the double-double path, with the quotient's remainder, which rounds it correctly.
    if (magnitude == kHardestAtanArgument) {
        return std::copysign(roundToFloat(atanBeyondBreakpoint(*base, divide(numerator, denominator))), x);
    }
    // The sum is formed as (base + t) + rest, so the series runs beside the first addition.
    const double t = numerator / denominator;
    const double z = t * t;
    const double sum = (base->hi + t) + (base->lo + (t * z) * shortAtanSeries(z));
    return std::copysign(static_cast<float>(sum), x);
}

double sinDouble(double x) {
    const double magnitude = std::fabs(x);
    // NaN, infinities and arguments beyond the accurate path's reduction fail this test.
    if (!(magnitude <= kLargestSineArgument)) return std::numeric_limits<double>::quiet_NaN();
    if (magnitude < kSinTinyArgument) return x;
    // Beyond the fast path (no argument of the engine's) the accurate path computes directly;
    // within it, the refined path decides nearly everything the fast path leaves.
    double result = 0.0;
    if (!(magnitude <= kSinFastPathLimit && (roundsToOneDouble(sinFastPath(magnitude), result) ||
                                             roundsToOneDouble(sinRefinedPath(magnitude), result)))) {
        result = sinAccurate(magnitude);
    }
    return x < 0.0 ? -result : result;  // odd to the bit
}

double atan2Double(double y, double x) {
    if (x != x || y != y) return x + y;
    const bool yNegative = std::signbit(y);
    const bool xNegative = std::signbit(x);
    const double ay = yNegative ? -y : y;
    const double ax = xNegative ? -x : x;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();

    // The angle for |y|, in [0, pi]; the sign of y is applied last.
    double angle = 0.0;
    if (ay == 0.0) {
        angle = xNegative ? kPiDoubleDouble.hi : 0.0;  // atan2(+-0, -0) = +-pi, atan2(+-0, +0) = +-0
    } else if (ay == kInfinity) {
        angle = ax == kInfinity ? (xNegative ? kThreeQuarterPi : kQuarterPi) : kHalfPiDoubleDouble.hi;
    } else if (ax == kInfinity) {
        angle = xNegative ? kPiDoubleDouble.hi : 0.0;
    } else if (ax == 0.0) {
        angle = kHalfPiDoubleDouble.hi;
    } else {
        // The smaller magnitude over the larger: atan2 is atan q, pi/2 - atan q (steep),
        // pi - atan q or pi/2 + atan q.
        const bool steep = ay > ax;
        const double numerator = steep ? ax : ay;
        const double denominator = steep ? ay : ax;
        const double q = numerator / denominator;  // the correctly rounded quotient
        const bool plain = !steep && !xNegative;
        if (plain && q < kAtanSmallestQuotient) {
            angle = smallQuotientAngle(numerator, denominator, q);
        } else if (q < kNegligibleQuotient) {
            // pi/2 or pi less or plus a quotient below 2^-300: the low parts of pi/2 and pi
            // (0.55 and 0.55 of a half ulp) keep the sum on the side of their rounded values.
            angle = steep ? kHalfPiDoubleDouble.hi : kPiDoubleDouble.hi;
        } else {
            // Outside the fast path's range of denominators both are scaled by one power of two,
            // which brings the denominator to [1/2, 1) and leaves the numerator (above 2^-301)
            // normal: every step of the fast path computes the same bits as unscaled.
            double scaledNumerator = numerator;
            double scaledDenominator = denominator;
            if (!(denominator >= kAtanSmallestDenominator && denominator <= kAtanLargestDenominator)) {
                int exponent = 0;
                scaledDenominator = std::frexp(denominator, &exponent);
                scaledNumerator = std::ldexp(numerator, -exponent);
            }
            if (!roundsToOneDouble(atan2FastPath(scaledNumerator, scaledDenominator, steep, xNegative), angle)) {
                angle = atan2Accurate(scaledNumerator, scaledDenominator, steep, xNegative);
            }
        }
    }
    return yNegative ? -angle : angle;
}

double expDouble(double x) {
    if (!(x >= kExpSmallestArgument)) return x != x ? x + x : 0.0;  // NaN, -inf, the flush
    if (x > kExpLargestArgument) return std::numeric_limits<double>::infinity();
    if (std::fabs(x) < kExpTinyArgument) return 1.0 + x;  // exp(+-0) = 1 exactly
    const ScaledSum scaled = expFastPath(x);
    double mantissa = 0.0;
    if (!roundsToOneDouble(scaled.mantissa, mantissa)) return expAccurate(x);
    return scaleByPowerOfTwo(mantissa, scaled.exponent);
}

}  // namespace morvex
