#include "numeric/PortableMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

#include "numeric/AccurateMath.h"
#include "numeric/DoubleKernels.h"
#include "support/MpfrExpReference.h"
#include "support/MpfrReference.h"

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

// The double results are judged against MPFR's correctly rounded ones, bit for bit (sign of
// zero included). Builds without MPFR skip these tests.
struct DoubleTally {
    std::uint64_t checked = 0;
    std::uint64_t wrong = 0;
    double firstY = 0.0;  // the first argument (pair) misrounded
    double firstX = 0.0;

    void judge(double result, double expected, double y, double x = 0.0) {
        ++checked;
        if (std::bit_cast<std::uint64_t>(result) == std::bit_cast<std::uint64_t>(expected)) return;
        if (wrong++ == 0) {
            firstY = y;
            firstX = x;
        }
    }
};

std::string hex(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// A uniform double in [0, 1) (std::mt19937_64 is the same everywhere).
[[maybe_unused]] double unitDouble(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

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

// Where log10Float reads x = m 2^e off the bits: in every binade, the first and last mantissas
// and the two on either side of the split at sqrt(1/2) (fields 0x3504f3 and 0x3504f4), where e
// and m change together; and the subnormals, scaled to normal floats first: for each leading
// bit, that bit alone, all ones, and the two patterns on either side of the split.
TEST(PortableMath, Log10FloatIsCorrectlyRoundedWhereTheExponentIsReadOff) {
    if (!kWideLongDouble) GTEST_SKIP() << "long double is no wider than double here";
    std::vector<std::uint32_t> patterns;
    for (std::uint32_t exponentField = 1; exponentField <= 254; ++exponentField) {
        for (const std::uint32_t mantissa : {0x000000u, 0x000001u, 0x3504f3u, 0x3504f4u, 0x7fffffu}) {
            patterns.push_back((exponentField << 23) | mantissa);
        }
    }
    for (std::uint32_t bit = 0; bit < 23; ++bit) {
        const std::uint32_t split = 0xb504f4u >> (23 - bit);  // the leading 1 and 0x3504f4, cut short
        for (const std::uint32_t subnormal : {1u << bit, (2u << bit) - 1u, split, split + 1u}) {
            patterns.push_back(subnormal);
        }
    }
    FloatTally tally;
    for (const std::uint32_t bits : patterns) {
        const auto x = std::bit_cast<float>(bits);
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

struct SineRange { double low, high; int count; };
// The fast path's domain and the engine's range, [2^-26, 1.625] around (0, pi/2]; the tiny
// arguments below it (sin x rounds to x); and the accurate path's reduction beyond it, out to
// 2^20. Half of each count evenly spaced, half random.
constexpr SineRange kSineRanges[] = {
    //   low                  high                  count
    { 0x1p-26,              1.5707963267948966,    400000 },
    { 1.5707963267948966,   1.625,                  50000 },
    { 0x1p-30,              0x1p-20,                50000 },
    { -100.0,               100.0,                  20000 },
    { -0x1p+20,             0x1p+20,                20000 },
};

TEST(PortableMath, SinDoubleIsCorrectlyRounded) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the correctly rounded references";
#else
    std::mt19937_64 random(20240611u);
    for (const SineRange& range : kSineRanges) {
        SCOPED_TRACE(::testing::Message() << "[" << range.low << ", " << range.high << "]");
        DoubleTally tally;
        for (int i = 0; i < range.count; ++i) {
            const double fraction =
                i < range.count / 2 ? static_cast<double>(i) / (range.count / 2) : unitDouble(random);
            const double x = range.low + (range.high - range.low) * fraction;
            tally.judge(sinDouble(x), testing::referenceSin(x), x);
        }
        EXPECT_EQ(tally.wrong, 0u) << "first at x = " << hex(tally.firstY);
    }
#endif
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
            SCOPED_TRACE(::testing::Message() << "y=" << y << " x=" << c.x);
            const double result = atan2Double(y, c.x);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(sign * c.expected));
        }
    }
    EXPECT_TRUE(std::isnan(atan2Double(kNaN, 1.0)));
    EXPECT_TRUE(std::isnan(atan2Double(1.0, kNaN)));
    EXPECT_TRUE(std::isnan(atan2Double(kNaN, kInfinity)));
}

