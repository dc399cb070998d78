#include "stress/InfluenceKernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "numeric/PortableMath.h"

namespace morvex {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;

// Newmark's corner factor in double, with the arctangent's branch chosen by atan2 rather than
// by a shift of pi: an independent route to the same closed form.
double cornerFactorInDouble(double m, double n) {
    const double v = m * m + n * n + 1.0;
    const double p = m * m * n * n;
    const double c = 2.0 * m * n * std::sqrt(v);
    return (c * (v + 1.0) / ((v + p) * v) + std::atan2(c, v - p)) / (4.0 * kPi);
}

struct CornerCase { float m, n, expected, tolerance; };
// Published values of the corner factor, to three significant digits: the tolerance is half a
// unit in the third digit.
constexpr CornerCase kCornerCases[] = {
    //   m      n     expected   tolerance
    { 1.0f,  1.0f,   0.175f,    0.0005f    },
    { 2.0f,  1.0f,   0.200f,    0.0005f    },
    { 0.5f,  0.5f,   0.0840f,   0.00005f   },
    { 0.1f,  0.1f,   0.00470f,  0.000005f  },
    { 3.0f,  0.5f,   0.137f,    0.0005f    },
    { 100.0f, 100.0f, 0.25f,    0.0000005f },  // 0.25 to six decimals
};

TEST(InfluenceKernels, CornerFactorMatchesPublishedValues) {
    for (const CornerCase& c : kCornerCases) {
        SCOPED_TRACE(testing::Message() << "m=" << c.m << " n=" << c.n);
        EXPECT_NEAR(cornerFactor(c.m, c.n), c.expected, c.tolerance);
    }
    // m = n = 10 lies past the arctangent's branch point and is just below the limit 0.25.
    const float deep = cornerFactor(10.0f, 10.0f);
    EXPECT_LT(deep, 0.25f);
    EXPECT_GT(deep, 0.249f);
}

TEST(InfluenceKernels, CornerFactorIsZeroWithoutArea) {
    EXPECT_EQ(cornerFactor(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(cornerFactor(1.0f, 0.0f), 0.0f);
    EXPECT_EQ(cornerFactor(0.0f, 0.0f), 0.0f);
    // 2mn below 1e-7 is cut to 0; 2mn exactly 1e-7f is not below it and is computed.
    EXPECT_EQ(cornerFactor(0.5f, std::nextafter(1e-7f, 0.0f)), 0.0f);
    const float atGuard = cornerFactor(0.5f, 1e-7f);
    EXPECT_GT(atGuard, 0.0f);
    EXPECT_NEAR(atGuard, cornerFactorInDouble(0.5, 1e-7f), 1e-12);
}

// A float sweep over both sides of m^2 n^2 = m^2 + n^2 + 1 (where the arctangent changes
// branch), against the double closed form. Ten rounded float steps stay within about three
// float ulps of the double value; 1e-6 relative is eight ulps.
TEST(InfluenceKernels, CornerFactorFollowsTheClosedFormOnBothBranches) {
    for (int i = 1; i <= 120; ++i) {
        for (int j = 1; j <= 120; ++j) {
            const float m = 0.1f * static_cast<float>(i);
            const float n = 0.1f * static_cast<float>(j);
            const double expected = cornerFactorInDouble(m, n);
            ASSERT_NEAR(cornerFactor(m, n), expected, 1e-6 * expected) << "m=" << m << " n=" << n;
        }
    }
}

TEST(InfluenceKernels, CornerFactorIsSymmetricUpToTheLastPlace) {
    // (1 + m^2) + n^2 is formed in a fixed order, so a swap may move V by one ulp; carried
    // through sqrt(V), three products and the quotient that stays within 4 ulps.
    for (int i = 1; i <= 60; ++i) {
        for (int j = 1; j <= 60; ++j) {
            const float m = 0.37f * static_cast<float>(i);
            const float n = 0.23f * static_cast<float>(j);
            const float forward = cornerFactor(m, n);
            const float swapped = cornerFactor(n, m);
            ASSERT_LE(std::abs(std::bit_cast<std::int32_t>(forward) -
                               std::bit_cast<std::int32_t>(swapped)),
                      4)
                << "m=" << m << " n=" << n;
        }
    }
}

TEST(InfluenceKernels, CornerFactorTakesTheLimitWhereTheArctangentArgumentIsInfinite) {
    // Found by search: for these floats (1 + m^2) + n^2 == m^2 n^2 exactly.
    const float m = 1.5f;
    const float n = 0x1.9cc99ep+0f;  // 1.61245143
    ASSERT_EQ((1.0f + m * m) + n * n, (m * m) * (n * n));

    std::feclearexcept(FE_ALL_EXCEPT);
    const float factor = cornerFactor(m, n);
    // Nothing signalled, so nothing could trap even with the exceptions unmasked.
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW));
    // theta = pi/2 there; the double form reaches it through atan2(c, 0).
    EXPECT_NEAR(factor, cornerFactorInDouble(m, n), 1e-6 * cornerFactorInDouble(m, n));
}

TEST(InfluenceKernels, EllipticIntegralsOfZeroModulusCarryTheCoefficientExcess) {
    // With k2 = 0 both integrands are 1 and the weights add up to 40: the result is
    // 40 * (0.3f * phi/12) = phi * 1.0000000397..., the excess of 0.3f over 0.3.
    for (const double phi : {0.25, 1.0, kHalfPi, 3.0}) {
        SCOPED_TRACE(phi);
        const EllipticIntegrals result = ellipticIntegrals(phi, 0.0);
        EXPECT_NEAR(result.secondKind / phi, 1.0000000397364299, 1e-15);
        EXPECT_NEAR(result.firstKind / phi, 1.0000000397364299, 1e-15);
    }
    const EllipticIntegrals atZero = ellipticIntegrals(0.0, 0.7);
    EXPECT_EQ(atZero.secondKind, 0.0);
    EXPECT_EQ(atZero.firstKind, 0.0);
}

TEST(InfluenceKernels, EllipticIntegralsOfUnitModulusGuardTheZeroIntegrand) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const EllipticIntegrals result = ellipticIntegrals(kHalfPi, 1.0);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));
    // E(pi/2 | 1) = 1; the rule gives 1.00000003.
    EXPECT_NEAR(result.secondKind, 1.00000003, 5e-9);
    // At the last node sin^2 = 1 and the reciprocal is taken as 1e35:
    // 0.3f * (pi/24) * 1e35 = 3.927e33 instead of a division by zero.
    EXPECT_NEAR(result.firstKind, 3.92699e33, 1e28);
}

