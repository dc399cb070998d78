// The load stages of a time analysis: the loaded areas and pile groups grouped by when they
// are placed (from appliedAt, growing to their full value over rampDays), for the time
// outputs to mark on their time axes.
#pragma once

#include <string>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

struct LoadStage {
    float start = 0.0f;              // days: appliedAt
    float end = 0.0f;                // days: appliedAt + rampDays (start when placed at once)
    std::vector<std::string> loads;  // the areas' ids (blanks trimmed), pile groups as PG1, PG2...
};

// One stage per distinct (appliedAt, rampDays), ordered by start, then end; within a stage
// the loaded areas in input order, then the pile groups. A load whose times are no finite
// number is left out.
std::vector<LoadStage> loadStages(const Problem& problem);

}  // namespace morvex
