#include "numeric/DoubleKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "support/MpfrExpReference.h"
#include "support/MpfrReference.h"

namespace morvex {
namespace {

[[maybe_unused]] double unitDouble(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

// The rounding test decides exactly when both ends of the interval round alike. Expected
// values by hand: the doubles next to 1 are 1 - 2^-53 and 1 + 2^-52, the midpoints between
// them 1 - 2^-54 and 1 + 2^-53.
struct RoundingCase { double hi, lo, bound; bool decided; double result; };
constexpr RoundingCase kRoundingCases[] = {
    //   hi     lo             bound       decided  result
    { 1.0,   0.0,           0x1p-60,    true,    1.0 },
    { 1.0,   0x1p-54,       0x1p-60,    true,    1.0 },
    { 1.0,   0x1.fffp-54,   0x1p-67,    true,    1.0 },                   // 2^-66 below the midpoint
    { 1.0,   0x1.fffp-54,   0x1p-65,    false,   0.0 },                   // reaching across it
    { 1.0,   0x1.001p-53,   0x1p-67,    true,    0x1.0000000000001p+0 },  // 2^-65 above it
    { 1.0,   0x1.001p-53,   0x1p-64,    false,   0.0 },
    { 1.0,   -0x1.fp-55,    0x1p-62,    true,    1.0 },                   // 2^-59 above the one below
    { 1.0,   -0x1.fp-55,    0x1p-58,    false,   0.0 },
};

TEST(DoubleKernels, RoundingTestDecidesOnlyWhenBothEndsRoundAlike) {
    for (const RoundingCase& c : kRoundingCases) {
        SCOPED_TRACE(::testing::Message() << c.lo << " +- " << c.bound);
        double result = 0.0;
        EXPECT_EQ(roundsToOneDouble({c.hi, c.lo, c.bound}, result), c.decided);
        if (c.decided) {
            EXPECT_EQ(result, c.result);
        }
    }
}

// The fast paths' error bounds are what the rounding test relies on: here they are checked
// against MPFR (300 bits) on random arguments over each fast path's whole domain, and on
// arguments at and around the table breakpoints, where t is smallest or largest.
// An argument of the sine's fast and refined paths: uniform over [2^-26, 1.625], in log scale,
// or within 2^-8 or 2^-41 of a breakpoint n/128 (t largest or smallest).
[[maybe_unused]] double sineArgument(std::mt19937_64& random, int i) {
    switch (i % 4) {
        case 1: return std::ldexp(1.0 + unitDouble(random), -static_cast<int>(random() % 27));
        case 2: return static_cast<double>(1 + random() % 208) / 128.0 + (unitDouble(random) - 0.5) * 0x1p-7;
        case 3: return static_cast<double>(1 + random() % 208) / 128.0 + (unitDouble(random) - 0.5) * 0x1p-40;
        default: return 0x1p-26 + unitDouble(random) * (kSinFastPathLimit - 0x1p-26);
    }
}

// The largest ratio of error to bound of `path` over `count` sine arguments.
template <typename Path>
[[maybe_unused]] void expectSineErrorWithinBound(Path path, std::uint64_t seed, int count) {
#ifdef MORVEX_HAVE_MPFR
    std::mt19937_64 random(seed);
    double worst = 0.0;  // the largest error over its bound
    double worstAt = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = sineArgument(random, i);
        if (!(x >= kSinTinyArgument && x <= kSinFastPathLimit)) continue;
        const BoundedSum sum = path(x);
        const double ratio = testing::sinErrorOf(x, sum.hi, sum.lo) / sum.bound;
        if (ratio > worst) {
            worst = ratio;
            worstAt = x;
        }
    }
    EXPECT_LE(worst, 1.0) << "at x = " << worstAt;
    ::testing::Test::RecordProperty("worstErrorOverBound", std::to_string(worst));
#endif
}

TEST(DoubleKernels, SinFastPathErrorIsWithinItsBound) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    expectSineErrorWithinBound(sinFastPath, 11u, 200000);
#endif
}

TEST(DoubleKernels, SinRefinedPathErrorIsWithinItsBound) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    expectSineErrorWithinBound(sinRefinedPath, 13u, 200000);
#endif
}

