// The engine's own elementary functions beside the C library's, each over 256 fixed arguments
// of the kind the engine passes: items/s is calls per second. The library rows are there for
// comparison only; the engine calls none of them.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "numeric/DoubleLanes.h"
#include "numeric/FloatLanes.h"
#include "numeric/PortableMath.h"
#include "platform/InstructionSet.h"

namespace morvex {
namespace {

constexpr int kArgumentCount = 256;

// Quadrature nodes: evenly over (0, pi/2].
std::array<double, kArgumentCount> sineArguments() {
    std::array<double, kArgumentCount> arguments{};
    for (int i = 0; i < kArgumentCount; ++i) {
        arguments[static_cast<std::size_t>(i)] = (i + 1) * (1.5707963267948966 / kArgumentCount);
    }
    return arguments;
}

// Corner-factor quotients: 0.01 to 100 in log scale, every other one negative.
std::array<float, kArgumentCount> atanArguments() {
    std::array<float, kArgumentCount> arguments{};
    for (int i = 0; i < kArgumentCount; ++i) {
        // The exponent runs from -2 up to -2 + 4 * 255/256 = 1.984375, so the magnitudes go from
        // 0.01 to about 96.5 and never quite reach 100.
        const float magnitude = std::pow(10.0f, -2.0f + 4.0f * static_cast<float>(i) / kArgumentCount);
        // Even indices keep the positive magnitude and odd indices negate it, so neighbouring
        // arguments alternate in sign.
        arguments[static_cast<std::size_t>(i)] = i % 2 == 0 ? magnitude : -magnitude;
    }
    return arguments;
}

// Stress ratios: 0.5 to 20.
std::array<float, kArgumentCount> log10Arguments() {
    std::array<float, kArgumentCount> arguments{};
    for (int i = 0; i < kArgumentCount; ++i) {
        // The top argument is 0.5 + 19.5 * 255/256, about 19.92, so 20 itself is not reached.
        arguments[static_cast<std::size_t>(i)] = 0.5f + 19.5f * static_cast<float>(i) / kArgumentCount;
    }
    return arguments;
}

// The circle factor's pairs: (s, sqrt(1 - s^2)) for s evenly over (0, 1).
using Pair = std::array<double, 2>;
std::array<Pair, kArgumentCount> atan2Arguments() {
    std::array<Pair, kArgumentCount> arguments{};
    for (int i = 0; i < kArgumentCount; ++i) {
        // s = (i + 1)/257 runs from 1/257 to 256/257 and never reaches 0 or 1. Both members of
        // each pair therefore stay positive, and each atan2 result lies strictly inside (0, pi/2).
        const double s = (i + 1) * (1.0 / (kArgumentCount + 1));
        arguments[static_cast<std::size_t>(i)] = {s, std::sqrt(1.0 - s * s)};
    }
    return arguments;
}

// The consolidation series' exponents, -M^2 Tv: evenly over [-60, 0).
std::array<double, kArgumentCount> expArguments() {
    std::array<double, kArgumentCount> arguments{};
    for (int i = 0; i < kArgumentCount; ++i) {
        // These are the midpoints of 256 intervals of width 0.234375: the first is -59.8828125 and
        // the last is -0.1171875, so 0 is never passed.
        arguments[static_cast<std::size_t>(i)] = -60.0 + (i + 0.5) * (60.0 / kArgumentCount);
    }
    return arguments;
}

// One timed state iteration makes all 256 calls. DoNotOptimize on each result keeps every call,
// and items/s divides those calls by time. The argument table is built by the caller before the
// timing loop starts.
template <typename Argument, typename Function>
void callOverArguments(benchmark::State& state, const std::array<Argument, kArgumentCount>& arguments,
                       Function function) {
    for (auto _ : state) {
        for (const Argument x : arguments) benchmark::DoNotOptimize(function(x));
    }
    state.SetItemsProcessed(state.iterations() * kArgumentCount);
}

void BM_SinDouble(benchmark::State& state) {
    callOverArguments(state, sineArguments(), [](double x) { return sinDouble(x); });
}
void BM_SinLibrary(benchmark::State& state) {
    callOverArguments(state, sineArguments(), [](double x) { return std::sin(x); });
}
void BM_AtanFloat(benchmark::State& state) {
    callOverArguments(state, atanArguments(), [](float x) { return atanFloat(x); });
}
void BM_AtanLibrary(benchmark::State& state) {
    callOverArguments(state, atanArguments(), [](float x) { return atanf(x); });
}
void BM_Log10Float(benchmark::State& state) {
    callOverArguments(state, log10Arguments(), [](float x) { return log10Float(x); });
}
void BM_Log10Library(benchmark::State& state) {
    callOverArguments(state, log10Arguments(), [](float x) { return log10f(x); });
}
void BM_Atan2Double(benchmark::State& state) {
    // The first member of the pair is passed as y and the second as x. The lane form below splits
    // the pairs the same way.
    callOverArguments(state, atan2Arguments(), [](Pair p) { return atan2Double(p[0], p[1]); });
}
void BM_Atan2Library(benchmark::State& state) {
    callOverArguments(state, atan2Arguments(), [](Pair p) { return std::atan2(p[0], p[1]); });
}
void BM_ExpDouble(benchmark::State& state) {
    callOverArguments(state, expArguments(), [](double x) { return expDouble(x); });
}
void BM_ExpLibrary(benchmark::State& state) {
    callOverArguments(state, expArguments(), [](double x) { return std::exp(x); });
}
BENCHMARK(BM_SinDouble);
BENCHMARK(BM_SinLibrary);
BENCHMARK(BM_AtanFloat);
BENCHMARK(BM_AtanLibrary);
BENCHMARK(BM_Log10Float);
BENCHMARK(BM_Log10Library);
BENCHMARK(BM_Atan2Double);
BENCHMARK(BM_Atan2Library);
BENCHMARK(BM_ExpDouble);
BENCHMARK(BM_ExpLibrary);

// The vector forms over the same arguments, one benchmark per instruction set (0 scalar, 1 SSE2,
// 2 AVX2, 3 AVX-512); a set this processor lacks is skipped.
void BM_SinDoubleLanes(benchmark::State& state) {
    // state.range(0) is cast straight to InstructionSet, so the 0 to 3 of DenseRange must match
    // the enum's values. The label is set before the support check, so a skipped row still shows
    // its set's name.
    const auto set = static_cast<InstructionSet>(state.range(0));
    state.SetLabel(std::string(instructionSetName(set)));
    if (!isSupported(set)) {
        // Returning here, before the timing loop, leaves the skipped row with no timing at all.
        state.SkipWithError("not supported by this processor");
        return;
    }
    const std::array<double, kArgumentCount> arguments = sineArguments();
    std::array<double, kArgumentCount> results{};
    for (auto _ : state) {
        sinDoubleLanes(set, arguments.data(), results.data(), kArgumentCount);
        // ClobberMemory together with DoNotOptimize on the results pointer makes the stores into
        // results count as observed, so results that are never read are not dropped.
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kArgumentCount);
}
void BM_Atan2DoubleLanes(benchmark::State& state) {
    const auto set = static_cast<InstructionSet>(state.range(0));
    state.SetLabel(std::string(instructionSetName(set)));
    if (!isSupported(set)) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    // The lane form takes y and x as separate arrays, so the pairs are split once, outside the
    // timed loop.
    std::array<double, kArgumentCount> y{};
    std::array<double, kArgumentCount> x{};
    const std::array<Pair, kArgumentCount> pairs = atan2Arguments();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        y[i] = pairs[i][0];
        x[i] = pairs[i][1];
    }
    std::array<double, kArgumentCount> results{};
    for (auto _ : state) {
        atan2DoubleLanes(set, y.data(), x.data(), results.data(), kArgumentCount);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kArgumentCount);
}
void BM_Log10FloatLanes(benchmark::State& state) {
    const auto set = static_cast<InstructionSet>(state.range(0));
    state.SetLabel(std::string(instructionSetName(set)));
    if (!isSupported(set)) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    const std::array<float, kArgumentCount> arguments = log10Arguments();
    std::array<float, kArgumentCount> results{};
    for (auto _ : state) {
        // This lane form is given the arrays themselves rather than pointers and a count.
        log10FloatLanes(set, arguments, results);
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kArgumentCount);
}
// DenseRange(0, 3) registers four rows for each lane benchmark, one per instruction set.
BENCHMARK(BM_SinDoubleLanes)->DenseRange(0, 3);
BENCHMARK(BM_Atan2DoubleLanes)->DenseRange(0, 3);
BENCHMARK(BM_Log10FloatLanes)->DenseRange(0, 3);

}  // namespace
}  // namespace morvex
