#include "numeric/AccurateMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "support/MpfrExpReference.h"
#include "support/MpfrReference.h"

namespace morvex {
namespace {

[[maybe_unused]] double unitDouble(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

// The accurate paths decide only what the fast paths leave them, a few arguments in ten
// thousand; here they are checked on their own over their whole domains, every result decided
// and correctly rounded.
TEST(AccurateMath, SinAccurateIsCorrectlyRoundedOverItsDomain) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    std::mt19937_64 random(21u);
    int wrong = 0;
    int undecided = 0;
    for (int i = 0; i < 30000; ++i) {
        // Log scale over [2^-26, 2^20]: direct below pi/4, reduced above.
        const double x = std::ldexp(1.0 + unitDouble(random), static_cast<int>(random() % 46) - 26);
        bool decided = false;
        const double result = sinAccurate(x, &decided);
        undecided += decided ? 0 : 1;
        wrong += std::bit_cast<std::uint64_t>(result) == std::bit_cast<std::uint64_t>(testing::referenceSin(x)) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(undecided, 0);
#endif
}

// The doubles nearest to multiples of pi/2 up to 2^20 leave the smallest reduced arguments:
// the nearest of all, 2^-60.5 from 29 pi/2, its doublings, and the nearest to an odd multiple
// above 2^18 (from a search with MPFR over every multiple). For even multiples sin x is that
// tiny remainder itself, which the reduction must get to its last bits. Expected values from
// MPFR, correctly rounded.
struct ReductionCase { double x, expected; };
constexpr ReductionCase kNearMultiplesOfHalfPi[] = {
    //   x                          expected
    { 0x1.6c6cbc45dc8dep+5,      1.0                     },  // 29 pi/2
    { 0x1.6c6cbc45dc8dep+6,     -0x1.6d61b58c99c43p-60  },  // 58 pi/2
    { 0x1.6c6cbc45dc8dep+7,      0x1.6d61b58c99c43p-59  },
    { 0x1.6c6cbc45dc8dep+8,      0x1.6d61b58c99c43p-58  },
    { 0x1.6c6cbc45dc8dep+9,      0x1.6d61b58c99c43p-57  },
    { 0x1.6c6cbc45dc8dep+10,     0x1.6d61b58c99c43p-56  },  // 928 pi/2
    { 0x1.39c6fd67805a7p+18,    -1.0                     },  // 204551 pi/2
};

TEST(AccurateMath, SinAccurateReducesArgumentsNearMultiplesOfHalfPi) {
    for (const ReductionCase& c : kNearMultiplesOfHalfPi) {
        SCOPED_TRACE(c.x);
        bool decided = false;
        EXPECT_EQ(sinAccurate(c.x, &decided), c.expected);
        EXPECT_TRUE(decided);
#ifdef MORVEX_HAVE_MPFR
        EXPECT_EQ(testing::referenceSin(c.x), c.expected);  // the table as transcribed
#endif
    }
}

TEST(AccurateMath, Atan2AccurateIsCorrectlyRoundedInEveryQuadrant) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    std::mt19937_64 random(22u);
    int wrong = 0;
    int undecided = 0;
    for (int i = 0; i < 30000; ++i) {
        const bool steep = (random() & 1u) != 0;
        const bool xNegative = (random() & 2u) != 0;
        // Quotients in log scale down to 2^-55 (the least the plain quadrant takes) and, in
        // the others, down to 2^-300; magnitudes anywhere.
        const int smallest = steep || xNegative ? 300 : 55;
        const double q = std::ldexp(1.0 + unitDouble(random), -1 - static_cast<int>(random() % static_cast<unsigned>(smallest)));
        const double denominator = std::ldexp(1.0 + unitDouble(random), static_cast<int>(random() % 1001) - 500);
        const double numerator = std::fmin(q * denominator, denominator);
        const double y = steep ? denominator : numerator;
        const double x = xNegative ? -(steep ? numerator : denominator) : (steep ? numerator : denominator);
        bool decided = false;
        const double result = atan2Accurate(numerator, denominator, steep, xNegative, &decided);
        undecided += decided ? 0 : 1;
        wrong += std::bit_cast<std::uint64_t>(result) == std::bit_cast<std::uint64_t>(testing::referenceAtan2(y, x)) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(undecided, 0);
#endif
}

// Over the whole domain (about -708.40 to 709.78, results from 2^-1022 to the largest double),
// and in log scale from 2^-200 (the path's smallest magnitude) up, either sign.
TEST(AccurateMath, ExpAccurateIsCorrectlyRoundedOverItsDomain) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the references";
#else
    constexpr double kSmallest = -0x1.6232bdd7abcd2p+9;  // kExpSmallestArgument
    constexpr double kLargest = 0x1.62e42fefa39efp+9;    // kExpLargestArgument
    std::mt19937_64 random(23u);
    int wrong = 0;
    int undecided = 0;
    for (int i = 0; i < 30000; ++i) {
        double x = kSmallest + (kLargest - kSmallest) * unitDouble(random);
        if (i % 2 == 1) {
            x = std::ldexp(1.0 + unitDouble(random), static_cast<int>(random() % 210) - 200);
            if ((random() & 1u) != 0) x = -x;
            if (!(x >= kSmallest && x <= kLargest)) continue;
        }
        bool decided = false;
        const double result = expAccurate(x, &decided);
        undecided += decided ? 0 : 1;
        wrong += std::bit_cast<std::uint64_t>(result) == std::bit_cast<std::uint64_t>(testing::referenceExp(x)) ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(undecided, 0);
    // The ends of the domain, where 2^m is 2^-1022 and 2^1024.
    for (const double x : {kSmallest, kLargest}) {
        bool decided = false;
        EXPECT_EQ(expAccurate(x, &decided), testing::referenceExp(x));
        EXPECT_TRUE(decided);
    }
#endif
}

}  // namespace
}  // namespace morvex