// Random arguments of five kinds: the circle factor's (sine, cosine) pairs; both in [0, 1]; the
// same in all four quadrants; magnitudes 2^-600 to 2^600 apart in either order (quotients that
// underflow to subnormals and zero, or that the fast path takes scaled); and random bit patterns
// (every sign, magnitude, subnormal and infinity; NaN skipped, it has its own test).
TEST(PortableMath, Atan2DoubleIsCorrectlyRounded) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the correctly rounded references";
#else
    std::mt19937_64 random(20240611u);
    constexpr int kCount = 150000;
    const char* const kKinds[] = {"sine and cosine", "unit square", "quadrants", "far apart", "bit patterns"};
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(kKinds[kind]);
        DoubleTally tally;
        for (int i = 0; i < kCount; ++i) {
            double y = unitDouble(random);
            double x = unitDouble(random);
            switch (kind) {
                case 0: x = std::sqrt(1.0 - y * y); break;
                case 1: break;
                case 2:
                    y = (random() & 1u) != 0 ? -y : y;
                    x = (random() & 1u) != 0 ? -x : x;
                    break;
                case 3: {
                    const int apart = static_cast<int>(random() % 1201) - 600;
                    y = std::ldexp(y, apart);
                    x = std::ldexp(x, -apart);
                    break;
                }
                default:
                    y = std::bit_cast<double>(random());
                    x = std::bit_cast<double>(random());
                    if (std::isnan(y) || std::isnan(x)) continue;
            }
            tally.judge(atan2Double(y, x), testing::referenceAtan2(y, x), y, x);
        }
        EXPECT_EQ(tally.wrong, 0u) << "first at y = " << hex(tally.firstY) << ", x = " << hex(tally.firstX);
    }
#endif
}

// A quotient below 2^-1022 can be a midpoint between two subnormals itself. The division rounds
// it to the even neighbour; atan Q lies just below Q, so atan2 rounds it down instead (up in
// magnitude never). Expected values by hand: Q = odd/2 units of 2^-1074 gives (odd - 1)/2 units.
struct SubnormalCase { double y, x, expected; };
constexpr double kTiny = 0x1p-1074;  // the smallest subnormal
constexpr SubnormalCase kSubnormalCases[] = {
    //   y              x            expected
    { 1.0 * kTiny,    2.0,         0.0          },  // Q = 0.5 units: the division gives 0 too
    { 3.0 * kTiny,    2.0,         1.0 * kTiny  },  // 1.5: the division gives 2
    { 7.0 * kTiny,    2.0,         3.0 * kTiny  },  // 3.5: the division gives 4
    { 7.0 * kTiny,    -2.0,        3.141592653589793 },  // pi - Q rounds to pi
    { 0x1.8p-1000,    0x1p+74,     1.0 * kTiny  },  // Q = 1.5 units, from normal arguments
    { 0x1.4p-1021,    0x1p+52,     0x0.0000000000002p-1022 },  // 2.5 units: even anyway
    { 0x1.000001p-1000, 0x1p+73,   0x0.0000000000002p-1022 },  // 2 units and a little
};

TEST(PortableMath, Atan2DoubleRoundsSubnormalMidpointsDown) {
    for (const SubnormalCase& c : kSubnormalCases) {
        for (const double sign : {1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message() << "y=" << hex(sign * c.y) << " x=" << hex(c.x));
            const double result = atan2Double(sign * c.y, c.x);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(sign * c.expected));
#ifdef MORVEX_HAVE_MPFR
            EXPECT_EQ(std::bit_cast<std::uint64_t>(testing::referenceAtan2(sign * c.y, c.x)),
                      std::bit_cast<std::uint64_t>(sign * c.expected));  // the table as reasoned
#endif
        }
    }
}

// --- expDouble ---------------------------------------------------------------------------

