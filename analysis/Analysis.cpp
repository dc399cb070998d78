#include "analysis/Analysis.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "consolidation/ConsolidationPlan.h"
#include "consolidation/TimeSettlement.h"
#include "model/ProblemCheck.h"
#include "platform/InstructionSet.h"
#include "platform/MachineMemory.h"
#include "platform/ParallelFor.h"
#include "platform/FloatEnvironment.h"
#include "settlement/Settlement.h"
#include "soil/Overburden.h"
#include "soil/SoilParameters.h"
#include "soil/StrainLookup.h"
#include "soil/SublayerBuilder.h"
#include "stress/StressColumn.h"

namespace morvex {

SoilProfile buildSoilProfile(const Problem& problem) {
    SoilProfile profile = buildSublayers(problem);
    computeOverburden(profile, gravityFactor(problem.unitSystem));
    computeInitialStrains(profile, problem);
    return profile;
}

namespace {

// Points a worker takes at a time: one, since a point's work (every load at every level)
// dwarfs the shared counter's increment and single points spread the last of the work evenly
// over the threads (four at a time left a ragged end worth a tenth of an eight-thread run);
// but for hundreds of thousands of points, enough at a time to keep each thread to some
// hundreds of chunks, which keeps the merge of their warnings short.
std::size_t chunkPoints(std::size_t points, std::size_t threads) {
    return std::max<std::size_t>(1, points / (threads * 256));
}

// One point's column, averages, strains and settlements, its warnings appended to `warnings`.
void computePoint(const Problem& problem, const SoilProfile& profile, const PreparedLoads& loads, std::size_t p,
                  Results& results, std::vector<Diagnostic>& warnings) {
    const SettlementPoint& point = problem.points[p];
    const std::int32_t start = profile.startSublayer(point.startLayer);
    std::span<float> column = results.stressIncrease(p);
    accumulatePointStress(loads, profile.levelDepth, PlanPoint{point.x, point.y}, column);
    averagePointStress(column, start, results.averageIncrease(p));
    // The rows come unzeroed; above the starting sublayer nothing settles.
    const auto above = static_cast<std::size_t>(std::clamp<std::int32_t>(
        start, 0, static_cast<std::int32_t>(profile.sublayers.size())));
    std::fill_n(results.finalStrain(p).begin(), above, 0.0f);
    std::fill_n(results.sublayerSettlement(p).begin(), above, 0.0f);
    const PointSettlementRows rows{.pointNumber = static_cast<std::int32_t>(p + 1),
                                   .startSublayer = start,
                                   .averageIncrease = results.averageIncrease(p),
                                   .finalStrain = results.finalStrain(p),
                                   .sublayerSettlement = results.sublayerSettlement(p)};
    results.totalSettlement(p) = computePointSettlement(problem, profile, rows, warnings);
}

// The warnings one worker found, each with the chunk it came from (in increasing order).
struct WorkerWarnings {
    std::vector<Diagnostic, LargePageAllocator<Diagnostic>> warnings;
    std::vector<std::size_t, LargePageAllocator<std::size_t>> chunks;
};

// The workers' warnings in chunk order, so in point order: a merge of lists each already in
// that order. One list per worker, not per chunk: millions of points would otherwise make
// millions of small vectors, whose freeing alone keeps a cancellation waiting.
std::vector<Diagnostic> inChunkOrder(std::vector<WorkerWarnings>& workers) {
    std::size_t total = 0;
    for (const WorkerWarnings& worker : workers) total += worker.warnings.size();
    std::vector<Diagnostic> merged;
    merged.reserve(total);
    preferLargePages(merged.data(), total * sizeof(Diagnostic));
    std::vector<std::size_t> at(workers.size(), 0);
    while (merged.size() < total) {
        std::size_t best = workers.size();
        for (std::size_t w = 0; w < workers.size(); ++w) {
            if (at[w] == workers[w].chunks.size()) continue;
            if (best == workers.size() || workers[w].chunks[at[w]] < workers[best].chunks[at[best]]) best = w;
        }
        // A chunk's warnings are all in one list: take them together.
        const std::size_t chunk = workers[best].chunks[at[best]];
        while (at[best] < workers[best].chunks.size() && workers[best].chunks[at[best]] == chunk) {
            merged.push_back(std::move(workers[best].warnings[at[best]++]));
        }
    }
    return merged;
}

// Every point, chunk by chunk, on `threads` threads (the caller's among them). A point's
// rows are written by the one thread that computes it; the warnings are merged in chunk
// order, so in point order. Returns false when cancelled.
bool computePoints(const Problem& problem, const SoilProfile& profile, const PreparedLoads& loads,
                   const Options& options, Results& results) {
    // With a time analysis each point is computed twice (its final settlement, then over time):
    // progress counts both passes.
    const std::size_t progressTotal = problem.points.size() * (problem.consolidation ? 2 : 1);
    const std::size_t points = problem.points.size();
    const std::size_t chunkSize = chunkPoints(points, threadCount(options.threads));
    const std::size_t chunks = (points + chunkSize - 1) / chunkSize;
    const std::size_t workers = std::max<std::size_t>(1, std::min<std::size_t>(threadCount(options.threads), chunks));
    std::vector<WorkerWarnings> found(workers);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    const auto cancelled = [&] { return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed); };
    const auto work = [&](std::size_t worker) {
        const PinnedFloatEnvironment pinned;
        WorkerWarnings& mine = found[worker];
        std::vector<Diagnostic> scratch;  // one point's
        for (std::size_t chunk = next++; chunk < chunks; chunk = next++) {
            if (cancelled()) {
                stopped = true;
                break;
            }
            const std::size_t end = std::min(points, (chunk + 1) * chunkSize);
            for (std::size_t p = chunk * chunkSize; p < end; ++p) {
                computePoint(problem, profile, loads, p, results, scratch);
                std::move(scratch.begin(), scratch.end(), std::back_inserter(mine.warnings));
                scratch.clear();
            }
            mine.chunks.resize(mine.warnings.size(), chunk);
            const std::size_t finished = done += end - chunk * chunkSize;
            if (worker == 0 && options.progress) options.progress(finished, progressTotal);
        }
    };
    // A worker that throws (memory, or the progress callback) stops the others at their next
    // chunk; the exception comes out of analyse().
    parallelFor(workers, work, [&] { next = chunks; });
    // Cancelled only where a chunk was left out: a request that came after the last point
    // leaves a finished analysis.
    if (stopped) return false;
    results.warnings = inChunkOrder(found);
    if (options.progress && progressTotal == points) options.progress(points, points);
    return true;
}

// Each stage's loads alone, for the stress increase of each stage below a point: the prepared
// areas and the pile groups of the stage, in input order.
struct StageLoads {
    std::vector<PileGroup> pileGroups;
    PreparedLoads loads;
};

std::vector<StageLoads> stageLoads(const Problem& problem, const PreparedLoads& all, const StagePlan& plan) {
    std::vector<StageLoads> stages(plan.stages.size());
    for (std::size_t g = 0; g < stages.size(); ++g) {
        stages[g].loads.instructionSet = all.instructionSet;
        stages[g].loads.pileType = all.pileType;
        for (std::size_t a = 0; a < problem.areas.size(); ++a) {
            if (plan.areaStage[a] == g) stages[g].loads.areas.push_back(all.areas[a]);
        }
        for (std::size_t j = 0; j < problem.pileGroups.size(); ++j) {
            if (plan.pileStage[j] == g) stages[g].pileGroups.push_back(problem.pileGroups[j]);
        }
    }
    // The pointers once the vectors stay put.
    for (StageLoads& stage : stages) stage.loads.pileGroups = &stage.pileGroups;
    return stages;
}

// Every point's settlement over time, on `threads` threads, after the final analysis filled
// its rows. Returns false when cancelled.
bool computeTimes(const Problem& problem, const PreparedLoads& loads, const Options& options, Results& results) {
    const ConsolidationPlan plan = planConsolidation(problem, results.profile);
    results.allocateTimes(problem.consolidation->times, problem.consolidation->porePressures);
    const std::vector<StageLoads> stages =
        plan.stages.stages.size() > 1 ? stageLoads(problem, loads, plan.stages) : std::vector<StageLoads>{};
    const std::size_t points = problem.points.size();
    const std::size_t workers = std::max<std::size_t>(1, std::min<std::size_t>(threadCount(options.threads), points));
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    const auto work = [&](std::size_t worker) {
        const PinnedFloatEnvironment pinned;
        const SoilProfile& profile = results.profile;
        std::vector<float> column(profile.levelDepth.size());
        std::vector<std::vector<float>> stageAverages(stages.size(), std::vector<float>(profile.sublayers.size()));
        for (std::size_t p = next++; p < points; p = next++) {
            if (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed)) {
                stopped = true;
                break;
            }
            const SettlementPoint& point = problem.points[p];
            PointLoading loading;
            loading.startSublayer = profile.startSublayer(point.startLayer);
            loading.finalIncrease = results.averageIncrease(p);
            loading.finalSettlement = results.sublayerSettlement(p);
            loading.finalTotal = results.totalSettlement(p);
            for (std::size_t g = 0; g < stages.size(); ++g) {
                accumulatePointStress(stages[g].loads, profile.levelDepth, PlanPoint{point.x, point.y}, column);
                averagePointStress(column, loading.startSublayer, stageAverages[g]);
                loading.stageIncrease.emplace_back(stageAverages[g]);
            }
            const std::size_t times = results.times.size();
            const PointTimeRows rows{
                .settlement = results.settlementAt(p),
                .degree = results.degreeAt(p),
                .porePressure = results.hasPorePressures()
                                    ? std::span<float>(results.porePressure(p, 0).data(), times * profile.sublayers.size())
                                    : std::span<float>{},
                .time50 = &results.time50(p),
                .time90 = &results.time90(p)};
            computePointTimes(problem, profile, plan, loading, rows, loads.instructionSet);
            const std::size_t finished = ++done;
            if (worker == 0 && options.progress) options.progress(points + finished, 2 * points);
        }
    };
    parallelFor(workers, work, [&] { next = points; });
    if (stopped) return false;
    if (options.progress) options.progress(2 * points, 2 * points);
    return true;
}

}  // namespace

std::uint32_t threadCount(std::uint32_t requested) {
    if (requested > 0) return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

std::uint64_t resultBytes(std::size_t points, std::size_t sublayers, std::size_t levels) {
    const std::uint64_t perPoint = sizeof(float) * (static_cast<std::uint64_t>(levels) + 3u * sublayers + 1u) +
                                   sizeof(SettlementPoint);
    const std::uint64_t count = points;
    return count > UINT64_MAX / perPoint ? UINT64_MAX : count * perPoint;
}

std::uint64_t defaultMemoryLimit() {
    const std::uint64_t physical = physicalMemoryBytes();
    if (physical == 0) return UINT64_MAX;  // unknown: memory itself is the limit
    return physical / 4 * 3;
}

namespace {

// A size as people say it: "6.9 GB", "512.0 MB", "800 bytes" (powers of 1000).
std::string sizeText(std::uint64_t bytes) {
    char text[48];
    const auto value = static_cast<double>(bytes);
    if (bytes >= 1000000000u) {
        std::snprintf(text, sizeof text, "%.1f GB", value / 1e9);
    } else if (bytes >= 1000000u) {
        std::snprintf(text, sizeof text, "%.1f MB", value / 1e6);
    } else if (bytes >= 1000u) {
        std::snprintf(text, sizeof text, "%.1f kB", value / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    }
    return text;
}

}  // namespace

ResultsTooLarge::ResultsTooLarge(std::size_t points, std::uint64_t needed, std::uint64_t limit)
    : needed_(needed),
      limit_(limit),
      message_("THE RESULTS OF " + std::to_string(points) + " POINTS WOULD NEED ABOUT " + sizeText(needed) +
               " OF MEMORY, MORE THAN THE LIMIT OF " + sizeText(limit)) {}

Results analyse(const Problem& given, const Options& options) {
    const PinnedFloatEnvironment pinned;
    const InstructionSet set = options.instructionSet.value_or(bestInstructionSet());
    if (!isSupported(set)) {
        throw std::invalid_argument("the instruction set " + std::string(instructionSetName(set)) +
                                    " is not supported by this processor");
    }
    std::vector<Diagnostic> errors = checkProblem(given);
    const bool curvesNamed = std::none_of(errors.begin(), errors.end(), [](const Diagnostic& error) {
        return (error.kind == DiagnosticKind::BadReference && error.place.point == 0) ||
               error.kind == DiagnosticKind::SoilParameters;
    });
    const bool fits = countSublayers(given, kMaxProfileSublayers) <= kMaxProfileSublayers;
    if (!fits) {
        Diagnostic error;
        error.kind = DiagnosticKind::ProfileTooDeep;
        error.high = kMaxProfileSublayers;
        errors.push_back(std::move(error));
    }
    // The soil parameters and the water table become the engine's curves and unit weights;
    // from here on the layers are the converted ones, and so are the points' starting layers
    // in the results.
    const bool converts = curvesNamed && fits && needsEngineProblem(given);
    const Problem converted = converts ? engineProblem(given).problem : Problem{};
    const Problem& problem = converts ? converted : given;
    SoilProfile profile;
    if (curvesNamed && fits) profile = buildSoilProfile(problem);
    if (!errors.empty()) {
        Results refused;
        refused.profile = std::move(profile);
        refused.points = problem.points;
        refused.unitSystem = problem.unitSystem;
        refused.outcome = Outcome::DataErrors;
        refused.errors = std::move(errors);
        return refused;
    }

    std::uint64_t needed = resultBytes(problem.points.size(), profile.sublayers.size(), profile.levelDepth.size());
    if (problem.consolidation) {
        // The time rows: a settlement and a degree per time, two times a point, and with pore
        // pressures a value per time and sublayer.
        const std::uint64_t times = problem.consolidation->times.size();
        const std::uint64_t perPoint =
            sizeof(float) * (2 * times + 2 + (problem.consolidation->porePressures ? times * profile.sublayers.size() : 0));
        const std::uint64_t extra = perPoint != 0 && problem.points.size() > UINT64_MAX / perPoint
                                        ? UINT64_MAX
                                        : perPoint * problem.points.size();
        needed = needed > UINT64_MAX - extra ? UINT64_MAX : needed + extra;
    }
    const std::uint64_t limit = options.memoryLimit != 0 ? options.memoryLimit : defaultMemoryLimit();
    if (needed > limit) throw ResultsTooLarge(problem.points.size(), needed, limit);
    Results results(problem.points.size(), profile.sublayers.size(), profile.levelDepth.size(), Results::Unfilled{});
    results.profile = std::move(profile);
    results.points = problem.points;
    results.unitSystem = problem.unitSystem;
    const PreparedLoads loads = prepareLoads(problem, set);
    if (!computePoints(problem, results.profile, loads, options, results) ||
        (problem.consolidation && !computeTimes(problem, loads, options, results))) {
        Results cancelled;
        cancelled.profile = std::move(results.profile);
        cancelled.points = std::move(results.points);
        cancelled.unitSystem = problem.unitSystem;
        cancelled.outcome = Outcome::Cancelled;
        return cancelled;
    }
    results.outcome = Outcome::Completed;
    return results;
}

}  // namespace morvex
