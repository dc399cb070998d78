#include "numeric/DoubleLanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "numeric/PortableMath.h"

namespace morvex {
namespace {

constexpr InstructionSet kSets[] = {InstructionSet::Scalar, InstructionSet::SSE2, InstructionSet::AVX2,
                                    InstructionSet::AVX512};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Arguments at every edge of the fast paths' domains and beyond: signed zeros, infinities, NaN,
// subnormals, the tiny-argument limit 2^-26, the fast path's end 1.625 and the reduction's
// 2^20 (each with its neighbours), table breakpoints, the atan2 quotient limit 2^-54 and the
// denominator range 2^-400 to 2^400, and arguments whose result lies nearest a midpoint.
std::vector<double> edgeArguments() {
    std::vector<double> edges = {0.0, -0.0, kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN(),
                                 0x1p-1074, 0x1p-1022, 0x1p-400, 0x1p+400, 0x1p-200, 0x1p-54, 0x1p-26, 1.625,
                                 0x1p+20, 1.5707963267948966, 0.5, 1.0, 1e300, 0x1.5p-20, 0x1.8p-25,
                                 0x1.035370a9f4d2dp-1, 0x1.6c6cbc45dc8dep+6, 3.0 / 128.0, 65.0 / 64.0};
    const std::size_t base = edges.size();
    for (std::size_t i = 0; i < base; ++i) {
        const double v = edges[i];
        if (!std::isfinite(v) || v == 0.0) continue;
        edges.push_back(std::nextafter(v, 0.0));
        edges.push_back(std::nextafter(v, kInfinity));
    }
    const std::size_t withNeighbours = edges.size();
    for (std::size_t i = 0; i < withNeighbours; ++i) edges.push_back(-edges[i]);
    return edges;
}

std::vector<double> sineArguments() {
    std::vector<double> x = edgeArguments();
    // Every row of the sine table, from either side of its breakpoint n/128 and at it: each
    // lane's look-up must read its own row and column.
    for (int n = 1; n <= 208; ++n) {
        const double breakpoint = n / 128.0;
        x.insert(x.end(), {breakpoint, breakpoint - 0x1p-9, breakpoint + 0x1p-9});
    }
    std::mt19937_64 random(31u);
    for (int i = 0; i < 20000; ++i) {
        const double unit = static_cast<double>(random() >> 11) * 0x1p-53;
        switch (i % 4) {
            case 0: x.push_back(unit * 1.5707963267948966); break;  // the engine's nodes
            case 1: x.push_back(std::bit_cast<double>(random())); break;
            case 2: x.push_back((unit - 0.5) * 8.0); break;
            default: x.push_back(std::ldexp(unit, -static_cast<int>(random() % 40))); break;
        }
    }
    return x;
}

void atan2Arguments(std::vector<double>& y, std::vector<double>& x) {
    const std::vector<double> edges = edgeArguments();
    for (const double a : edges) {
        for (const double b : edges) {
            y.push_back(a);
            x.push_back(b);
        }
    }
    // Every row of the arctangent table: quotients i/64 and between them, flat and steep.
    for (int i = 0; i <= 64; ++i) {
        const double quotient = i / 64.0;
        y.insert(y.end(), {quotient, quotient + 0x1p-8, 3.0, -1.0});
        x.insert(x.end(), {1.0, 1.0, 3.0 * quotient + 0x1p-20, -quotient - 0x1p-9});
    }
    std::mt19937_64 random(32u);
    for (int i = 0; i < 20000; ++i) {
        const double u = static_cast<double>(random() >> 11) * 0x1p-53;
        const double v = static_cast<double>(random() >> 11) * 0x1p-53;
        switch (i % 4) {
            case 0: y.push_back(u); x.push_back(std::sqrt(1.0 - u * u)); break;  // the circle factor's
            case 1: y.push_back(u - 0.5); x.push_back(v - 0.5); break;
            case 2: y.push_back(std::bit_cast<double>(random())); x.push_back(std::bit_cast<double>(random())); break;
            default: y.push_back(std::ldexp(u, -static_cast<int>(random() % 80))); x.push_back(v); break;
        }
    }
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Whole arrays (not a multiple of any width), every length up to 17 (each tail), and in place.
TEST(DoubleLanes, SinLanesGiveTheScalarBitsOnEverySet) {
    const std::vector<double> x = sineArguments();
    std::vector<double> expected(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) expected[i] = sinDouble(x[i]);
    ASSERT_NE(x.size() % 8, 0u);
    for (const InstructionSet set : kSets) {
        if (!isSupported(set)) continue;
        SCOPED_TRACE(std::string(instructionSetName(set)));
        std::vector<double> out(x.size());
        sinDoubleLanes(set, x.data(), out.data(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_TRUE(sameBits(out[i], expected[i])) << "x = " << x[i];
        for (std::size_t n = 0; n <= 17; ++n) {
            std::vector<double> prefix(n + 1, 7.0);  // the element past n must stay untouched
            sinDoubleLanes(set, x.data() + 100, prefix.data(), n);
            for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(sameBits(prefix[i], expected[100 + i])) << n;
            EXPECT_EQ(prefix[n], 7.0);
        }
        std::vector<double> inPlace = x;
        sinDoubleLanes(set, inPlace.data(), inPlace.data(), inPlace.size());
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_TRUE(sameBits(inPlace[i], expected[i])) << "x = " << x[i];
    }
}

TEST(DoubleLanes, Atan2LanesGiveTheScalarBitsOnEverySet) {
    std::vector<double> y;
    std::vector<double> x;
    atan2Arguments(y, x);
    if (y.size() % 8 == 0) {
        y.push_back(0.25);
        x.push_back(0.75);
    }
    std::vector<double> expected(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) expected[i] = atan2Double(y[i], x[i]);
    for (const InstructionSet set : kSets) {
        if (!isSupported(set)) continue;
        SCOPED_TRACE(std::string(instructionSetName(set)));
        std::vector<double> out(y.size());
        atan2DoubleLanes(set, y.data(), x.data(), out.data(), y.size());
        for (std::size_t i = 0; i < y.size(); ++i) {
            ASSERT_TRUE(sameBits(out[i], expected[i])) << "y = " << y[i] << ", x = " << x[i];
        }
        for (std::size_t n = 0; n <= 17; ++n) {
            std::vector<double> prefix(n + 1, 7.0);
            atan2DoubleLanes(set, y.data() + 5000, x.data() + 5000, prefix.data(), n);
            for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(sameBits(prefix[i], expected[5000 + i])) << n;
            EXPECT_EQ(prefix[n], 7.0);
        }
        std::vector<double> inPlace = y;
        atan2DoubleLanes(set, inPlace.data(), x.data(), inPlace.data(), inPlace.size());
        for (std::size_t i = 0; i < y.size(); ++i) ASSERT_TRUE(sameBits(inPlace[i], expected[i])) << "y = " << y[i];
    }
}

}  // namespace
}  // namespace morvex
