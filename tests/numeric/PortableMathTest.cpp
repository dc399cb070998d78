#include "numeric/PortableMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#ifdef MORVEX_HAVE_MPFR
#include <mpfr.h>
#endif

namespace morvex {
namespace {

// The references are the long double functions. Where long double has a 64-bit mantissa (x86
// Linux and mingw-w64) they are 11 bits finer than a double and 40 finer than a float: ample
// to judge double ulp errors, and float rounding except where the exact value lies nearest a
// midpoint between two floats (MPFR settles those, below). Elsewhere the accuracy tests are
// skipped.
constexpr bool kWideLongDouble = std::numeric_limits<long double>::digits >= 64;

constexpr float kInfinityF = std::numeric_limits<float>::infinity();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// --- judging float results ---------------------------------------------------------------

// The long double references may be off by an ulp or two of long double (2^-63 relative), so
// a reference that close to a midpoint between two floats cannot tell which neighbour is the
// correctly rounded one. MPFR can: it rounds correctly to float's 24 bits. With MPFR, every
// result whose reference lies within the far wider kMpfrBand of a midpoint is settled by it:
// about one result in 10^5 (log10) or 10^6 (atan), so the sample tests settle some in every
// run, and MPFR checks the long double references just where they are weakest. Without MPFR (the mingw-w64 builds)
// the few results within kReferenceTolerance of a midpoint stay unsettled, and a test that
// meets one ends skipped, saying so, after judging all others.
constexpr long double kReferenceTolerance = 0x1p-60L;
#ifdef MORVEX_HAVE_MPFR
constexpr long double kMpfrBand = 0x1p-40L;
constexpr long double kNearMidpoint = kMpfrBand;
#else
constexpr long double kNearMidpoint = kReferenceTolerance;
#endif

struct FloatTally {
    std::uint64_t checked = 0;
    std::uint64_t misrounded = 0;  // the other neighbour of the exact value
    std::uint64_t wrong = 0;       // not even a neighbour of the exact value
    std::uint64_t settled = 0;     // near a midpoint: judged against MPFR
    float firstBadArgument = 0.0f;
    // Arguments and results whose reference lies within kNearMidpoint of a midpoint, for
    // expectCorrectlyRounded to settle with MPFR (or, without MPFR, to skip).
    std::vector<std::pair<float, float>> nearMidpoint;

    void add(const FloatTally& other) {
        if (wrong == 0 && misrounded == 0) firstBadArgument = other.firstBadArgument;
        checked += other.checked;
        misrounded += other.misrounded;
        wrong += other.wrong;
        settled += other.settled;
        nearMidpoint.insert(nearMidpoint.end(), other.nearMidpoint.begin(), other.nearMidpoint.end());
    }

    void countBad(float argument, bool isNeighbour) {
        if (misrounded == 0 && wrong == 0) firstBadArgument = argument;
        ++(isNeighbour ? misrounded : wrong);
    }
};

// Judges result = f(argument) against a finite long double reference: result must be the
// reference rounded once to float, sign of zero included. A result whose reference lies near
// a midpoint is only recorded, for expectCorrectlyRounded.
void judgeFloat(FloatTally& tally, float argument, float result, long double reference) {
    ++tally.checked;
    const auto nearest = static_cast<float>(reference);
    const float other = static_cast<long double>(nearest) < reference
                            ? std::nextafter(nearest, kInfinityF)
                            : std::nextafter(nearest, -kInfinityF);
    const long double midpoint = (static_cast<long double>(nearest) + other) / 2.0L;
    if (std::fabs(reference - midpoint) <= kNearMidpoint * std::fabs(reference)) {
        tally.nearMidpoint.emplace_back(argument, result);
        return;
    }
    if (result == nearest && std::signbit(result) == std::signbit(nearest)) return;
    tally.countBad(argument, result == other);
}

enum class FloatFunction { Log10, Atan };

#ifdef MORVEX_HAVE_MPFR
// f(x) correctly rounded to float: MPFR rounds to 24 bits within float's exponent range,
// subnormals through mpfr_subnormalize (the way MPFR's manual emulates IEEE arithmetic).
// Changes MPFR's exponent range for the call: main thread only.
float correctlyRoundedFloat(FloatFunction function, float x) {
    const mpfr_exp_t previousMin = mpfr_get_emin();
    const mpfr_exp_t previousMax = mpfr_get_emax();
    // MPFR's significands lie in [1/2, 1): 2^-149 is 0.5 * 2^-148, FLT_MAX below 2^128.
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    mpfr_t argument;
    mpfr_t value;
    mpfr_init2(argument, 24);
    mpfr_init2(value, 24);
    mpfr_set_flt(argument, x, MPFR_RNDN);  // exact: a float has 24 bits
    int inexact = function == FloatFunction::Log10 ? mpfr_log10(value, argument, MPFR_RNDN)
                                                   : mpfr_atan(value, argument, MPFR_RNDN);
    inexact = mpfr_subnormalize(value, inexact, MPFR_RNDN);
    const float result = mpfr_get_flt(value, MPFR_RNDN);  // exact: value has float's bits
    mpfr_clear(argument);
    mpfr_clear(value);
    mpfr_set_emin(previousMin);
    mpfr_set_emax(previousMax);
    return result;
}
#endif

// Settles the results recorded near a midpoint against MPFR, then asserts that no result
// was misrounded or wrong. Without MPFR, a test that met such results ends skipped.
void expectCorrectlyRounded(FloatTally& tally, FloatFunction function) {
#ifdef MORVEX_HAVE_MPFR
    for (const auto& [argument, result] : tally.nearMidpoint) {
        const float expected = correctlyRoundedFloat(function, argument);
        ++tally.settled;
        if (std::bit_cast<std::uint32_t>(result) == std::bit_cast<std::uint32_t>(expected)) continue;
        tally.countBad(argument, result == std::nextafter(expected, kInfinityF) ||
                                     result == std::nextafter(expected, -kInfinityF));
    }
#else
    static_cast<void>(function);
#endif
    EXPECT_EQ(tally.wrong, 0u) << "first at " << tally.firstBadArgument;
    EXPECT_EQ(tally.misrounded, 0u) << "first at " << tally.firstBadArgument;
    ::testing::Test::RecordProperty("checked", std::to_string(tally.checked));
    ::testing::Test::RecordProperty("settledByMpfr", std::to_string(tally.settled));
#ifndef MORVEX_HAVE_MPFR
    if (!tally.nearMidpoint.empty()) {
        GTEST_SKIP() << tally.nearMidpoint.size() << " of " << tally.checked
                     << " results lie too close to a midpoint between two floats for the long double"
                        " reference, first at "
                     << tally.nearMidpoint.front().first
                     << ", and this build has no MPFR to settle them (all others are judged)";
    }
#endif
}

// Floats spread evenly over their bit patterns (so evenly in log scale) from first to last,
// plus as many random bit patterns in the same range (std::mt19937 is the same everywhere).
std::vector<float> floatSample(std::uint32_t first, std::uint32_t last, std::uint32_t count) {
    std::vector<float> sample;
    sample.reserve(2 * static_cast<std::size_t>(count));
    const std::uint64_t span = static_cast<std::uint64_t>(last) - first;
    for (std::uint32_t i = 0; i < count; ++i) {
        sample.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(first + span * i / count)));
    }
    std::mt19937 random(20240611u);
    for (std::uint32_t i = 0; i < count; ++i) {
        sample.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(first + random() % (span + 1))));
    }
    return sample;
}

constexpr std::uint32_t kSmallestPositive = 0x00000001u;  // 2^-149
constexpr std::uint32_t kLargestFinite = 0x7f7fffffu;

// --- judging double results --------------------------------------------------------------

// |result - reference| in units of the last place of a double at the reference.
long double ulpError(double result, long double reference) {
    int exponent = 0;
    std::frexp(static_cast<double>(reference), &exponent);
    const long double ulp = std::ldexp(1.0L, std::max(exponent - 53, -1074));
    return std::fabs(static_cast<long double>(result) - reference) / ulp;
}

// sin x in long double with the reduction done here, in two parts of pi/2 (the first with 40
// bits, so k times it and x minus that are exact; the second rounded to 64 bits, from a 300-bit
// evaluation of pi). mingw-w64's sinl is the x87 fsin, which reduces with a 66-bit pi and
// loses most digits near multiples of pi after a few periods; on |r| <= pi/4 it is exact to
// about an ulp of long double, like glibc's.
long double referenceSin(double x) {
    constexpr long double kHalfPiPart1 = 0xc90fdaa221000000p-63L;
    constexpr long double kHalfPiPart2 = 0xd18469898cc51702p-104L;
    constexpr long double kTwoOverPi = 0.6366197723675813430755351L;
    const long double k = std::round(static_cast<long double>(x) * kTwoOverPi);
    const long double r = (static_cast<long double>(x) - k * kHalfPiPart1) - k * kHalfPiPart2;
    switch (static_cast<long long>(k) & 3) {
        case 0: return std::sin(r);
        case 1: return std::cos(r);
        case 2: return -std::sin(r);
        default: return -std::cos(r);
    }
}