struct ExpCase { double x, expected; };
// The special values; the domain's ends, kExpLargestArgument and kExpSmallestArgument, and the
// doubles beyond them (the result below 2^-1022 is flushed to +0, not rounded to the subnormal
// 0x0.ffffffffffe7cp-1022); ln 2, 2 ln 2 and -2 ln 2 rounded, whose results round to powers of
// two; the tiny arguments whose 1 + x lies at or next to a midpoint beside 1 (2^-53 is one the
// fast path leaves). Expected values from MPFR, correctly rounded, but for the flushed +0.
constexpr ExpCase kExpCases[] = {
    //   x                          expected
    { 0.0,                       1.0                       },
    { -0.0,                      1.0                       },
    { 0x1p-1074,                 1.0                       },
    { -0x1p-1074,                1.0                       },
    { kInfinity,                 kInfinity                 },
    { -kInfinity,                0.0                       },
    { 1e300,                     kInfinity                 },
    { -1e300,                    0.0                       },
    { kExpLargestArgument,       0x1.fffffffffff2ap+1023   },
    { 0x1.62e42fefa39f0p+9,      kInfinity                 },  // the double above it
    { kExpSmallestArgument,      0x1.000000000007cp-1022   },
    { -0x1.6232bdd7abcd3p+9,     0.0                       },  // the double below it: flushed
    { -745.2,                    0.0                       },  // below 2^-1075: 0 anyway
    { 1.0,                       0x1.5bf0a8b145769p+1      },
    { -1.0,                      0x1.78b56362cef38p-2      },
    { -60.0,                     0x1.5ae191a99585ap-87     },
    { 700.0,                     0x1.d945df4f8ec8ep+1009   },
    { 0x1.62e42fefa39efp-1,      2.0                       },
    { 0x1.62e42fefa39efp+0,      4.0                       },
    { -0x1.62e42fefa39efp+0,     0.25                      },
    { 0x1p-53,                   0x1.0000000000001p+0      },  // 1 + 2^-53 + 2^-107
    { 0x1.fffffffffffffp-54,     1.0                       },
    { -0x1p-54,                  1.0                       },  // 1 - 2^-54 + 2^-109
    { -0x1.0000000000001p-54,    0x1.fffffffffffffp-1      },
    { -0x1p-53,                  0x1.fffffffffffffp-1      },
};

TEST(PortableMath, ExpDoubleSpecialValuesAndDomainEnds) {
    for (const ExpCase& c : kExpCases) {
        SCOPED_TRACE(hex(c.x));
        const double result = expDouble(c.x);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(c.expected)) << hex(result);
#ifdef MORVEX_HAVE_MPFR
        if (!std::isfinite(c.x)) continue;
        // The table as transcribed; a flushed result's true value is subnormal or smaller.
        if (c.expected == 0.0) {
            EXPECT_TRUE(testing::expIsBelowSmallestNormal(c.x));
        } else {
            EXPECT_EQ(testing::referenceExp(c.x), c.expected);
        }
#endif
    }
    for (const double x : {kNaN, -kNaN}) EXPECT_TRUE(std::isnan(expDouble(x)));
#ifdef MORVEX_HAVE_MPFR
    // The ends are the last arguments of their kind: one double further, exp x leaves the range.
    EXPECT_FALSE(testing::expIsBelowSmallestNormal(kExpSmallestArgument));
    EXPECT_TRUE(testing::expIsBelowSmallestNormal(std::nextafter(kExpSmallestArgument, -kInfinity)));
    EXPECT_TRUE(std::isfinite(testing::referenceExp(kExpLargestArgument)));
    EXPECT_FALSE(std::isfinite(testing::referenceExp(std::nextafter(kExpLargestArgument, kInfinity))));
#endif
}

// Random arguments of six kinds: the consolidation series' range [-60, 0]; the whole domain;
// log scale from 2^-60 to 2^9, either sign; the doubles next to multiples k ln 2/128 (the
// reduced argument r smallest, down to 2^-60) and halfway between them (r largest); and the
// last units of the domain at both ends (results next to 2^-1022 and to the largest double).
TEST(PortableMath, ExpDoubleIsCorrectlyRounded) {
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the correctly rounded references";
#else
    std::mt19937_64 random(20240611u);
    struct ExpKind { const char* name; int count; };
    constexpr ExpKind kKinds[] = {
        { "consolidation range", 1200000 }, { "whole domain", 1000000 },    { "log scale", 400000 },
        { "next to k ln 2/128", 200000 },   { "between them", 100000 },     { "domain ends", 100000 },
    };
    constexpr double kStep = 0x1.62e42fefa39efp-8;  // ln 2/128 rounded
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kKinds[kind].name);
        DoubleTally tally;
        for (int i = 0; i < kKinds[kind].count; ++i) {
            const double unit = unitDouble(random);
            const double k = static_cast<double>(static_cast<std::int64_t>(random() % 261633) - 130816);
            double x = 0.0;
            switch (kind) {
                case 0: x = -60.0 * unit; break;
                case 1: x = kExpSmallestArgument + (kExpLargestArgument - kExpSmallestArgument) * unit; break;
                case 2: {
                    const int exponent = static_cast<int>(random() % 70) - 60;
                    x = std::ldexp((random() & 1u) != 0 ? -1.0 - unit : 1.0 + unit, exponent);
                    break;
                }
                case 3: {
                    x = k * kStep;
                    const double direction = (i & 1) != 0 ? kInfinity : -kInfinity;
                    for (std::uint64_t steps = random() % 8; steps > 0; --steps) x = std::nextafter(x, direction);
                    break;
                }
                case 4: x = (k + 0.5) * kStep; break;
                default: x = (i & 1) != 0 ? kExpSmallestArgument + unit : kExpLargestArgument - unit;
            }
            if (!(x >= kExpSmallestArgument && x <= kExpLargestArgument)) continue;
            tally.judge(expDouble(x), testing::referenceExp(x), x);
        }
        EXPECT_EQ(tally.wrong, 0u) << "first at x = " << hex(tally.firstY);
        EXPECT_GT(tally.checked, static_cast<std::uint64_t>(kKinds[kind].count) * 9 / 10);
    }
#endif
}

// 1 + m 2^-53 for odd m is a midpoint between two doubles, and exp(m 2^-53) lies above it by
// about m^2 2^-107, too close for the fast path's bound (2^-77 of the result) while m < 2^15:
// these arguments, and their kin below 1, 1 - m 2^-54, are decided by the accurate path.
// Expected values by hand: exp x lies above the midpoint (the square term exceeds the cubic),
// so it rounds up, to 1 + (m + 1) 2^-53 and to 1 - (m - 1) 2^-54.
TEST(PortableMath, ExpDoubleRoundsTheMidpointsBesideOne) {
    int deferred = 0;
    for (int m = 1; m < 4096; m += 2) {
        const double step = static_cast<double>(m);
        const double above = step * 0x1p-53;
        const double below = -step * 0x1p-54;
        SCOPED_TRACE(m);
        EXPECT_EQ(expDouble(above), 1.0 + (step + 1.0) * 0x1p-53);
        EXPECT_EQ(expDouble(below), 1.0 - (step - 1.0) * 0x1p-54);
        double result = 0.0;
        deferred += roundsToOneDouble(expFastPath(above).mantissa, result) ? 0 : 1;
        if (m > 1) deferred += roundsToOneDouble(expFastPath(below).mantissa, result) ? 0 : 1;  // -2^-54: tiny
#ifdef MORVEX_HAVE_MPFR
        EXPECT_EQ(testing::referenceExp(above), 1.0 + (step + 1.0) * 0x1p-53);  // the reasoning checked
        EXPECT_EQ(testing::referenceExp(below), 1.0 - (step - 1.0) * 0x1p-54);
#endif
    }
    EXPECT_EQ(deferred, 2 * 2048 - 1);  // every one of them reached the accurate path
}

// --- the results nearest a midpoint (doubles) --------------------------------------------

