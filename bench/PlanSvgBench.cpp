// The plan view's contours on the tanks example (two tanks 30 m and 20 m across): from a 40 x 40
// grid refined near the loads' rims (what `morvex run --svg --grid 40 40` does) against the
// plain 40 x 40 grid, each timed whole: the plan of points, their analysis and the drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "export/PlanGeometry.h"
#include "export/PlanSvg.h"
#include "export/RefinedGrid.h"
#include "morvex/morvex.hpp"

namespace morvex {
namespace {

const ProblemRead& tanks() {
    static const ProblemRead read = readLegacyProblem(std::string(MORVEX_SOURCE_DIR) + "/examples/tanks-si/tanks.dat");
    return read;
}

void BM_PlanSvgTanksRefinedGrid(benchmark::State& state) {
    const Problem& problem = tanks().problem;
    const Results results = analyse(problem);
    Options options;
    options.threads = 1;
    for (auto _ : state) {
        const RefinedGrid refined = refinedGridOverLoads(problem, 40, 40);
        const Results grid = analyse(withRefinedGrid(problem, refined), options);
        PlanOptions plan;
        plan.contourResults = &grid;
        plan.refinedGrid = &refined;
        benchmark::DoNotOptimize(planSvg(problem, &results, plan));
        state.counters["points"] = static_cast<double>(refined.points.size());
    }
}
BENCHMARK(BM_PlanSvgTanksRefinedGrid)->Unit(benchmark::kMillisecond);

void BM_PlanSvgTanksPlainGrid(benchmark::State& state) {
    const Problem& problem = tanks().problem;
    const Results results = analyse(problem);
    Options options;
    options.threads = 1;
    for (auto _ : state) {
        const Results grid = analyse(gridOverLoads(problem, 40, 40), options);
        PlanOptions plan;
        plan.contourResults = &grid;
        benchmark::DoNotOptimize(planSvg(problem, &results, plan));
    }
}
BENCHMARK(BM_PlanSvgTanksPlainGrid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvex
