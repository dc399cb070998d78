// The stress loop at full capacity: 256 loads x 250 points x 1551 levels, and one whole
// analysis of a bundled example.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/RunSequence.h"
#include "input/ProblemData.h"
#include "soil/SublayerBuilder.h"
#include "stress/StressGrid.h"

namespace morvex {
namespace {

// Records are neither kept nor counted. DoNotOptimize on each record's data still forces the text
// to be produced.
class DiscardSink final : public RecordSink {
public:
    void writeRecord(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
};

enum class LoadMix { Circles, Rectangles, Mixed };

// The deepest profile (775 sublayers), points on a 25 x 10 grid, loads spread over it.
std::unique_ptr<ProblemData> capacityProblem(LoadMix mix) {
    auto problem = std::make_unique<ProblemData>();
    problem->layerCount = 1;
    // Layers and points are indexed from 1 here, so slot 0 is left unused.
    problem->layers[1] = {1, 387.5f, 110.0f, 1, 1.0f};
    problem->pointCount = kMaxPoints;
    for (int i = 1; i <= kMaxPoints; ++i) {
        SettlementPoint& p = problem->points[static_cast<std::size_t>(i)];
        p.number = i;
        // Point i sits at column (i-1) % 25 and row (i-1) / 25. For example, i = 26 lands at (0,
        // 9) and i = 250 at (180, 81).
        p.x = static_cast<float>((i - 1) % 25) * 7.5f;
        p.y = static_cast<float>((i - 1) / 25) * 9.0f;
        p.startLayer = 1;
    }
    buildSublayers(*problem);
    // The Mixed case keeps the last 16 area slots for pile groups. areaCount excludes them, and
    // the j > areaCount test below picks them out.
    const int piles = mix == LoadMix::Mixed ? 16 : 0;
    problem->areaCount = kMaxAreas - piles;
    problem->pileGroupCount = piles;
    problem->pileType = 2;
    for (int j = 1; j <= kMaxAreas; ++j) {
        LoadedArea& area = problem->areas[static_cast<std::size_t>(j)];
        // For example, j = 1 gives (37.25, 11.5). The moduli keep each centre within x 0.25 to
        // 179.25 and y 0.5 to 89.5, over the points' spread.
        area.x = static_cast<float>((j * 37) % 180) + 0.25f;
        area.y = static_cast<float>((j * 11) % 90) + 0.5f;
        area.xLength = 6.0f + static_cast<float>(j % 5);
        area.yLength = 4.0f + static_cast<float>(j % 3);
        // Every fourth load has no slope. The rest get 0.5 * (j % 7) - 1.5, which lies in -1.5 to
        // 1.5, so j = 1 gives -1.0 and j = 3 gives 0.0.
        area.slope = (j % 4 == 0) ? 0.0f : 0.5f * static_cast<float>(j % 7) - 1.5f;
        area.loading = 1.5f;
        area.elevation = static_cast<float>(j % 3);
        // Under Mixed, even j becomes a circle and odd j a rectangle, before the pile-group
        // override.
        const bool circle = mix == LoadMix::Circles || (mix == LoadMix::Mixed && j % 2 == 0);
        area.shape = circle ? kShapeCircle : kShapeRectangle;
        // In the Circles and Rectangles cases areaCount equals kMaxAreas, so no slot is turned
        // into a pile group.
        if (j > problem->areaCount) {
            area.shape = kShapePileGroup;
            area.pileType = 2;
            area.pileValue1 = 10.0f;
            area.pileValue2 = 40.0f;
            area.loading = 800.0f;
        }
    }
    return problem;
}

void accumulateAtCapacity(benchmark::State& state, LoadMix mix) {
    // The problem is built once, outside the timed loop, so only the accumulation is measured.
    auto problem = capacityProblem(mix);
    DiscardSink log;
    for (auto _ : state) {
        accumulateStresses(*problem, log);
        benchmark::DoNotOptimize(problem->grid.stressIncrease[775][125]);
    }
    // The rate counts one unit per load, point and level, using kMaxAreas even in the Mixed case
    // where 16 of the loads are pile groups.
    state.counters["levels/s"] = benchmark::Counter(
        static_cast<double>(kMaxAreas) * kMaxPoints * problem->levelCount * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

void BM_StressGridAllCircles(benchmark::State& state) { accumulateAtCapacity(state, LoadMix::Circles); }
void BM_StressGridAllRectangles(benchmark::State& state) { accumulateAtCapacity(state, LoadMix::Rectangles); }
void BM_StressGridMixed(benchmark::State& state) { accumulateAtCapacity(state, LoadMix::Mixed); }
// A single iteration per case, reported in seconds.
BENCHMARK(BM_StressGridAllCircles)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_StressGridAllRectangles)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_StressGridMixed)->Unit(benchmark::kSecond)->Iterations(1);

// A whole analysis of the warehouse example, files and all, in a scratch directory.
void BM_WarehouseExampleRun(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / "morvex-bench-run";
    fs::create_directories(scratch);
    // overwrite_existing lets a copy left in the scratch directory by an earlier run be replaced
    // instead of stopping the copy.
    fs::copy_file(fs::path(MORVEX_SOURCE_DIR) / "examples/warehouse-us/warehouse.dat", scratch / "warehouse.dat",
                  fs::copy_options::overwrite_existing);
    RunManifest manifest;
    manifest.versionLabel = "BENCH       ";
    manifest.inputPath = (scratch / "warehouse.dat").string();
    manifest.outputPath = (scratch / "warehouse.out").string();
    manifest.plotPath = (scratch / "warehouse.plt").string();
    manifest.logPath = (scratch / "warehouse.log").string();
    // The same ProblemData is passed to every iteration's run.
    auto problem = std::make_unique<ProblemData>();
    DiscardSink console;
    for (auto _ : state) {
        const RunResult result = runAnalysis(*problem, manifest, console, ManifestSource::Given);
        benchmark::DoNotOptimize(result.status);
    }
    // Removes the copied input and every output written under the scratch directory.
    fs::remove_all(scratch);
}
BENCHMARK(BM_WarehouseExampleRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvex
