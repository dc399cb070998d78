// The problem's loads grouped into stages by when they are placed: from appliedAt (days) a
// load grows linearly to its full value over rampDays. The time analysis superposes the
// stages; the time outputs mark them on their time axes.
#pragma once

#include <cstddef>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

struct LoadStage {
    float start = 0.0f;                   // days: the loads' appliedAt
    float ramp = 0.0f;                    // days: their rampDays (0: placed at once)
    float end = 0.0f;                     // start + ramp: fully placed
    std::vector<std::size_t> areas;       // the loaded areas (0-based), in input order
    std::vector<std::size_t> pileGroups;  // the pile groups (0-based), in input order
};

// One stage per distinct (appliedAt, rampDays), ordered by start, then end. A load whose
// times are not finite numbers (which the problem's rules refuse) belongs to no stage.
std::vector<LoadStage> loadStages(const Problem& problem);

}  // namespace morvex
