// Corner and circle influence factors. Every operation below is evaluated in the written
// order and precision: the last printed digit of a stress depends on it, so nothing here is
// factored or reassociated.
#include "stress/InfluenceKernels.h"

#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

#include "numeric/PortableMath.h"

namespace morvex {

namespace {

// Every result here is defined by IEEE arithmetic: correctly rounded operations and square
// roots, and infinities that propagate instead of trapping.
static_assert(std::numeric_limits<float>::is_iec559, "the corner factor needs IEEE floats");
static_assert(std::numeric_limits<double>::is_iec559, "the circle factor needs IEEE doubles");

constexpr double kHalfPi = kCircleHalfPi;
constexpr double kPi = kCirclePi;
constexpr double kOnAxisOffset = kCircleOnAxisOffset;

// Weddle's rule over 12 panels is the six-panel rule applied twice; the two share node 6,
// hence its weight 2. Weights 1 5 1 6 1 5 | 2 | 5 1 6 1 5 1 add up to 40, and the rule's
// factor 3h/10 = 0.3h.
constexpr std::size_t kNodeCount = kWeddleNodes;

WeddleNodes weddleNodes(double phi) {
    const double h = phi / 12.0;
    const double twoH = h + h;
    // Nodes come in pairs (0, h), (2h, 3h), ... (10h, 11h), each pair the previous one plus
    // 2h, and 12h = 10h + 2h. Accumulating 2h rather than forming i*h decides the last bits
    // of every node, so it is kept (the lane form in stress/CircleLevelsKernels.inc too).
    std::array<double, kNodeCount> theta{};
    theta[0] = 0.0;
    theta[1] = h;
    for (std::size_t i = 2; i < 12; i += 2) {
        theta[i] = theta[i - 2] + twoH;
        theta[i + 1] = theta[i - 1] + twoH;
    }
    theta[12] = theta[10] + twoH;

    WeddleNodes nodes{};
    nodes.sineSquared[0] = 0.0;  // sin 0; integrate() takes node 0's integrands as 1
    for (std::size_t i = 1; i < kNodeCount; ++i) {
        // The engine's own sine, so every platform computes the same bits.
        const double s = sinDouble(theta[i]);
        nodes.sineSquared[i] = s * s;
    }
    nodes.coefficient = kWeddleFactor * h;
    return nodes;
}

// Weighted sum of the 13 integrand values: the weight-1 terms, plus 5 times the weight-5
// terms, plus 6 times the weight-6 terms, plus node 6 twice; each group in increasing node
// order.
double weddleSum(const std::array<double, kNodeCount>& v) {
    const double ones = ((((v[0] + v[2]) + v[4]) + v[8]) + v[10]) + v[12];
    const double fives = ((v[1] + v[5]) + v[7]) + v[11];
    const double sixes = v[3] + v[9];
    return (((ones + 5.0 * fives) + 6.0 * sixes) + v[6]) + v[6];
}

// f = sqrt(1 - k2 sin^2) and g = 1/f at the 13 nodes, then the two weighted sums. An integrand
// of exactly 0 (k2 = 1 where sin^2 = 1) would make the first kind infinite; the rule takes
// 1e35 as its reciprocal instead, which no caller ever uses.
// Node 0 is at 0, where sin^2 = 0 makes both integrands exactly 1 for any k2 in [0, 1]; the
// other 12 nodes are six pairs. Square roots and divisions are most of the cost of a circle
// level, so with SSE2 each pair goes through one sqrtpd and one divpd: those round every lane
// exactly as sqrtsd and divsd do, so the values are the same to the bit.
EllipticIntegrals integrate(const WeddleNodes& nodes, double k2) {
    std::array<double, kNodeCount> f;
    std::array<double, kNodeCount> g;
    f[0] = 1.0;
    g[0] = 1.0;
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d modulus = _mm_set1_pd(k2);
    const __m128d guard = _mm_set1_pd(kWeddleZeroReciprocal);
    for (std::size_t i = 1; i < kNodeCount; i += 2) {
        const __m128d sineSquared = _mm_loadu_pd(&nodes.sineSquared[i]);
        const __m128d integrand =
            _mm_sqrt_pd(_mm_sub_pd(one, _mm_mul_pd(modulus, sineSquared)));
        // A zero lane is divided by 1 instead, so nothing divides by zero, and then takes 1e35.
        const __m128d isZero = _mm_cmpeq_pd(integrand, _mm_setzero_pd());
        const __m128d divisor =
            _mm_or_pd(_mm_and_pd(isZero, one), _mm_andnot_pd(isZero, integrand));
        const __m128d reciprocal = _mm_div_pd(one, divisor);
        _mm_storeu_pd(&f[i], integrand);
        _mm_storeu_pd(&g[i],
                      _mm_or_pd(_mm_and_pd(isZero, guard), _mm_andnot_pd(isZero, reciprocal)));
    }
#else
    for (std::size_t i = 1; i < kNodeCount; ++i) {
        f[i] = std::sqrt(1.0 - k2 * nodes.sineSquared[i]);
        g[i] = f[i] == 0.0 ? kWeddleZeroReciprocal : 1.0 / f[i];
    }
#endif
    return {nodes.coefficient * weddleSum(f), nodes.coefficient * weddleSum(g)};
}

}  // namespace

// Newmark's closed form: [2mn sqrt(V) (V + 1) / ((V + m^2 n^2) V) + theta] / (4 pi), with
// V = m^2 + n^2 + 1 and theta = atan(2mn sqrt(V) / (V - m^2 n^2)) taken on the branch in
// [0, pi). pi and 4 pi are the literals 3.141593f and 12.56637f, one float ulp off the
// nearest values; the results keep that.
float cornerFactor(float m, float n) {
    float c = (m + m) * n;
    // A zero side, or a point on the line of a side: no area, no stress.
    if (c < 1e-7f) return 0.0f;
    const float mSquared = m * m;
    const float nSquared = n * n;
    const float v = (1.0f + mSquared) + nSquared;
    const float p = mSquared * nSquared;
    c = c * sqrtf(v);
    const float denominator = v - p;
    // c > 0 here, so at V == P the quotient is +infinity and theta = pi/2, the limit of the
    // closed form. IEEE division by zero would give that +infinity, without a trap while the
    // exception stays masked as it does in the engine; the value is spelled out instead, so
    // the step is well-defined C++ and cannot trap even with the exception unmasked.
    const float quotient =
        denominator == 0.0f ? std::numeric_limits<float>::infinity() : c / denominator;
    // The engine's own arctangent, so every platform computes the same bits.
    float theta = atanFloat(quotient);
    // The quotient is negative exactly when m^2 n^2 > m^2 + n^2 + 1; the closed form needs
    // the arctangent's branch shifted by pi there.
    if (theta < 0.0f) theta = theta + 3.141593f;
    return (c * (1.0f + v) / ((p + v) * v) + theta) / 12.56637f;
}

// k2 lies in [0, 1] for every real circle and point. A negative diameter or a point too far
// away for its distances to be finite gives k2 outside it (or NaN); the rule then yields NaN
// or values without meaning, never a trap, and the stress shows as asterisks. So k2 is not
// asserted: input data reaches here unchecked.
EllipticIntegrals ellipticIntegrals(double phi, double k2) {
    return integrate(weddleNodes(phi), k2);
}

const WeddleNodes& completeWeddleNodes() {
    // Computed with the same sine and the same node sequence as ellipticIntegrals(pi/2, .),
    // once, on first use; a decimal table would not match sinDouble to the bit.
    static const WeddleNodes kHalfPiNodes = weddleNodes(kHalfPi);
    return kHalfPiNodes;
}

EllipticIntegrals completeEllipticIntegrals(double k2) {
    return integrate(completeWeddleNodes(), k2);
}

// Vertical stress below a uniformly loaded circle, as a fraction of its pressure. On the
// axis: 1 - t sqrt(t) with t = z^2 / (a^2 + z^2). Elsewhere, with d = a - r and R1, R2 the
// distances from the point to the nearest and farthest rim points:
// base - z ((z^2 - a^2) + r^2) E / (R2 R1 R1 pi), where base is Lambda/pi outside (d < 0),
// 1 - Lambda/pi inside and 1/2 below the rim; E, K are the complete integrals of
// k^2 = 1 - (R1/R2)^2, and Lambda = E(phi|k'^2) K - (K - E) F(phi|k'^2) with
// phi = arcsin(z/R1) is pi/2 times Heuman's Lambda function. stress/CircleLevelsKernels.inc
// performs these operations with a level in each lane.
double circleFactor(double a, double r, double z) {
    if (r < kOnAxisOffset) {
        const double t = (z * z) / ((a * a) + (z * z));
        return 1.0 - t * std::sqrt(t);
    }

    const double d = a - r;
    // Below the rim d*d is exactly 0 and R1 is z itself, not sqrt(z*z).
    const double r1 = d == 0.0 ? z : std::sqrt(d * d + z * z);
    // The point is at the rim and at the loaded surface: half the pressure. Nothing below
    // would change that, so it is not computed.
    if (r1 < kOnAxisOffset) return 0.5;
    const double r2 = std::sqrt((a + r) * (a + r) + z * z);

    const double ratio = r1 / r2;
    const double kPrimeSquared = ratio * ratio;
    const double kSquared = 1.0 - kPrimeSquared;
    const EllipticIntegrals complete = completeEllipticIntegrals(kSquared);
    const double bigE = complete.secondKind;
    const double bigK = complete.firstKind;

    double base = 0.5;
    // Below the rim the base is 1/2 whatever Lambda is, so its integration is skipped there.
    if (d != 0.0) {
        double phi = kHalfPi;
        if (z != r1) {
            const double sine = z / r1;
            // The engine's own atan2, so every platform computes the same bits.
            phi = atan2Double(sine, std::sqrt(1.0 - sine * sine));
        }
        const EllipticIntegrals incomplete = ellipticIntegrals(phi, kPrimeSquared);
        const double lambda =
            incomplete.secondKind * bigK - (bigK - bigE) * incomplete.firstKind;
        base = d < 0.0 ? lambda / kPi : 1.0 - lambda / kPi;
    }

    // In this order: the quotient, times z, times E, over R1 pi.
    double term = ((z * z - a * a) + r * r) / (r2 * r1);
    term = term * z;
    term = term * bigE;
    term = term / (r1 * kPi);
    return base - term;
}

}  // namespace morvex
