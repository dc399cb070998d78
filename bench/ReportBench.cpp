// The legacy renderers at the input file's capacity: Tables 6 and 7 of 250 points and 775
// sublayers (387,500 F fields each, with the plot file's point section), and the run log's
// 64,000 progress lines of 256 loads at 250 points, into a sink that keeps nothing.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "input/ProblemReader.h"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "morvex/soil_profile.hpp"
#include "legacy/RunLog.h"
#include "legacy/SettlementTable.h"
#include "legacy/StressTable.h"
#include "textio/RecordSink.h"

namespace morvex {
namespace {

// A sink that touches every record, so the writer cannot be optimised away.
class CountingSink final : public RecordSink {
public:
    void writeRecord(std::string_view text) override { bytes_ += text.size() + 2; }
    std::size_t bytes() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

struct CapacityResults {
    Problem problem;
    SoilProfile profile;
    Results results;
};

CapacityResults capacityResults() {
    CapacityResults capacity;
    capacity.problem.title = {"REPORT BENCHMARK", "250 POINTS, 775 SUBLAYERS"};
    for (int p = 1; p <= kMaxPoints; ++p) capacity.problem.points.push_back({p, static_cast<float>(p), 0.0f, 1});
    capacity.profile.sublayers.resize(kMaxSublayers);
    for (int level = 0; level <= 2 * kMaxSublayers; ++level) {
        capacity.profile.levelDepth.push_back(0.25f * static_cast<float>(level));
    }
    capacity.results = Results(kMaxPoints, kMaxSublayers, capacity.profile.levelDepth.size());
    // Values with full float digits, so every field rounds.
    float value = 0.123456f;
    for (std::size_t p = 0; p < kMaxPoints; ++p) {
        for (std::size_t s = 0; s < kMaxSublayers; ++s) {
            capacity.results.averageIncrease(p)[s] = value;
            capacity.results.sublayerSettlement(p)[s] = value * 0.01f;
            value = value * 1.0001f + 0.0137f;
            if (value > 900.0f) value = 0.123456f;
        }
        capacity.results.totalSettlement(p) = value;
    }
    return capacity;
}

void BM_ResultTablesAtCapacity(benchmark::State& state) {
    const CapacityResults capacity = capacityResults();
    for (auto _ : state) {
        CountingSink report;
        CountingSink plot;
        writeStressTable(report, capacity.problem, capacity.profile, capacity.results);
        writeSettlementTable(report, plot, capacity.problem, capacity.profile, capacity.results);
        benchmark::DoNotOptimize(report.bytes() + plot.bytes());
    }
    state.SetItemsProcessed(state.iterations() * 2 * kMaxPoints * kMaxSublayers);  // F fields
}
BENCHMARK(BM_ResultTablesAtCapacity)->Unit(benchmark::kMillisecond);

void BM_ProgressLinesAtCapacity(benchmark::State& state) {
    for (auto _ : state) {
        CountingSink log;
        writeStressProgress(log, kMaxAreas - 16, 16, kMaxPoints);
        benchmark::DoNotOptimize(log.bytes());
    }
    state.SetItemsProcessed(state.iterations() * kMaxAreas * kMaxPoints);  // records
}
BENCHMARK(BM_ProgressLinesAtCapacity)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvex
