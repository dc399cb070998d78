// Elementary functions from IEEE basic operations only. Where a double's precision is not
// enough, intermediate values are carried as unevaluated sums hi + lo (double-double), formed
// with Knuth's and Dekker's error-free transformations. log10Float rounds such a sum (relative
// error near 2^-60) once to float; atanFloat rounds a plain double sum (within 2^-51) and takes
// the double-double path for the one argument where that is not enough. The exhaustive sweeps
// of the tests find both correctly rounded for every float.
#include "numeric/PortableMath.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numeric/AtanTable.h"

namespace morvex {

namespace {

static_assert(std::numeric_limits<double>::is_iec559, "the functions need IEEE doubles");
static_assert(std::numeric_limits<float>::is_iec559, "the functions need IEEE floats");

// Knuth's TwoSum: s + e == a + b exactly, whatever the magnitudes.
inline DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bPart = s - a;
    const double e = (a - (s - bPart)) + (b - bPart);
    return {s, e};
}

// Dekker's Fast2Sum: s + e == a + b exactly, given |a| >= |b| (or a == 0).
inline DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split with the constant 2^27 + 1: a == hi + lo, each part with at most 26
// significant bits, so products of parts are exact.
inline DoubleDouble split(double a) {
    constexpr double kSplitter = 134217729.0;
    const double t = kSplitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// Dekker's TwoProduct: p + e == a * b exactly (no overflow or underflow within).
inline DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double e = (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

// a - b for double-doubles, normalised.
inline DoubleDouble subtract(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble head = twoSum(a.hi, -b.hi);
    return fastTwoSum(head.hi, head.lo + (a.lo - b.lo));
}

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

// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer,
// ties to even, in the default rounding mode.
inline double nearestInteger(double v) {
    constexpr double kRoundingShift = 0x1.8p+52;
    return (v + kRoundingShift) - kRoundingShift;
}

// c[0] + z (c[1] + z (c[2] + ...)), Horner's scheme from the highest coefficient down.
template <std::size_t N>
inline double horner(const std::array<double, N>& c, double z) {
    double sum = c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;) sum = c[k] + z * sum;
    return sum;
}

// 1/n!, the double nearest the exact rational: n! is an exact double for n <= 18.
constexpr double inverseFactorial(int n) {
    double factorial = 1.0;
    for (int i = 2; i <= n; ++i) factorial = factorial * i;
    return 1.0 / factorial;
}

// --- log10 ---

// log x = e ln 2 + log m, with ln 2 in two parts: the first has 42 significant bits, so e times
// it is exact for every exponent a float can have. Digits of ln 2 from a 300-bit evaluation
// (mpmath); the second part is the double nearest the remainder (the rest is below 2e-31).
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1;
constexpr double kLn2Lo = 0x1.ef35793c76730p-45;
// 1/ln 10 as the nearest double and the double nearest the remainder (same source).
constexpr double kInvLn10Hi = 0x1.bcb7b1526e50ep-2;
constexpr double kInvLn10Lo = 0x1.95355baaafad3p-57;
// sqrt(1/2) rounded to double: only the split point of the mantissa range; any nearby value
// would do, as the series converges on both sides.
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;

// log m = 2 atanh s = 2 (s + s^3/3 + s^5/5 + ...), s = (m - 1)/(m + 1): Taylor coefficients
// 1/(2k + 3) for k = 0..10, the doubles nearest the exact rationals. With |s| <= 0.1716
// (s^2 <= 0.0295) the first omitted term, 2s (s^2)^12/25, is below 2^-65 of 2s.
constexpr std::array<double, 11> kAtanhSeries = {
    1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,  1.0 / 11.0, 1.0 / 13.0,
    1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0,
};

// --- atan ---

// pi/2 and pi as the nearest double and the double nearest the remainder (same source).
constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DoubleDouble kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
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

// atan(q + qLo) for 0 <= q <= 1 and |qLo| at most an ulp of q, as a double-double with a
// relative error near 2^-62: atan q = atan c + atan((q - c)/(1 + c q)) with c = i/16 nearest
// to q. q - c is exact (Sterbenz), c q is formed exactly, and the quotient carries its
// remainder.
DoubleDouble atanReduced(double q, double qLo) {
    const double sixteenths = nearestInteger(q * 16.0);  // |q - c| <= 1/32 exactly
    const double c = sixteenths * 0.0625;
    const auto i = static_cast<int>(sixteenths);
    const DoubleDouble numerator = twoSum(q - c, qLo);
    const DoubleDouble cq = twoProduct(c, q);
    const double denominator = 1.0 + cq.hi;  // cq.hi <= 1: Fast2Sum gives the rounding error
    const double denominatorLo = ((1.0 - denominator) + cq.hi) + (cq.lo + c * qLo);
    const DoubleDouble t = divide(numerator.hi, denominator);
    const double tLo = t.lo + (numerator.lo - t.hi * denominatorLo) / denominator;
    return atanBeyondBreakpoint(kAtanBreakpoints[i], {t.hi, tLo});
}

// --- sin ---

// pi/2 in three parts for Cody and Waite's reduction: the first two have 33 significant bits,
// so k times them is exact for |k| < 2^20, the third is the double nearest the rest (the
// remainder below 1.1e-37). Digits from the same 300-bit evaluation.
constexpr double kHalfPiPart1 = 0x1.921fb54400000p+0;
constexpr double kHalfPiPart2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPiPart3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;  // 2/pi rounded: only picks the quadrant
// k stays below 2^20 for |x| <= 2^20 (the three-part reduction's limit).
constexpr double kLargestArgument = 0x1p+20;
// The fast path covers [0, 2]: above pi/4 it takes cos(pi/2 - x), where x - kHalfPiPart1 is
// exact (Sterbenz) and |pi/2 - x| <= pi/4.
constexpr double kFastPathLimit = 2.0;
// Below 2^-26, sin x = x - x^3/6 rounds to x.
constexpr double kTinyArgument = 0x1p-26;

// sin r = r + r z S(z), z = r^2: Taylor coefficients (-1)^(k+1)/(2k + 3)! for k = 0..7. With
// |r| <= 0.8 the first omitted term, r^19/19!, is below 2^-60 of r.
constexpr std::array<double, 8> kSineSeries = {
    -inverseFactorial(3),  inverseFactorial(5),  -inverseFactorial(7),  inverseFactorial(9),
    -inverseFactorial(11), inverseFactorial(13), -inverseFactorial(15), inverseFactorial(17),
};
// cos r = 1 - z/2 + z^2 C(z): Taylor coefficients (-1)^k/(2k + 4)! for k = 0..6. With
// |r| <= 0.8 the first omitted term, r^18/18!, is below 2^-61.
constexpr std::array<double, 7> kCosineSeries = {
    inverseFactorial(4),  -inverseFactorial(6),  inverseFactorial(8), -inverseFactorial(10),
    inverseFactorial(12), -inverseFactorial(14), inverseFactorial(16),
};

// sin(r + rLo) for |r| <= 0.8 and |rLo| at most an ulp of r: the series plus rLo cos r, with
// cos r taken as 1 - z/2 (rLo is ulp-sized). The roundings of z, r z and the series add up to
// about a quarter ulp beside the final addition's half: measured 0.75 ulp at worst.
inline double sinKernel(double r, double rLo) {
    const double z = r * r;
    return r + (((r * z) * horner(kSineSeries, z)) + rLo * (1.0 - 0.5 * z));
}

// cos(r + rLo) for |r| <= 0.8 and |rLo| at most an ulp of r. 1 - z/2 is formed with its exact
// rounding errors (of r^2 and of the subtraction), so little more than the final addition's
// half ulp remains: measured 0.60 ulp at worst.
inline double cosKernel(double r, double rLo) {
    const DoubleDouble z = twoProduct(r, r);
    const double halfZ = 0.5 * z.hi;
    const double w = 1.0 - halfZ;
    const double wError = ((1.0 - w) - halfZ) - 0.5 * z.lo;  // (1 - w) - halfZ is exact
    return w + (wError + ((z.hi * z.hi) * horner(kCosineSeries, z.hi) - r * rLo));
}

}  // namespace

float log10Float(float x) {
    if (x != x) return x + x;  // NaN in, NaN out (quietened)
    if (x < 0.0f) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f) return -std::numeric_limits<float>::infinity();
    if (x == std::numeric_limits<float>::infinity()) return x;

