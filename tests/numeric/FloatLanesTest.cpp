#include "numeric/FloatLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "numeric/PortableMath.h"

namespace morvex {
namespace {

constexpr InstructionSet kVectorSets[] = {InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512};

std::uint32_t bitsOf(float x) { return std::bit_cast<std::uint32_t>(x); }
float floatOf(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// A lane function and the scalar function it must equal, bit for bit.
struct LaneFunction {
    const char* name;
    void (*lanes)(InstructionSet, std::span<const float>, std::span<float>);
    float (*scalar)(float);
};
constexpr LaneFunction kAtanLanes = {"atanFloatLanes", atanFloatLanes, atanFloat};
constexpr LaneFunction kLog10Lanes = {"log10FloatLanes", log10FloatLanes, log10Float};

// The first argument whose lane result differs from the scalar one in any bit (NaN payloads
// included), or nullopt.
std::optional<float> firstDifference(const LaneFunction& function, InstructionSet set, const std::vector<float>& x) {
    std::vector<float> lanes(x.size());
    function.lanes(set, x, lanes);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (bitsOf(lanes[i]) != bitsOf(function.scalar(x[i]))) return x[i];
    }
    return std::nullopt;
}

// Runs the arguments through every supported set in runs of every length up to a few
// registers, so every tail length is met and each argument lands in many lane positions.
void expectEqualInEveryLanePosition(const LaneFunction& function, const std::vector<float>& arguments) {
    for (const InstructionSet set : kVectorSets) {
        if (!isSupported(set)) continue;
        SCOPED_TRACE(instructionSetName(set));
        for (std::size_t length = 1; length <= 40; ++length) {
            for (std::size_t start = 0; start + length <= arguments.size(); start += length) {
                const std::vector<float> x(arguments.begin() + static_cast<std::ptrdiff_t>(start),
                                           arguments.begin() + static_cast<std::ptrdiff_t>(start + length));
                const std::optional<float> difference = firstDifference(function, set, x);
                ASSERT_FALSE(difference) << "at " << *difference << " (bits " << std::hex << bitsOf(*difference) << ")";
            }
        }
    }
}

void expectEqualOnEverySet(const LaneFunction& function, const std::vector<float>& x) {
    for (const InstructionSet set : kVectorSets) {
        if (!isSupported(set)) continue;
        SCOPED_TRACE(instructionSetName(set));
        const std::optional<float> difference = firstDifference(function, set, x);
        EXPECT_FALSE(difference) << "at " << *difference << " (bits " << std::hex << bitsOf(*difference) << ")";
    }
}

// Centres with their neighbours, each with both signs, and NaNs (quiet and signalling, with
// payloads).
std::vector<float> withNeighboursAndSigns(const std::vector<float>& centres) {
    std::vector<float> arguments;
    for (const float centre : centres) {
        for (const float x : {centre, std::nextafter(centre, 0.0f), std::nextafter(centre, 1e38f)}) {
            arguments.push_back(x);
            arguments.push_back(-x);
        }
    }
    for (const std::uint32_t nan : {0x7fc00000u, 0xffc00000u, 0x7fc12345u, 0x7f800001u, 0xff9abcdeu}) {
        arguments.push_back(floatOf(nan));
    }
    return arguments;
}

// Where atanFloat branches or its table reduction changes breakpoint: zeros, infinities, 1,
// the midpoints between sixteenths (16x = k + 1/2) and between their reciprocals (16/x = k +
// 1/2), 32 (16/x = 1/2), the argument that takes the double-double path, and the extremes of
// the float range.
TEST(FloatLanes, AtanLanesMatchTheScalarFunctionAtItsBoundaries) {
    std::vector<float> centres = {0.0f,
                                  1.0f,
                                  32.0f,
                                  0x1.1ad646p-4f,
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::denorm_min(),
                                  1e-30f,
                                  1e30f};
    for (int k = 0; k <= 16; ++k) {
        const float half = static_cast<float>(k) + 0.5f;
        centres.push_back(half / 16.0f);
        centres.push_back(16.0f / half);
    }
    expectEqualInEveryLanePosition(kAtanLanes, withNeighboursAndSigns(centres));
}

// Random bit patterns (every exponent alike) and random arguments in the corner factor's
// range, [0, 1e4], where the values cluster.
TEST(FloatLanes, AtanLanesMatchTheScalarFunctionOnRandomFloats) {
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> typical(0.0f, 1e4f);
    std::vector<float> x;
    for (int i = 0; i < 400003; ++i) x.push_back(i % 2 == 0 ? floatOf(static_cast<std::uint32_t>(random())) : typical(random));
    expectEqualOnEverySet(kAtanLanes, x);
}

// Where log10Float branches or reads the exponent differently: zeros, infinities, the
// subnormals (scaled first) up to the least normal float, the mantissa split at sqrt(1/2) in
// a normal and a subnormal binade, 1, the powers of ten, the largest float; and the four
// arguments whose double-double sum has its high part exactly on a midpoint between two floats
// (the first rounds away from the even neighbour, the others to it). Negative ones give NaN.
TEST(FloatLanes, Log10LanesMatchTheScalarFunctionAtItsBoundaries) {
    std::vector<float> centres = {0.0f,
                                  std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::denorm_min(),
                                  floatOf(0x00400000u),
                                  std::numeric_limits<float>::min(),
                                  floatOf(0x3f3504f4u),
                                  floatOf(0x0000b505u),
                                  1.0f,
                                  std::numeric_limits<float>::max(),
                                  0x1.fddcf4p-98f,
                                  0x1.7bdb9p+12f,
                                  0x1.0acfc8p+67f,
                                  0x1.4d83bap+70f};
    for (float power = 10.0f; power <= 1e10f; power *= 10.0f) {
        centres.push_back(power);
        centres.push_back(1.0f / power);
    }
    expectEqualInEveryLanePosition(kLog10Lanes, withNeighboursAndSigns(centres));
}

// Floats spread evenly over all 2^32 bit patterns (both signs, subnormals, NaNs), random
// stress ratios in [0.5, 20], where the time analysis reads its curves, and random bit
// patterns.
TEST(FloatLanes, Log10LanesMatchTheScalarFunctionOnSpreadFloats) {
    std::mt19937 random(20261215u);
    std::uniform_real_distribution<float> ratio(0.5f, 20.0f);
    std::vector<float> x;
    for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 32); bits += 20011u) x.push_back(floatOf(static_cast<std::uint32_t>(bits)));
    for (int i = 0; i < 100003; ++i) x.push_back(ratio(random));
    for (int i = 0; i < 100003; ++i) x.push_back(floatOf(static_cast<std::uint32_t>(random())));
    expectEqualOnEverySet(kLog10Lanes, x);
}