// --- log10Float --------------------------------------------------------------------------

struct FloatCase { float x, expected; };

// The C function's special values; log10 of an exact power of ten is that exact integer.
constexpr FloatCase kLog10Cases[] = {
    //   x                 expected
    { 0.0f,              -kInfinityF },
    { -0.0f,             -kInfinityF },
    { kInfinityF,         kInfinityF },
    { 1.0f,               0.0f       },
    { 10.0f,              1.0f       },
    { 100.0f,             2.0f       },
    { 1000.0f,            3.0f       },
    { 1e4f,               4.0f       },
    { 1e5f,               5.0f       },
    { 1e6f,               6.0f       },
    { 1e7f,               7.0f       },
    { 1e8f,               8.0f       },
    { 1e9f,               9.0f       },
    { 1e10f,             10.0f       },  // 5^10 < 2^24: the last power of ten a float holds
};

TEST(PortableMath, Log10FloatSpecialValuesAndPowersOfTen) {
    for (const FloatCase& c : kLog10Cases) {
        SCOPED_TRACE(c.x);
        const float result = log10Float(c.x);
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(std::signbit(result) && c.expected == 0.0f);  // log10(1) is +0
    }
    for (const float x : {-1.0f, -1e-30f, -kInfinityF, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(std::isnan(log10Float(x)));
    }
}

// Every positive finite float, subnormals included, in a million-point sample. The float
// results are correctly rounded: no misrounded case met, and the exhaustive sweep below
// (all 2^32 patterns) met none either.
TEST(PortableMath, Log10FloatIsCorrectlyRounded) {
    if (!kWideLongDouble) GTEST_SKIP() << "long double is no wider than double here";
    FloatTally tally;
    for (const float x : floatSample(kSmallestPositive, kLargestFinite, 500000)) {
        judgeFloat(tally, x, log10Float(x), std::log10(static_cast<long double>(x)));
    }
    expectCorrectlyRounded(tally, FloatFunction::Log10);
}

// --- atanFloat ---------------------------------------------------------------------------

TEST(PortableMath, AtanFloatSpecialValues) {
    // atanf(+-inf) is pi/2 rounded to float, 1.5707964f, as the C functions give it.
    EXPECT_EQ(atanFloat(kInfinityF), 1.5707964f);
    EXPECT_EQ(atanFloat(-kInfinityF), -1.5707964f);
    // The sign of zero survives (the corner factor shifts negative angles by pi).
    EXPECT_EQ(std::bit_cast<std::uint32_t>(atanFloat(0.0f)), 0x00000000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(atanFloat(-0.0f)), 0x80000000u);
    EXPECT_TRUE(std::isnan(atanFloat(std::numeric_limits<float>::quiet_NaN())));
}

TEST(PortableMath, AtanFloatIsOddAndCorrectlyRounded) {
    if (!kWideLongDouble) GTEST_SKIP() << "long double is no wider than double here";
    FloatTally tally;
    for (const float x : floatSample(kSmallestPositive, kLargestFinite, 500000)) {
        const float result = atanFloat(x);
        judgeFloat(tally, x, result, std::atan(static_cast<long double>(x)));
        ASSERT_EQ(atanFloat(-x), -result) << x;
    }
    expectCorrectlyRounded(tally, FloatFunction::Atan);
}

// --- the results nearest a midpoint ------------------------------------------------------

struct HardCase { FloatFunction function; float x, expected; };
// The arguments whose log10 or atan lies nearest a midpoint between two floats (within 2^-53
// of it, relative), from the exhaustive sweep; the expected values are MPFR's, rounded to
// float's 24 bits. The atan one is the argument that atanFloat takes on its double-double path.
constexpr HardCase kHardCases[] = {
    //   function              x                  expected
    { FloatFunction::Log10,  0x1.1727b8p-91f,  -0x1.b5b2aep+4f },
    { FloatFunction::Log10,  0x1.5cf1a6p-88f,  -0x1.a5b2aep+4f },
    { FloatFunction::Log10,  0x1.fddcf4p-98f,  -0x1.d33a46p+4f },
    { FloatFunction::Log10,  0x1.7bdb9p+12f,    0x1.e451ap+1f  },
    { FloatFunction::Log10,  0x1.9be058p+65f,   0x1.3c6028p+4f },
    { FloatFunction::Log10,  0x1.0acfc8p+67f,   0x1.42fdd8p+4f },
    { FloatFunction::Log10,  0x1.4d83bap+70f,   0x1.52fdd8p+4f },
    { FloatFunction::Log10,  0x1.b25878p+95f,   0x1.cd3d38p+4f },
    { FloatFunction::Atan,   0x1.1ad646p-4f,    0x1.1a6386p-4f },
    { FloatFunction::Atan,  -0x1.1ad646p-4f,   -0x1.1a6386p-4f },
};

// These are checked on every platform, where the samples above rarely come this close.
TEST(PortableMath, FloatResultsNearestAMidpointAreCorrectlyRounded) {
    for (const HardCase& c : kHardCases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.function == FloatFunction::Log10 ? log10Float(c.x) : atanFloat(c.x), c.expected);
#ifdef MORVEX_HAVE_MPFR
        EXPECT_EQ(correctlyRoundedFloat(c.function, c.x), c.expected);  // the table as transcribed
#endif
    }
}