// High-accuracy reference: composite Simpson with 4000 panels.
double simpson(double phi, double k2, bool firstKind) {
    constexpr int kPanels = 4000;
    const double h = phi / kPanels;
    double sum = 0.0;
    for (int i = 0; i <= kPanels; ++i) {
        const double s = std::sin(i * h);
        const double f = std::sqrt(1.0 - k2 * s * s);
        const double weight = (i == 0 || i == kPanels) ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * (firstKind ? 1.0 / f : f);
    }
    return sum * h / 3.0;
}

struct EllipticCase { double phi, k2, secondKind, firstKind; };
// The complete integrals for k2 = 0.5 are E = 1.3506438810476755, K = 1.8540746773013719
// (standard tables); the incomplete rows come from simpson() above.
TEST(InfluenceKernels, EllipticIntegralsAgreeWithTheTrueIntegralsToSixDecimals) {
    const EllipticCase cases[] = {
        //   phi      k2     secondKind               firstKind
        { kHalfPi,  0.5,  1.3506438810476755,      1.8540746773013719     },
        { 1.0,      0.9,  simpson(1.0, 0.9, false), simpson(1.0, 0.9, true) },
        { 0.3,      0.5,  simpson(0.3, 0.5, false), simpson(0.3, 0.5, true) },
    };
    for (const EllipticCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "phi=" << c.phi << " k2=" << c.k2);
        const EllipticIntegrals result = ellipticIntegrals(c.phi, c.k2);
        EXPECT_NEAR(result.secondKind, c.secondKind, 5e-7);
        EXPECT_NEAR(result.firstKind, c.firstKind, 5e-7);
    }
}

// The rule as stated, written generically: nodes in pairs advanced by 2h, every weight group
// summed in increasing node order, the groups combined as 1s + 5 * 5s + 6 * 6s + f6 + f6.
// Every circle stress depends on these bits, so a faster evaluation must reproduce them.
EllipticIntegrals weddleAsStated(double phi, double k2) {
    constexpr int kWeights[13] = {1, 5, 1, 6, 1, 5, 2, 5, 1, 6, 1, 5, 1};
    const double h = phi / 12.0;
    double node[13] = {0.0, h};
    for (int i = 2; i < 13; ++i) node[i] = node[i - 2] + 2.0 * h;
    double f[13];
    double g[13];
    for (int i = 0; i < 13; ++i) {
        const double s = sinDouble(node[i]);  // the engine's own sine, as the kernel uses
        f[i] = std::sqrt(1.0 - k2 * (s * s));
        g[i] = f[i] == 0.0 ? 1e35 : 1.0 / f[i];
    }
    const auto weighted = [&](const double* v) {
        const auto group = [&](int weight) {
            double sum = 0.0;
            for (int i = 0; i < 13; ++i) {
                if (kWeights[i] == weight) sum += v[i];
            }
            return sum;
        };
        return (((group(1) + 5.0 * group(5)) + 6.0 * group(6)) + v[6]) + v[6];
    };
    const double coefficient = static_cast<double>(0.3f) * h;
    return {coefficient * weighted(f), coefficient * weighted(g)};
}