    // x = m 2^e with sqrt(1/2) <= m < sqrt(2); frexp and the doubling are exact.
    int e = 0;
    double m = std::frexp(static_cast<double>(x), &e);
    if (m < kSqrtHalf) {
        m = m + m;
        e = e - 1;
    }
    // m has at most 24 significant bits, so m - 1 and m + 1 are exact; s carries its remainder.
    const double f = m - 1.0;
    const double d = m + 1.0;
    const double s = f / d;
    const DoubleDouble sd = twoProduct(s, d);
    const double sLo = ((f - sd.hi) - sd.lo) / d;
    const double z = s * s;
    const double twoS = s + s;

    // ln x = e ln2 + 2 s + 2 sLo + 2 s z P(z), the leading sum formed exactly.
    const double exponent = static_cast<double>(e);
    const DoubleDouble head = twoSum(exponent * kLn2Hi, twoS);
    const double tail =
        head.lo + ((exponent * kLn2Lo + (sLo + sLo)) + (twoS * z) * horner(kAtanhSeries, z));
    const DoubleDouble lnX = fastTwoSum(head.hi, tail);

    // log10 x = ln x / ln 10, the leading product formed exactly.
    const DoubleDouble product = twoProduct(lnX.hi, kInvLn10Hi);
    const double productLo = product.lo + (lnX.hi * kInvLn10Lo + lnX.lo * kInvLn10Hi);
    return roundToFloat(fastTwoSum(product.hi, productLo));
}

