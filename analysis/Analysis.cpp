#include "analysis/Analysis.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/ProblemCheck.h"
#include "platform/InstructionSet.h"
#include "platform/FloatEnvironment.h"
#include "settlement/Settlement.h"
#include "soil/Overburden.h"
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

// Points a worker takes at a time. One: a point's work (every load at every level) dwarfs the
// shared counter's increment, and single points spread the last of the work evenly over the
// threads (four at a time left a ragged end worth a tenth of an eight-thread run).
constexpr std::size_t kChunkPoints = 1;

// One point's column, averages, strains and settlements, its warnings appended to `warnings`.
void computePoint(const Problem& problem, const SoilProfile& profile, const PreparedLoads& loads, std::size_t p,
                  Results& results, std::vector<Diagnostic>& warnings) {
    const SettlementPoint& point = problem.points[p];
    const std::int32_t start = profile.startSublayer(point.startLayer);
    std::span<float> column = results.stressIncrease(p);
    accumulatePointStress(loads, profile.levelDepth, PlanPoint{point.x, point.y}, column);
    averagePointStress(column, start, results.averageIncrease(p));
    results.totalSettlement(p) =
        computePointSettlement(problem, profile, static_cast<std::int32_t>(p + 1), start, results.averageIncrease(p),
                               results.finalStrain(p), results.sublayerSettlement(p), warnings);
}

// Every point, chunk by chunk, on `threads` threads (the caller's among them). A point's
// rows are written by the one thread that computes it; the chunks' warnings are joined in
// chunk order, so in point order. Returns false when cancelled.
bool computePoints(const Problem& problem, const SoilProfile& profile, const PreparedLoads& loads,
                   const Options& options, Results& results) {
    const std::size_t points = problem.points.size();
    const std::size_t chunks = (points + kChunkPoints - 1) / kChunkPoints;
    std::vector<std::vector<Diagnostic>> warnings(chunks);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto cancelled = [&] { return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed); };
    const auto work = [&](bool reports) {
        try {
            const PinnedFloatEnvironment pinned;
            for (std::size_t chunk = next++; chunk < chunks; chunk = next++) {
                if (cancelled()) {
                    stopped = true;
                    break;
                }
                const std::size_t end = std::min(points, (chunk + 1) * kChunkPoints);
                for (std::size_t p = chunk * kChunkPoints; p < end; ++p) {
                    computePoint(problem, profile, loads, p, results, warnings[chunk]);
                }
                const std::size_t finished = done += end - chunk * kChunkPoints;
                if (reports && options.progress) options.progress(finished, points);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = chunks;  // the others stop at their next chunk
        }
    };
    const std::size_t helpers = std::min<std::size_t>(threadCount(options.threads), chunks) - (chunks > 0 ? 1 : 0);
    std::vector<std::thread> workers;
    workers.reserve(helpers);
    try {
        for (std::size_t t = 0; t < helpers; ++t) workers.emplace_back(work, false);
    } catch (...) {
        next = chunks;
        for (std::thread& worker : workers) worker.join();
        throw;
    }
    work(true);
    for (std::thread& worker : workers) worker.join();
    if (failure) std::rethrow_exception(failure);
    // Cancelled only where a chunk was left out: a request that came after the last point
    // leaves a finished analysis.
    if (stopped) return false;
    for (std::vector<Diagnostic>& chunk : warnings) {
        results.diagnostics.insert(results.diagnostics.end(), std::make_move_iterator(chunk.begin()),
                                   std::make_move_iterator(chunk.end()));
    }
    if (options.progress) options.progress(points, points);
    return true;
}

}  // namespace

std::uint32_t threadCount(std::uint32_t requested) {
    if (requested > 0) return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

Results analyse(const Problem& problem, const Options& options) {
    const PinnedFloatEnvironment pinned;
    const InstructionSet set = options.instructionSet.value_or(bestInstructionSet());
    if (!isSupported(set)) {
        throw std::invalid_argument("the instruction set " + std::string(instructionSetName(set)) +
                                    " is not supported by this processor");
    }
    std::vector<Diagnostic> errors = checkProblem(problem);
    const bool curvesNamed = std::none_of(errors.begin(), errors.end(), [](const Diagnostic& error) {
        return error.kind == DiagnosticKind::BadReference && error.point == 0;
    });
    const bool fits = countSublayers(problem, kMaxProfileSublayers) <= kMaxProfileSublayers;
    if (!fits) {
        Diagnostic error;
        error.kind = DiagnosticKind::CountOutOfRange;
        error.message = "THE SOIL LAYERS NEED MORE THAN " + std::to_string(kMaxProfileSublayers) + " SUBLAYERS";
        errors.push_back(std::move(error));
    }
    SoilProfile profile;
    if (curvesNamed && fits) profile = buildSoilProfile(problem);
    if (!errors.empty()) {
        Results refused;
        refused.profile = std::move(profile);
        refused.points = problem.points;
        refused.diagnostics = std::move(errors);
        return refused;
    }

    Results results(problem.points.size(), profile.sublayers.size(), profile.levelDepth.size());
    results.profile = std::move(profile);
    results.points = problem.points;
    if (!computePoints(problem, results.profile, prepareLoads(problem, set), options, results)) {
        Results cancelled;
        cancelled.profile = std::move(results.profile);
        cancelled.points = std::move(results.points);
        cancelled.cancelled = true;
        return cancelled;
    }
    results.computed = true;
    return results;
}

}  // namespace morvex