// Every one of the 2^32 float bit patterns through every supported instruction set, against
// the scalar function, on all cores. Out of the default run: set MORVEX_EXHAUSTIVE=1 (ctest -L
// exhaustive).
void expectEqualOverAllFloats(const LaneFunction& function) {
    const char* requested = std::getenv("MORVEX_EXHAUSTIVE");
    if (requested == nullptr || std::string_view(requested) != "1") {
        GTEST_SKIP() << "set MORVEX_EXHAUSTIVE=1 to sweep all 2^32 floats";
    }
    std::vector<InstructionSet> sets;
    for (const InstructionSet set : kVectorSets) {
        if (isSupported(set)) sets.push_back(set);
    }
    constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
    constexpr std::size_t kBlock = std::size_t{1} << 16;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::vector<std::uint64_t>> differences(threads, std::vector<std::uint64_t>(sets.size(), 0));
    std::vector<std::vector<std::uint32_t>> firstAt(threads, std::vector<std::uint32_t>(sets.size(), 0));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::vector<float> x(kBlock);
            std::vector<float> scalar(kBlock);
            std::vector<float> lanes(kBlock);
            for (std::uint64_t block = t * kBlock; block < kPatterns; block += threads * kBlock) {
                for (std::size_t i = 0; i < kBlock; ++i) x[i] = floatOf(static_cast<std::uint32_t>(block + i));
                for (std::size_t i = 0; i < kBlock; ++i) scalar[i] = function.scalar(x[i]);
                for (std::size_t s = 0; s < sets.size(); ++s) {
                    function.lanes(sets[s], x, lanes);
                    for (std::size_t i = 0; i < kBlock; ++i) {
                        if (bitsOf(lanes[i]) == bitsOf(scalar[i])) continue;
                        if (differences[t][s]++ == 0) firstAt[t][s] = bitsOf(x[i]);
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    for (std::size_t s = 0; s < sets.size(); ++s) {
        std::uint64_t total = 0;
        std::uint32_t first = 0;
        for (unsigned t = 0; t < threads; ++t) {
            if (total == 0 && differences[t][s] != 0) first = firstAt[t][s];
            total += differences[t][s];
        }
        EXPECT_EQ(total, 0u) << instructionSetName(sets[s]) << ": first at bits " << std::hex << first;
        std::printf("%s, %s: 4294967296 floats, %llu different from the scalar function\n", function.name,
                    std::string(instructionSetName(sets[s])).c_str(), static_cast<unsigned long long>(total));
    }
}

TEST(FloatLanes, ExhaustiveAtanLanesOverAllFloats) { expectEqualOverAllFloats(kAtanLanes); }

TEST(FloatLanes, ExhaustiveLog10LanesOverAllFloats) { expectEqualOverAllFloats(kLog10Lanes); }

}  // namespace
}  // namespace morvex
