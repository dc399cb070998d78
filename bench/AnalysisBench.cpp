// The analysis at the legacy capacity (256 loads x 250 points x 1551 levels), a problem beyond
// it (10,000 points), and one whole legacy run of a bundled example, files and all.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "analysis/Analysis.h"
#include "engine/RunSequence.h"
#include "input/ProblemReader.h"
#include "platform/InstructionSet.h"

namespace morvex {
namespace {

// Chooses which loads capacityProblem builds: all circles, all rectangles, all pile groups, or a
// mix of the three.
enum class LoadMix { Circles, Rectangles, PileGroups, Mixed };

// Points on a 25-column grid below `depth` of soil (775 sublayers at the legacy limit of
// 387.5), `loadCount` loads spread over them.
Problem capacityProblem(LoadMix mix, int pointCount, float depth = 387.5f, int loadCount = kMaxAreas) {
    Problem problem;
    problem.layers.push_back({1, depth, 110.0f, 1, 1.0f});
    CompressibilityCurve curve;
    curve.slope = 0.05f;
    problem.curves.push_back(curve);
    // Point i sits in column (i-1)%25 and row (i-1)/25, so point 27 lands at x 7.5, y 9.
    for (int i = 1; i <= pointCount; ++i) {
        SettlementPoint p;
        p.number = i;
        p.x = static_cast<float>((i - 1) % 25) * 7.5f;
        p.y = static_cast<float>((i - 1) / 25) * 9.0f;
        p.startLayer = 1;
        problem.points.push_back(p);
    }
    // Mixed makes one load in sixteen a pile group, so 256 loads give 16 pile groups, namely loads
    // 241 to 256.
    const int piles = mix == LoadMix::PileGroups ? loadCount : mix == LoadMix::Mixed ? loadCount / 16 : 0;
    for (int j = 1; j <= loadCount; ++j) {
        // The multipliers and moduli scatter the loads over about 180 by 90: load 5 sits at x
        // 5.25, y 55.5.
        const float x = static_cast<float>((j * 37) % 180) + 0.25f;
        const float y = static_cast<float>((j * 11) % 90) + 0.5f;
        const float xLength = 6.0f + static_cast<float>(j % 5);
        const float yLength = 4.0f + static_cast<float>(j % 3);
        // Pile groups take the last `piles` load numbers, and the rest become loaded areas.
        if (j > loadCount - piles) {
            problem.pileType = PileType::LoadTwoThirdsDown;
            problem.pileGroups.push_back({x, y, xLength, yLength, static_cast<float>(j % 3), 10.0f, 40.0f, 800.0f});
            continue;
        }
        LoadedArea area;
        area.x = x;
        area.y = y;
        area.xLength = xLength;
        area.yLength = yLength;
        // Every fourth load has no slope, and the others range from -1.5 to 1.5; load 1 gets -1.0.
        area.slope = (j % 4 == 0) ? 0.0f : 0.5f * static_cast<float>(j % 7) - 1.5f;
        area.loading = 1.5f;
        area.elevation = 0.0f;
        // In Mixed, even-numbered areas are circles and odd ones are rectangles.
        const bool circle = mix == LoadMix::Circles || (mix == LoadMix::Mixed && j % 2 == 0);
        area.shape = circle ? kShapeCircle : kShapeRectangle;
        problem.areas.push_back(area);
    }
    return problem;
}

// state.range(0): the thread count (0: one per core); the widest instruction set, or the
// one MORVEX_INSTRUCTION_SET names (as for IMORVEX hosts).
void analyseProblem(benchmark::State& state, const Problem& problem) {
    const auto pointCount = problem.points.size();
    // Pile groups count as loads for the rate, alongside the areas.
    const auto loadCount = problem.areas.size() + problem.pileGroups.size();
    std::size_t levels = 0;
    Options options;
    options.threads = static_cast<std::uint32_t>(state.range(0));
    // An unknown or unsupported name is ignored, leaving the options' default instruction set.
    if (const char* name = std::getenv("MORVEX_INSTRUCTION_SET")) {
        const std::optional<InstructionSet> set = instructionSetNamed(name);
        if (set && isSupported(*set)) options.instructionSet = set;
    }
    for (auto _ : state) {
        const Results analysis = analyse(problem, options);
        // The level count comes from the analysis itself, and the rate below uses the value from
        // the last iteration.
        levels = analysis.profile.levelDepth.size();
        // Reading one point's settlement and passing it to DoNotOptimize keeps the analysis from
        // being optimised away.
        benchmark::DoNotOptimize(analysis.totalSettlement(pointCount / 2));
    }
    // The rate is loads × points × levels per second; with the header's figures, one iteration
    // covers 256 × 250 × 1551 = 99,264,000.
    state.counters["levels/s"] = benchmark::Counter(static_cast<double>(loadCount) * static_cast<double>(pointCount) *
                                                        static_cast<double>(levels) *
                                                        static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_AnalysisAllCircles(benchmark::State& state) { analyseProblem(state, capacityProblem(LoadMix::Circles, kMaxPoints)); }
void BM_AnalysisAllRectangles(benchmark::State& state) {
    analyseProblem(state, capacityProblem(LoadMix::Rectangles, kMaxPoints));
}
void BM_AnalysisAllPileGroups(benchmark::State& state) {
    analyseProblem(state, capacityProblem(LoadMix::PileGroups, kMaxPoints));
}
void BM_AnalysisMixed(benchmark::State& state) { analyseProblem(state, capacityProblem(LoadMix::Mixed, kMaxPoints)); }
// Beyond the input file's capacity: 10,000 points under 32 loads, 50 length units of soil.
void BM_AnalysisMixed10000Points(benchmark::State& state) {
    analyseProblem(state, capacityProblem(LoadMix::Mixed, 10000, 50.0f, 32));
}
// Each case runs exactly once, timed in seconds, first on one thread (Arg 1) and then on one
// thread per core (Arg 0).
BENCHMARK(BM_AnalysisAllCircles)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);
BENCHMARK(BM_AnalysisAllRectangles)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);
BENCHMARK(BM_AnalysisAllPileGroups)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);
BENCHMARK(BM_AnalysisMixed)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);
BENCHMARK(BM_AnalysisMixed10000Points)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);

