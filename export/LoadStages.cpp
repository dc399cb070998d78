#include "export/LoadStages.h"

#include <algorithm>
#include <cmath>

namespace morvex {

namespace {

std::string trimmedId(const std::string& id) {
    const std::size_t first = id.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return id.substr(first, id.find_last_not_of(' ') - first + 1);
}

// Adds the load to the stage of its times, made when it is the first of them.
void place(std::vector<LoadStage>& stages, float appliedAt, float rampDays, std::string name) {
    if (!std::isfinite(appliedAt) || !std::isfinite(rampDays)) return;
    const float end = appliedAt + std::max(rampDays, 0.0f);
    const auto same = [&](const LoadStage& stage) { return stage.start == appliedAt && stage.end == end; };
    auto stage = std::find_if(stages.begin(), stages.end(), same);
    if (stage == stages.end()) stage = stages.insert(stages.end(), LoadStage{appliedAt, end, {}});
    stage->loads.push_back(std::move(name));
}

}  // namespace

std::vector<LoadStage> loadStages(const Problem& problem) {
    std::vector<LoadStage> stages;
    for (const LoadedArea& area : problem.areas) place(stages, area.appliedAt, area.rampDays, trimmedId(area.id));
    for (std::size_t g = 0; g < problem.pileGroups.size(); ++g) {
        const PileGroup& group = problem.pileGroups[g];
        place(stages, group.appliedAt, group.rampDays, "PG" + std::to_string(g + 1));
    }
    // Stable: the loads of each stage keep the order they were placed in.
    std::stable_sort(stages.begin(), stages.end(), [](const LoadStage& a, const LoadStage& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    return stages;
}

}  // namespace morvex