struct HardDoubleCase { bool sine; double y, x, expected; };
// The arguments whose sin or atan2 lies nearest a midpoint between two doubles among those
// searched with MPFR: every argument in [0, pi/2] (sin) and every pair in the unit square or on
// the unit circle (atan2) whose fast path could not decide, among 10^9 random ones, and the
// multiples m 2^k of odd m < 4096 (sin x = x - x^3/6 + ... and atan x = x - x^3/3 + ... then
// have a cubic term that can fall on a midpoint exactly, leaving the next term to decide).
// Distances from the midpoint in ulps of the result in the comments; expected values from
// MPFR, correctly rounded.
constexpr HardDoubleCase kHardDoubleCases[] = {
    //  sine   y (or x)                  x                        expected
    { true,  0x1.5p-20,                0.0,                     0x1.4fffffffff9f9p-20 },  // 2^-32.9
    { true,  0x1.bp-20,                0.0,                     0x1.afffffffff33p-20  },  // 2^-31.1
    { true,  0x1.035370a9f4d2dp-1,     0.0,                     0x1.f0c248bfe5922p-2  },  // 2^-30.6
    { true,  0x1.39b187cea2008p+0,     0.0,                     0x1.e1c1845b8ba2bp-1  },  // 2^-30.6
    { true,  0x1.7b51f1dfd1088p-2,     0.0,                     0x1.72b458f7e7c67p-2  },  // 2^-29.7
    { false, 0x1.8p-25,                1.0,                     0x1.7fffffffffffcp-25 },  // 2^-47.4
    { false, 0x1.2p-22,                1.0,                     0x1.1ffffffffff87p-22 },  // 2^-37.5
    { false, 0x1.ep-22,                1.0,                     0x1.dfffffffffdcep-22 },  // 2^-33.8
    { false, 0x1.8f36e51fff788p-4,     0x1.fd8ff78bb2fb6p-1,    0x1.8fd964db4c3eap-4  },  // 2^-29.0
    { false, 0x1.183d060c92428p-2,     0x1.ec74237a45a8ep-1,    0x1.1bdc22b3a086ep-2  },  // 2^-28.6
    { false, 0x1.bcfaeaa2547dbp-1,     0x1.0e7804058882p-3,     0x1.6b84c0f1d2cc1p+0  },  // 2^-27.9
};

TEST(PortableMath, DoubleResultsNearestAMidpointAreCorrectlyRounded) {
    for (const HardDoubleCase& c : kHardDoubleCases) {
        SCOPED_TRACE(::testing::Message() << (c.sine ? "sin " : "atan2 ") << hex(c.y) << " " << hex(c.x));
        const double result = c.sine ? sinDouble(c.y) : atan2Double(c.y, c.x);
        EXPECT_EQ(result, c.expected) << hex(result);
        // The accurate path, which decides whatever the fast path cannot, decides these too.
        bool decided = false;
        const bool steep = c.y > c.x;
        const double accurate = c.sine ? sinAccurate(c.y, &decided)
                                       : atan2Accurate(steep ? c.x : c.y, steep ? c.y : c.x, steep, false, &decided);
        EXPECT_TRUE(decided);
        EXPECT_EQ(accurate, c.expected) << hex(accurate);
#ifdef MORVEX_HAVE_MPFR
        EXPECT_EQ(c.sine ? testing::referenceSin(c.y) : testing::referenceAtan2(c.y, c.x), c.expected);
        const double distance = c.sine ? testing::sinMidpointDistance(c.y) : testing::atan2MidpointDistance(c.y, c.x);
        EXPECT_LT(distance, 0x1p-27);  // the table as searched
#endif
    }
}

struct HardExpCase { double x, expected; };
// The arguments whose exp lies nearest a midpoint between two doubles among those known or
// searched: 0x1.9e9cbbfd6080bp-31 from the published searches for hard cases of exp (Lefevre and
// Muller), and the nearest among the arguments the fast path left of 10^9 random ones over
// [-60, 0] and the whole domain. Every one is left by the fast path, whose bound reaches past the
// midpoint. Distances from the midpoint in ulps of the result; expected values from MPFR.
constexpr HardExpCase kHardExpCases[] = {
    //   x                          expected
    { 0x1.9e9cbbfd6080bp-31,     0x1.000000033d398p+0      },  // 2^-58.6
    { -0x1.a8476f664db8ep+2,     0x1.5a4b5bd843d38p-10     },  // 2^-31.4
    { -0x1.5c830f3ad35fcp+4,     0x1.7d6a75cf1f144p-32     },  // 2^-29.7
    { -0x1.34da17b339ed2p+3,     0x1.0dc844e9939acp-14     },  // 2^-29.1
    { -0x1.cb51dece95f93p+4,     0x1.7fb4328e687a7p-42     },  // 2^-28.8
    { -0x1.06f2ed619952dp+9,     0x1.38f12d73d77d7p-759    },  // 2^-28.2
    { 0x1.3b4a42613ee54p+8,      0x1.d30c628972891p+454    },  // 2^-27.4
};

TEST(PortableMath, ExpResultsNearestAMidpointAreCorrectlyRounded) {
    for (const HardExpCase& c : kHardExpCases) {
        SCOPED_TRACE(hex(c.x));
        EXPECT_EQ(expDouble(c.x), c.expected) << hex(expDouble(c.x));
        double fast = 0.0;
        EXPECT_FALSE(roundsToOneDouble(expFastPath(c.x).mantissa, fast));
        bool decided = false;
        const double accurate = expAccurate(c.x, &decided);
        EXPECT_TRUE(decided);
        EXPECT_EQ(accurate, c.expected) << hex(accurate);
#ifdef MORVEX_HAVE_MPFR
        EXPECT_EQ(testing::referenceExp(c.x), c.expected);
        EXPECT_LT(testing::expMidpointDistance(c.x), 0x1p-27);  // the table as searched
#endif
    }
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
    std::uint64_t expDigest = 0xcbf29ce484222325u;
    for (int i = 0; i < 100000; ++i) {
        const double unit = static_cast<double>(random() >> 11) * 0x1p-53;
        expDigest = fnv1a(expDigest, std::bit_cast<std::uint64_t>(expDouble(-60.0 * unit)));
        expDigest = fnv1a(expDigest, std::bit_cast<std::uint64_t>(expDouble((unit - 0.5) * 1500.0)));
    }
    EXPECT_EQ(log10Digest, 0xa5cc44e11e76917bu);
    EXPECT_EQ(atanDigest, 0x0d15b070fd6b0e72u);
    EXPECT_EQ(sinDigest, 0xf1635749919ccc5cu);
    EXPECT_EQ(atan2Digest, 0xd6b57d7cd62cf6c0u);
    EXPECT_EQ(expDigest, 0x70add527096b0cd1u);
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

// Long random sweeps of the double functions against MPFR on all cores: 2 x 10^8 arguments each
// (sin over the engine's [0, pi/2] and its fast path's [2^-26, 1.625]; atan2 over (sine,
// cosine) pairs, the unit square and random bit patterns; exp over [-60, 0] and its whole
// domain), a few minutes on 8 cores. Out of
// the default run with the float sweeps (ctest -L exhaustive).
template <typename Draw>
DoubleTally sweepDoubles(std::uint64_t count, Draw draw) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<DoubleTally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937_64 random(0x5eed0000u + t);
            DoubleTally tally;
            for (std::uint64_t i = t; i < count; i += threads) draw(random, tally);
            tallies[t] = tally;
        });
    }
    for (std::thread& worker : workers) worker.join();
    DoubleTally total;
    for (const DoubleTally& tally : tallies) {
        if (total.wrong == 0 && tally.wrong != 0) {
            total.firstY = tally.firstY;
            total.firstX = tally.firstX;
        }
        total.checked += tally.checked;
        total.wrong += tally.wrong;
    }
    return total;
}

constexpr std::uint64_t kSweepCount = 200000000;

TEST(PortableMath, ExhaustiveSinDoubleAgainstMpfr) {
    if (!exhaustiveRequested()) GTEST_SKIP() << "set MORVEX_EXHAUSTIVE=1 for the long sweeps";
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the correctly rounded references";
#else
    ASSERT_TRUE(mpfr_buildopt_tls_p()) << "MPFR's exponent range must be per thread";
    const DoubleTally tally = sweepDoubles(kSweepCount, [](std::mt19937_64& random, DoubleTally& t) {
        const double unit = unitDouble(random);
        const double x = (random() & 1u) != 0 ? unit * 1.5707963267948966 : 0x1p-26 + unit * 1.625;
        t.judge(sinDouble(x), testing::referenceSin(x), x);
    });
    EXPECT_EQ(tally.wrong, 0u) << "first at x = " << hex(tally.firstY);
    std::printf("sinDouble: %llu arguments, %llu misrounded\n", static_cast<unsigned long long>(tally.checked),
                static_cast<unsigned long long>(tally.wrong));
#endif
}