// The refined path exists for the arguments the fast path leaves: it rounds them as MPFR does,
// and decides all but a few (about 3 in 10,000: they lie near a midpoint already).
TEST(DoubleKernels, SinRefinedPathDecidesWhatTheFastPathLeaves) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    std::mt19937_64 random(14u);
    int left = 0;
    int undecided = 0;
    for (int i = 0; left < 20000; ++i) {
        const double x = sineArgument(random, i);
        if (!(x >= kSinTinyArgument && x <= kSinFastPathLimit)) continue;
        double result = 0.0;
        if (roundsToOneDouble(sinFastPath(x), result)) continue;
        ++left;
        if (!roundsToOneDouble(sinRefinedPath(x), result)) {
            ++undecided;
            continue;
        }
        ASSERT_EQ(result, testing::referenceSin(x)) << "at x = " << x;
    }
    EXPECT_LT(undecided, left / 100);
#endif
}

TEST(DoubleKernels, Atan2FastPathErrorIsWithinItsBound) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    std::mt19937_64 random(12u);
    double worst = 0.0;
    double worstY = 0.0;
    double worstX = 0.0;
    for (int i = 0; i < 200000; ++i) {
        // A quotient at random, in log scale down to 2^-54, or next to a breakpoint i/64.
        double q = unitDouble(random);
        if (i % 3 == 1) q = std::ldexp(1.0 + unitDouble(random), -1 - static_cast<int>(random() % 54));
        if (i % 3 == 2) q = static_cast<double>(random() % 65) / 64.0 + (unitDouble(random) - 0.5) * 0x1p-30;
        const double denominator = std::ldexp(0.5 + 0.5 * unitDouble(random), static_cast<int>(random() % 801) - 400);
        const double numerator = q * denominator;
        if (!(numerator > 0.0 && numerator <= denominator && denominator >= kAtanSmallestDenominator &&
              denominator <= kAtanLargestDenominator && numerator / denominator >= kAtanSmallestQuotient)) {
            continue;
        }
        const bool steep = (random() & 1u) != 0;
        const bool xNegative = (random() & 2u) != 0;
        const double y = steep ? denominator : numerator;
        const double x = xNegative ? -(steep ? numerator : denominator) : (steep ? numerator : denominator);
        const BoundedSum sum = atan2FastPath(numerator, denominator, steep, xNegative);
        const double ratio = testing::atan2ErrorOf(y, x, sum.hi, sum.lo) / sum.bound;
        if (ratio > worst) {
            worst = ratio;
            worstY = y;
            worstX = x;
        }
    }
    EXPECT_LE(worst, 1.0) << "at y = " << worstY << ", x = " << worstX;
    ::testing::Test::RecordProperty("worstErrorOverBound", std::to_string(worst));
#endif
}

// Arguments of five kinds: the consolidation range [-60, 0]; the whole domain; log scale
// from 2^-53 up, either sign; next to multiples k ln 2/128 (r smallest) and halfway between
// them (r largest).
TEST(DoubleKernels, ExpFastPathErrorIsWithinItsBound) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    constexpr double kSmallest = -0x1.6232bdd7abcd2p+9;  // kExpSmallestArgument
    constexpr double kLargest = 0x1.62e42fefa39efp+9;    // kExpLargestArgument
    constexpr double kStep = 0x1.62e42fefa39efp-8;       // ln 2/128 rounded
    std::mt19937_64 random(15u);
    double worst = 0.0;
    double worstAt = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const double unit = unitDouble(random);
        const double k = static_cast<double>(static_cast<std::int64_t>(random() % 261633) - 130816);
        double x = 0.0;
        switch (i % 5) {
            case 0: x = -60.0 * unit; break;
            case 1: x = kSmallest + (kLargest - kSmallest) * unit; break;
            case 2: {
                const int exponent = static_cast<int>(random() % 63) - 53;
                x = std::ldexp((random() & 1u) != 0 ? -1.0 - unit : 1.0 + unit, exponent);
                break;
            }
            case 3: x = k * kStep + (unit - 0.5) * std::ldexp(std::fabs(k * kStep), -50); break;
            default: x = (k + 0.5) * kStep;
        }
        if (!(x >= kSmallest && x <= kLargest && std::fabs(x) >= 0x1p-53)) continue;
        const ScaledSum scaled = expFastPath(x);
        const double ratio =
            testing::expRelativeErrorOf(x, scaled.mantissa.hi, scaled.mantissa.lo, scaled.exponent) /
            (scaled.mantissa.bound / scaled.mantissa.hi);
        if (ratio > worst) {
            worst = ratio;
            worstAt = x;
        }
    }
    EXPECT_LE(worst, 1.0) << "at x = " << worstAt;
    ::testing::Test::RecordProperty("worstErrorOverBound", std::to_string(worst));
#endif
}

}  // namespace
}  // namespace morvex
