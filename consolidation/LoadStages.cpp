#include "consolidation/LoadStages.h"

#include <algorithm>

#include "numeric/PortableMath.h"

namespace morvex {
namespace {

// (1 - e^-x) / x for x >= 0, without the cancellation of small x.
double riseOver(double x) {
    if (x < 1e-5) return 1.0 - x * (0.5 - x / 6.0);
    return (1.0 - expDouble(-x)) / x;
}

}  // namespace

StagePlan planStages(const Problem& problem) {
    StagePlan plan;
    plan.stages = loadStages(problem);
    plan.areaStage.assign(problem.areas.size(), plan.stages.size());
    plan.pileStage.assign(problem.pileGroups.size(), plan.stages.size());
    for (std::size_t g = 0; g < plan.stages.size(); ++g) {
        for (std::size_t a : plan.stages[g].areas) plan.areaStage[a] = g;
        for (std::size_t j : plan.stages[g].pileGroups) plan.pileStage[j] = g;
        plan.end = std::max(plan.end, static_cast<double>(plan.stages[g].start) + static_cast<double>(plan.stages[g].ramp));
    }
    return plan;
}

double placedFraction(const LoadStage& stage, double t) {
    const auto start = static_cast<double>(stage.start);
    const auto ramp = static_cast<double>(stage.ramp);
    if (t < start) return 0.0;
    if (!(ramp > 0.0) || t >= start + ramp) return 1.0;
    return (t - start) / ramp;
}

double stageResponse(const LoadStage& stage, double rate, double t) {
    const auto start = static_cast<double>(stage.start);
    const auto ramp = static_cast<double>(stage.ramp);
    if (t < start) return 0.0;
    if (!(ramp > 0.0)) return expDouble(-rate * (t - start));
    // Load placed between the start and min(t, end) at 1/ramp a day: each slice ds decays
    // from its own time, e^(-rate (t - s)) ds / ramp, summed over the slices.
    const double placedUntil = std::min(t, start + ramp);
    const double span = placedUntil - start;
    return expDouble(-rate * (t - placedUntil)) * (span / ramp) * riseOver(rate * span);
}

}  // namespace morvex