// --- sinDouble ---------------------------------------------------------------------------

TEST(PortableMath, SinDoubleSpecialValues) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(sinDouble(0.0)), 0x0000000000000000u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(sinDouble(-0.0)), 0x8000000000000000u);
    EXPECT_EQ(sinDouble(1e-300), 1e-300);
    EXPECT_EQ(sinDouble(-1e-300), -1e-300);
    EXPECT_EQ(sinDouble(1.5707963267948966), 1.0);  // pi/2 rounded: sin = 1 - 1.9e-33
    // NaN, infinities, and arguments beyond the reduction's range (2^20).
    for (const double x : {kNaN, kInfinity, -kInfinity, 0x1.0000000000001p+20, -1e300}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(std::isnan(sinDouble(x)));
    }
    EXPECT_FALSE(std::isnan(sinDouble(0x1p+20)));
}

struct DoubleRange { double low, high, maxUlps; };
// [0, 2] is the fast path, and [0, pi/2] holds the engine's sines: measured 0.75 ulp on
// [0, pi/4] (the sine series), 0.60 above (the cosine of pi/2 - x). Beyond, the Cody-Waite
// reduction feeds the same two kernels: measured 0.78 ulp up to 1e5.
constexpr DoubleRange kSineRanges[] = {
    //   low                  high                  maxUlps
    { 0.0,                  0.7853981633974483,    0.8  },
    { 0.7853981633974483,   2.0,                   0.65 },
    { -100.0,               100.0,                 0.8  },
    { -1e5,                 1e5,                   0.8  },
    { -0x1p+20,             0x1p+20,               0.8  },
};

TEST(PortableMath, SinDoubleIsWithinItsUlpBound) {
    if (!kWideLongDouble) GTEST_SKIP() << "long double is no wider than double here";
    std::mt19937_64 random(20240611u);
    for (const DoubleRange& range : kSineRanges) {
        SCOPED_TRACE(testing::Message() << "[" << range.low << ", " << range.high << "]");
        constexpr int kCount = 200000;
        long double worst = 0.0L;
        double worstAt = 0.0;
        for (int i = 0; i < kCount; ++i) {
            // Evenly spaced points, then random ones.
            const double fraction = i < kCount / 2 ? static_cast<double>(i) / (kCount / 2)
                                                   : static_cast<double>(random() >> 11) * 0x1p-53;
            const double x = range.low + (range.high - range.low) * fraction;
            const long double error = ulpError(sinDouble(x), referenceSin(x));
            if (error > worst) {
                worst = error;
                worstAt = x;
            }
        }
        EXPECT_LT(worst, range.maxUlps) << "at " << worstAt;
    }
}

// sin(-x) = -sin x to the bit: the fast path covers only [0, 2], so negative arguments take
// the reduction, which must mirror it.
TEST(PortableMath, SinDoubleIsOdd) {
    std::mt19937_64 random(7u);
    for (int i = 0; i < 10000; ++i) {
        const double x = static_cast<double>(random() >> 11) * 0x1p-53 * 1000.0;
        ASSERT_EQ(sinDouble(-x), -sinDouble(x)) << x;
    }
}

// --- atan2Double -------------------------------------------------------------------------