TEST(InfluenceKernels, EllipticIntegralsFollowTheStatedRuleToTheBit) {
    for (const double phi : {0.1, 0.7853981633974483, 1.234, kHalfPi}) {
        for (const double k2 : {0.0, 0.3, 0.75, 0.999, 1.0}) {
            SCOPED_TRACE(testing::Message() << "phi=" << phi << " k2=" << k2);
            const EllipticIntegrals expected = weddleAsStated(phi, k2);
            const EllipticIntegrals result = ellipticIntegrals(phi, k2);
            EXPECT_EQ(result.secondKind, expected.secondKind);
            EXPECT_EQ(result.firstKind, expected.firstKind);
        }
    }
}

TEST(InfluenceKernels, CompleteIntegralsAreBitIdenticalToTheGeneralRule) {
    const auto expectSameBits = [](double k2) {
        const EllipticIntegrals general = ellipticIntegrals(kHalfPi, k2);
        const EllipticIntegrals complete = completeEllipticIntegrals(k2);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(complete.secondKind),
                  std::bit_cast<std::uint64_t>(general.secondKind))
            << "k2=" << k2;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(complete.firstKind),
                  std::bit_cast<std::uint64_t>(general.firstKind))
            << "k2=" << k2;
    };
    for (int i = 0; i <= 4096; ++i) expectSameBits(i / 4096.0);
    // The parameters circles produce, 1 - (R1/R2)^2, including ones just below 1.
    for (int i = 1; i <= 200; ++i) {
        const double ratio = i / 201.0;
        expectSameBits(1.0 - ratio * ratio);
        expectSameBits(1.0 - std::ldexp(1.0, -i / 4));
    }
}

struct CircleCase { float a, r, z, expected, tolerance; };
// Published values for a loaded circle, to three significant digits: the tolerance is half a
// unit in the third digit.
constexpr CircleCase kCircleCases[] = {
    //  a      r     z     expected   tolerance
    { 1.0f, 0.0f, 1.0f,  0.646f,    0.0005f  },  // on the axis
    { 1.0f, 0.5f, 1.0f,  0.562f,    0.0005f  },  // inside
    { 1.0f, 1.0f, 1.0f,  0.332f,    0.0005f  },  // below the rim
    { 1.0f, 2.0f, 1.0f,  0.0418f,   0.00005f },  // outside
    { 1.0f, 0.5f, 3.0f,  0.138f,    0.0005f  },
    { 2.0f, 0.0f, 0.5f,  0.986f,    0.0005f  },
};

TEST(InfluenceKernels, CircleFactorMatchesPublishedValues) {
    for (const CircleCase& c : kCircleCases) {
        SCOPED_TRACE(testing::Message() << "a=" << c.a << " r=" << c.r << " z=" << c.z);
        EXPECT_NEAR(static_cast<float>(circleFactor(c.a, c.r, c.z)), c.expected, c.tolerance);
    }
    // On the axis the factor is exactly 1 - t sqrt(t), t = z^2 / (a^2 + z^2) = 0.5.
    EXPECT_EQ(circleFactor(1.0f, 0.0f, 1.0f), 1.0 - 0.5 * std::sqrt(0.5));
}

TEST(InfluenceKernels, CircleFactorAtTheLoadedSurfaceIsOneHalfOrZero) {
    // phi = atan2(0, 1) = 0 empties both incomplete integrals and the last term vanishes.
    EXPECT_EQ(static_cast<float>(circleFactor(1.0f, 0.5f, 0.0f)), 1.0f);
    EXPECT_EQ(static_cast<float>(circleFactor(1.0f, 1.0f, 0.0f)), 0.5f);
    EXPECT_EQ(static_cast<float>(circleFactor(1.0f, 2.0f, 0.0f)), 0.0f);
    EXPECT_EQ(static_cast<float>(circleFactor(1.0f, 0.0f, 0.0f)), 1.0f);
    // Within 1e-6 of the rim at the surface R1 counts as zero: half the pressure.
    EXPECT_EQ(circleFactor(1.0, 1.0 + 5e-7, 0.0), 0.5);
    EXPECT_EQ(circleFactor(1.0, 1.0 - 5e-7, 0.0), 0.5);
}

TEST(InfluenceKernels, CircleFactorTakesTheAxisFormulaBelowAnOffsetOf1e6) {
    // The float nearest 1e-6 lies just below the double 1e-6: still on the axis.
    const double nearAxis = static_cast<double>(1e-6f);
    ASSERT_LT(nearAxis, 1e-6);
    EXPECT_EQ(circleFactor(1.0f, nearAxis, 1.0f), circleFactor(1.0f, 0.0f, 1.0f));
    // A circle of radius 1.5e-6 at its surface tells the branches apart: the axis formula
    // gives 1, the general one sees R1 = 0.5e-6 (the rim) and gives 0.5.
    const double radius = static_cast<double>(1.5e-6f);
    EXPECT_EQ(circleFactor(radius, nearAxis, 0.0), 1.0);
    EXPECT_EQ(circleFactor(radius, static_cast<double>(2e-6f), 0.0), 0.5);
}

}  // namespace
}  // namespace morvex
