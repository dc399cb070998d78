#include "model/LoadStages.h"

#include <algorithm>
#include <cmath>

namespace morvex {
namespace {

// The stage of the given times, made when it is the first load of them; nullptr for times
// that are not finite.
LoadStage* stageOf(std::vector<LoadStage>& stages, float appliedAt, float rampDays) {
    if (!std::isfinite(appliedAt) || !std::isfinite(rampDays)) return nullptr;
    for (LoadStage& stage : stages) {
        if (stage.start == appliedAt && stage.ramp == rampDays) return &stage;
    }
    stages.push_back({appliedAt, rampDays, appliedAt + std::max(rampDays, 0.0f), {}, {}});
    return &stages.back();
}

}  // namespace

std::vector<LoadStage> loadStages(const Problem& problem) {
    std::vector<LoadStage> stages;
    for (std::size_t a = 0; a < problem.areas.size(); ++a) {
        if (LoadStage* stage = stageOf(stages, problem.areas[a].appliedAt, problem.areas[a].rampDays)) {
            stage->areas.push_back(a);
        }
    }
    for (std::size_t g = 0; g < problem.pileGroups.size(); ++g) {
        if (LoadStage* stage = stageOf(stages, problem.pileGroups[g].appliedAt, problem.pileGroups[g].rampDays)) {
            stage->pileGroups.push_back(g);
        }
    }
    std::stable_sort(stages.begin(), stages.end(), [](const LoadStage& a, const LoadStage& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    return stages;
}

}  // namespace morvex