struct Atan2Case { double y, x, expected; };
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// The C function's special values (C17 Annex F.10.1.4), each with both signs of y.
constexpr Atan2Case kAtan2Cases[] = {
    //   y            x            expected
    { 0.0,          0.0,          0.0              },
    { 0.0,         -0.0,          kPi              },
    { 0.0,         -1.0,          kPi              },
    { 0.0,          1.0,          0.0              },
    { 1.0,          0.0,          kHalfPi          },
    { 1.0,         -0.0,          kHalfPi          },
    { 1.0,         -kInfinity,    kPi              },
    { 1.0,          kInfinity,    0.0              },
    { kInfinity,    1.0,          kHalfPi          },
    { kInfinity,   -1.0,          kHalfPi          },
    { kInfinity,   -kInfinity,    2.356194490192345 },
    { kInfinity,    kInfinity,    0.7853981633974483 },
    { 1.0,          1.0,          0.7853981633974483 },
    { 1.0,         -1.0,          2.356194490192345 },
};

TEST(PortableMath, Atan2DoubleSpecialValues) {
    for (const Atan2Case& c : kAtan2Cases) {
        for (const double sign : {1.0, -1.0}) {
            const double y = sign * c.y;
            SCOPED_TRACE(testing::Message() << "y=" << y << " x=" << c.x);
            const double result = atan2Double(y, c.x);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(sign * c.expected));
        }
    }
    EXPECT_TRUE(std::isnan(atan2Double(kNaN, 1.0)));
    EXPECT_TRUE(std::isnan(atan2Double(1.0, kNaN)));
    EXPECT_TRUE(std::isnan(atan2Double(kNaN, kInfinity)));
}

TEST(PortableMath, Atan2DoubleIsWithinHalfAnUlpAndAFraction) {
    if (!kWideLongDouble) GTEST_SKIP() << "long double is no wider than double here";
    std::mt19937_64 random(20240611u);
    const auto unit = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    // The engine's arguments: y in [0, 1], x = sqrt(1 - y^2); then both in [0, 1]; then any
    // signs and magnitudes (random bit patterns), for the quadrants and the scaling.
    long double worst[3] = {0.0L, 0.0L, 0.0L};
    for (int i = 0; i < 300000; ++i) {
        const double sine = unit();
        const double y[3] = {sine, unit(), std::bit_cast<double>(random())};
        const double x[3] = {std::sqrt(1.0 - sine * sine), unit(), std::bit_cast<double>(random())};
        for (int k = 0; k < 3; ++k) {
            if (std::isnan(y[k]) || std::isnan(x[k])) continue;
            const long double reference = std::atan2(static_cast<long double>(y[k]), static_cast<long double>(x[k]));
            const long double error = ulpError(atan2Double(y[k], x[k]), reference);
            if (error > worst[k]) worst[k] = error;
        }
    }
    // The angle is formed as a double-double and rounded once: measured 0.5005 ulp (the
    // reference's own error shows in the last digit).
    for (const long double w : worst) EXPECT_LT(w, 0.501L);
}

// --- the same bits everywhere ------------------------------------------------------------

// FNV-1a over the result bits of a fixed sample. The expected digests were recorded on x86-64
// Linux; the Windows builds (mingw-w64 under Wine) must reproduce them, which is the point of
// these functions. A deliberate change to any function changes its digest here too.
std::uint64_t fnv1a(std::uint64_t hash, std::uint64_t bits) {
    for (int i = 0; i < 8; ++i) {
        hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 0x100000001b3u;
    }
    return hash;
}

TEST(PortableMath, ResultBitsMatchTheRecordedDigests) {
    std::uint64_t log10Digest = 0xcbf29ce484222325u;
    std::uint64_t atanDigest = 0xcbf29ce484222325u;
    for (const float x : floatSample(kSmallestPositive, 0xff7fffffu, 50000)) {
        log10Digest = fnv1a(log10Digest, std::bit_cast<std::uint32_t>(log10Float(x)));
        atanDigest = fnv1a(atanDigest, std::bit_cast<std::uint32_t>(atanFloat(x)));
    }
    std::uint64_t sinDigest = 0xcbf29ce484222325u;
    std::uint64_t atan2Digest = 0xcbf29ce484222325u;
    std::mt19937_64 random(99u);
    for (int i = 0; i < 100000; ++i) {
        const double unit = static_cast<double>(random() >> 11) * 0x1p-53;
        sinDigest = fnv1a(sinDigest, std::bit_cast<std::uint64_t>(sinDouble(unit * 1.5707963267948966)));
        sinDigest = fnv1a(sinDigest, std::bit_cast<std::uint64_t>(sinDouble((unit - 0.5) * 2e5)));
        const double other = static_cast<double>(random() >> 11) * 0x1p-53;
        atan2Digest = fnv1a(atan2Digest, std::bit_cast<std::uint64_t>(atan2Double(unit, other)));
        atan2Digest = fnv1a(atan2Digest, std::bit_cast<std::uint64_t>(atan2Double(unit - 0.5, other - 0.5)));
    }
    EXPECT_EQ(log10Digest, 0xa5cc44e11e76917bu);
    EXPECT_EQ(atanDigest, 0x0d15b070fd6b0e72u);
    EXPECT_EQ(sinDigest, 0x7cb4f3baa062c115u);
    EXPECT_EQ(atan2Digest, 0x735df412685529fbu);
}

// --- exhaustive sweeps -------------------------------------------------------------------

// Every one of the 2^32 float bit patterns through log10Float and atanFloat, against the long
// double references, on all cores: a few minutes on 8. The workers only record the results
// near a midpoint; MPFR settles them afterwards, on the main thread. Out of the default run:
// set MORVEX_EXHAUSTIVE=1 to run it (ctest -L exhaustive).
template <typename Function, typename Reference>
FloatTally sweepAllFloats(Function function, Reference reference) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<FloatTally> tallies(threads);
    std::vector<std::uint64_t> unexpected(threads, 0);
    std::vector<std::thread> workers;
    constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
    for (unsigned t = 0; t < threads; ++t) {
        // Each worker counts in its own locals and stores once: shared counters would bounce
        // one cache line between all cores.
        workers.emplace_back([&, t] {
            FloatTally tally;
            std::uint64_t nonFinite = 0;
            for (std::uint64_t bits = t; bits < kPatterns; bits += threads) {
                const auto x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
                const float result = function(x);
                const long double expected = reference(static_cast<long double>(x));
                if (std::isfinite(expected)) {
                    judgeFloat(tally, x, result, expected);
                } else if (!(std::isnan(expected) ? std::isnan(result)
                                                  : static_cast<long double>(result) == expected)) {
                    ++nonFinite;
                }
            }
            tallies[t] = std::move(tally);
            unexpected[t] = nonFinite;
        });
    }
    for (std::thread& worker : workers) worker.join();
    FloatTally total;
    for (const FloatTally& tally : tallies) total.add(tally);
    for (const std::uint64_t count : unexpected) total.wrong += count;
    return total;
}

bool exhaustiveRequested() {
    const char* value = std::getenv("MORVEX_EXHAUSTIVE");
    return value != nullptr && std::string_view(value) == "1";
}

// Prints what a sweep judged: the count of results settled by MPFR is the one figure a
// sweep has beside its verdict.
void printSweep(const char* name, const FloatTally& tally) {
    std::printf("%s: %llu finite results, %llu misrounded, %llu wrong, %llu near a midpoint, %llu of them "
                "settled by MPFR\n",
                name, static_cast<unsigned long long>(tally.checked),
                static_cast<unsigned long long>(tally.misrounded), static_cast<unsigned long long>(tally.wrong),
                static_cast<unsigned long long>(tally.nearMidpoint.size()),
                static_cast<unsigned long long>(tally.settled));
}

TEST(PortableMath, ExhaustiveLog10FloatOverAllFloats) {
    if (!exhaustiveRequested()) GTEST_SKIP() << "set MORVEX_EXHAUSTIVE=1 to sweep all 2^32 floats";
    if (!kWideLongDouble) GTEST_SKIP() << "long double is no wider than double here";
    FloatTally tally = sweepAllFloats(log10Float, [](long double x) { return std::log10(x); });
    expectCorrectlyRounded(tally, FloatFunction::Log10);
    printSweep("log10Float", tally);
}

TEST(PortableMath, ExhaustiveAtanFloatOverAllFloats) {
    if (!exhaustiveRequested()) GTEST_SKIP() << "set MORVEX_EXHAUSTIVE=1 to sweep all 2^32 floats";
    if (!kWideLongDouble) GTEST_SKIP() << "long double is no wider than double here";
    FloatTally tally = sweepAllFloats(atanFloat, [](long double x) { return std::atan(x); });
    expectCorrectlyRounded(tally, FloatFunction::Atan);
    printSweep("atanFloat", tally);
}

}  // namespace
}  // namespace morvex