float atanFloat(float x) {
    if (x != x) return x + x;
    if (x == 0.0f) return x;  // keeps the sign of zero
    // fabs and copysign only clear and copy the sign bit: exact, like negation.
    const double magnitude = std::fabs(static_cast<double>(x));
    if (magnitude == std::numeric_limits<double>::infinity()) {
        return std::copysign(static_cast<float>(kHalfPi.hi), x);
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
    // The engine's arguments lie in [0, pi/2]: one comparison chain and no reduction.
    if (x >= 0.0 && x <= kFastPathLimit) {
        if (x <= kQuarterPi) return x < kTinyArgument ? x : sinKernel(x, 0.0);
        const DoubleDouble r = twoSum(kHalfPiPart1 - x, kHalfPiPart2);
        return cosKernel(r.hi, r.lo + kHalfPiPart3);
    }
    // NaN, infinities and arguments beyond the reduction's range fail this test.
    if (!(x >= -kLargestArgument && x <= kLargestArgument)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x < 0.0 && x > -kTinyArgument) return x;

    // Cody and Waite's reduction: x = k pi/2 + r, |r| <= pi/4 (a hair more where the rounded
    // k x 2/pi picks the neighbouring quadrant). x - k part1 is exact (Sterbenz) and k part2 is
    // exact, so r is exact to about 2^-100 before the third part.
    const double k = nearestInteger(x * kTwoOverPi);
    // k part3 reaches 1e-15, far more than an ulp of a small r: the sum is renormalised so the
    // kernels see a low part below half an ulp.
    const DoubleDouble head = twoSum(x - k * kHalfPiPart1, -(k * kHalfPiPart2));
    const DoubleDouble r = fastTwoSum(head.hi, head.lo - k * kHalfPiPart3);
    switch (static_cast<int>(k) & 3) {  // the quadrant, k mod 4 in two's complement
        case 0: return sinKernel(r.hi, r.lo);
        case 1: return cosKernel(r.hi, r.lo);
        case 2: return -sinKernel(r.hi, r.lo);
        default: return -cosKernel(r.hi, r.lo);
    }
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
        angle = xNegative ? kPi.hi : 0.0;  // atan2(+-0, -0) = +-pi, atan2(+-0, +0) = +-0
    } else if (ay == kInfinity) {
        angle = ax == kInfinity ? (xNegative ? kThreeQuarterPi : kQuarterPi) : kHalfPi.hi;
    } else if (ax == kInfinity) {
        angle = xNegative ? kPi.hi : 0.0;
    } else if (ax == 0.0) {
        angle = kHalfPi.hi;
    } else {
        // Reduce to a quotient q <= 1: atan2 = atan q, or pi/2 - atan q when |y| > |x|.
        const bool steep = ay > ax;
        const double numerator = steep ? ax : ay;
        const double denominator = steep ? ay : ax;
        const double q = numerator / denominator;
        DoubleDouble reduced{q, 0.0};
        // Below 2^-30, atan q = q - q^3/3 is q to within 2^-61 of q: the rounded quotient will do.
        if (q >= 0x1p-30) {
            // Scaled to a denominator in [1/2, 1) (exact: the numerator stays above 2^-31), so
            // the remainder numerator - q denominator neither overflows nor underflows.
            int exponent = 0;
            const double scaledDenominator = std::frexp(denominator, &exponent);
            const double scaledNumerator = std::ldexp(numerator, -exponent);
            const DoubleDouble qd = twoProduct(q, scaledDenominator);
            const double qLo = ((scaledNumerator - qd.hi) - qd.lo) / scaledDenominator;
            reduced = atanReduced(q, qLo);
        }
        if (steep) reduced = subtract(kHalfPi, reduced);
        if (xNegative) reduced = subtract(kPi, reduced);
        angle = reduced.hi + reduced.lo;
    }
    return yNegative ? -angle : angle;
}

}  // namespace morvex