// The capacity problems with a time analysis: 60 output times from 1 day to 100,000 days,
// logarithmically spaced, the column drained at the surface (cv 1 ft2/day).
Problem withTimes(Problem problem) {
    Consolidation consolidation;
    for (int i = 0; i < 60; ++i) {
        // The exponent goes from 0 to 5 in 59 equal steps, so time 0 is 1 day, time 1 is about
        // 1.215 days and time 59 is 100,000 days.
        consolidation.times.push_back(static_cast<float>(std::pow(10.0, 5.0 * static_cast<double>(i) / 59.0)));
    }
    // Only layer 1 is given a cv, which is the single layer that capacityProblem builds.
    consolidation.layers.push_back({.layer = 1, .cv = 1.0f});
    problem.consolidation = consolidation;
    return problem;
}
void BM_TimesAllCircles(benchmark::State& state) {
    analyseProblem(state, withTimes(capacityProblem(LoadMix::Circles, kMaxPoints)));
}
void BM_TimesAllRectangles(benchmark::State& state) {
    analyseProblem(state, withTimes(capacityProblem(LoadMix::Rectangles, kMaxPoints)));
}
void BM_TimesAllPileGroups(benchmark::State& state) {
    analyseProblem(state, withTimes(capacityProblem(LoadMix::PileGroups, kMaxPoints)));
}
void BM_TimesMixed(benchmark::State& state) { analyseProblem(state, withTimes(capacityProblem(LoadMix::Mixed, kMaxPoints))); }
BENCHMARK(BM_TimesAllCircles)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);
BENCHMARK(BM_TimesAllRectangles)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);
BENCHMARK(BM_TimesAllPileGroups)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);
BENCHMARK(BM_TimesMixed)->Unit(benchmark::kSecond)->Iterations(1)->ArgName("threads")->Arg(1)->Arg(0);

// A whole analysis of the warehouse example, files and all, in a scratch directory.
void BM_WarehouseExampleRun(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The scratch directory name is fixed, and create_directories does nothing if it already
    // exists.
    const fs::path scratch = fs::temp_directory_path() / "morvex-bench-run";
    fs::create_directories(scratch);
    // Overwriting lets a rerun start from a fresh copy of the example input.
    fs::copy_file(fs::path(MORVEX_SOURCE_DIR) / "examples/warehouse-us/warehouse.dat", scratch / "warehouse.dat",
                  fs::copy_options::overwrite_existing);
    // The state, and the manifest inside it, are built once and reused by every iteration.
    auto legacy = std::make_unique<LegacyState>();
    RunManifest& manifest = legacy->manifest;
    // The label is five letters padded with spaces to twelve characters.
    manifest.versionLabel = "BENCH       ";
    manifest.inputPath = (scratch / "warehouse.dat").string();
    manifest.outputPath = (scratch / "warehouse.out").string();
    manifest.plotPath = (scratch / "warehouse.plt").string();
    manifest.logPath = (scratch / "warehouse.log").string();
    DiscardSink console;
    for (auto _ : state) {
        // Each iteration is a full run that reads the copied input and writes the output, plot and
        // log files named in the manifest.
        const LegacyRunOutcome result = runLegacyAnalysis(*legacy, console, ManifestSource::Given);
        benchmark::DoNotOptimize(result.status);
    }
    // The directory is removed only after all iterations finish.
    fs::remove_all(scratch);
}
// No iteration count is fixed here, so the library picks how many runs to time, reported in
// milliseconds.
BENCHMARK(BM_WarehouseExampleRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvex
