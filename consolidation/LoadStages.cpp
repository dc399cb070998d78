#include "consolidation/LoadStages.h"

#include <algorithm>

#include "numeric/PortableMath.h"

namespace morvex {
namespace {

std::size_t stageOf(std::vector<LoadStage>& stages, double start, double ramp) {
    for (std::size_t s = 0; s < stages.size(); ++s) {
        if (stages[s].start == start && stages[s].ramp == ramp) return s;
    }
    stages.push_back({start, ramp});
    return stages.size() - 1;
}

// (1 - e^-x) / x for x >= 0, without the cancellation of small x.
double riseOver(double x) {
    if (x < 1e-5) return 1.0 - x * (0.5 - x / 6.0);
    return (1.0 - expDouble(-x)) / x;
}

}  // namespace

StagePlan planStages(const Problem& problem) {
    StagePlan plan;
    std::vector<LoadStage> found;
    std::vector<std::size_t> areaFound;
    std::vector<std::size_t> pileFound;
    for (const LoadedArea& area : problem.areas) {
        areaFound.push_back(stageOf(found, static_cast<double>(area.appliedAt), static_cast<double>(area.rampDays)));
    }
    for (const PileGroup& group : problem.pileGroups) {
        pileFound.push_back(stageOf(found, static_cast<double>(group.appliedAt), static_cast<double>(group.rampDays)));
    }
    // Number the stages by start, then ramp.
    std::vector<std::size_t> order(found.size());
    for (std::size_t s = 0; s < order.size(); ++s) order[s] = s;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return found[a].start != found[b].start ? found[a].start < found[b].start : found[a].ramp < found[b].ramp;
    });
    std::vector<std::size_t> rank(found.size());
    for (std::size_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = r;
        plan.stages.push_back(found[order[r]]);
        plan.end = std::max(plan.end, found[order[r]].end());
    }
    for (std::size_t s : areaFound) plan.areaStage.push_back(rank[s]);
    for (std::size_t s : pileFound) plan.pileStage.push_back(rank[s]);
    return plan;
}

double placedFraction(const LoadStage& stage, double t) {
    if (t < stage.start) return 0.0;
    if (t >= stage.end()) return 1.0;
    return (t - stage.start) / stage.ramp;
}

double stageResponse(const LoadStage& stage, double rate, double t) {
    if (t < stage.start) return 0.0;
    if (stage.ramp <= 0.0) return expDouble(-rate * (t - stage.start));
    // Load placed between the start and min(t, end) at 1/ramp a day: each slice ds decays
    // from its own time, e^(-rate (t - s)) ds / ramp, summed over the slices.
    const double placedUntil = std::min(t, stage.end());
    const double span = placedUntil - stage.start;
    return expDouble(-rate * (t - placedUntil)) * (span / stage.ramp) * riseOver(rate * span);
}

}  // namespace morvex