// The sine's refined path sees only what the fast path leaves, about 3 arguments in 10,000: this
// sweep draws 10^10 arguments as above and checks the refined path's rounding of every one the
// fast path leaves (some 3 x 10^6) against MPFR, a minute or so on 8 cores.
TEST(PortableMath, ExhaustiveSinRefinedPathAgainstMpfr) {
    if (!exhaustiveRequested()) GTEST_SKIP() << "set MORVEX_EXHAUSTIVE=1 for the long sweeps";
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the correctly rounded references";
#else
    ASSERT_TRUE(mpfr_buildopt_tls_p()) << "MPFR's exponent range must be per thread";
    std::atomic<std::uint64_t> undecided{0};
    const DoubleTally tally = sweepDoubles(10000000000u, [&undecided](std::mt19937_64& random, DoubleTally& t) {
        const double unit = unitDouble(random);
        const double x = (random() & 1u) != 0 ? unit * 1.5707963267948966 : 0x1p-26 + unit * 1.625;
        double result = 0.0;
        if (!(x >= kSinTinyArgument && x <= kSinFastPathLimit) || roundsToOneDouble(sinFastPath(x), result)) return;
        if (!roundsToOneDouble(sinRefinedPath(x), result)) {
            ++undecided;
            return;
        }
        t.judge(result, testing::referenceSin(x), x);
    });
    EXPECT_EQ(tally.wrong, 0u) << "first at x = " << hex(tally.firstY);
    std::printf("sinRefinedPath: %llu arguments decided, %llu misrounded, %llu left to the accurate path\n",
                static_cast<unsigned long long>(tally.checked), static_cast<unsigned long long>(tally.wrong),
                static_cast<unsigned long long>(undecided.load()));
#endif
}

// exp over the consolidation range [-60, 0] and over its whole domain, against MPFR.
TEST(PortableMath, ExhaustiveExpDoubleAgainstMpfr) {
    if (!exhaustiveRequested()) GTEST_SKIP() << "set MORVEX_EXHAUSTIVE=1 for the long sweeps";
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the correctly rounded references";
#else
    ASSERT_TRUE(mpfr_buildopt_tls_p()) << "MPFR's exponent range must be per thread";
    const DoubleTally tally = sweepDoubles(kSweepCount, [](std::mt19937_64& random, DoubleTally& t) {
        const double unit = unitDouble(random);
        const double span = kExpLargestArgument - kExpSmallestArgument;
        const double x = (random() & 1u) != 0 ? -60.0 * unit : kExpSmallestArgument + span * unit;
        if (!(x >= kExpSmallestArgument && x <= kExpLargestArgument)) return;
        t.judge(expDouble(x), testing::referenceExp(x), x);
    });
    EXPECT_EQ(tally.wrong, 0u) << "first at x = " << hex(tally.firstY);
    std::printf("expDouble: %llu arguments, %llu misrounded\n", static_cast<unsigned long long>(tally.checked),
                static_cast<unsigned long long>(tally.wrong));
#endif
}

TEST(PortableMath, ExhaustiveAtan2DoubleAgainstMpfr) {
    if (!exhaustiveRequested()) GTEST_SKIP() << "set MORVEX_EXHAUSTIVE=1 for the long sweeps";
#ifndef MORVEX_HAVE_MPFR
    GTEST_SKIP() << "this build has no MPFR for the correctly rounded references";
#else
    ASSERT_TRUE(mpfr_buildopt_tls_p()) << "MPFR's exponent range must be per thread";
    const DoubleTally tally = sweepDoubles(kSweepCount, [](std::mt19937_64& random, DoubleTally& t) {
        double y = unitDouble(random);
        double x = unitDouble(random);
        switch (random() % 3) {
            case 0: x = std::sqrt(1.0 - y * y); break;
            case 1: break;
            default:
                y = std::bit_cast<double>(random());
                x = std::bit_cast<double>(random());
                if (std::isnan(y) || std::isnan(x)) return;
        }
        t.judge(atan2Double(y, x), testing::referenceAtan2(y, x), y, x);
    });
    EXPECT_EQ(tally.wrong, 0u) << "first at y = " << hex(tally.firstY) << ", x = " << hex(tally.firstX);
    std::printf("atan2Double: %llu argument pairs, %llu misrounded\n", static_cast<unsigned long long>(tally.checked),
                static_cast<unsigned long long>(tally.wrong));
#endif
}

}  // namespace
}  // namespace morvex
