// When the loads are placed: the problem's loads grouped into stages, each placed at its
// start and grown linearly to its full value over its ramp, and how a stage's excess pore
// pressure builds up and decays.
#pragma once

#include <cstddef>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

// Loads that share a start and a ramp, days.
struct LoadStage {
    double start = 0.0;
    double ramp = 0.0;  // 0: placed at once

    double end() const { return start + ramp; }
};

// The stages in order of their start (then ramp), and the stage of each area and pile group.
struct StagePlan {
    std::vector<LoadStage> stages;
    std::vector<std::size_t> areaStage;  // one per loaded area
    std::vector<std::size_t> pileStage;  // one per pile group
    double end = 0.0;                    // when the last stage is fully placed
};

StagePlan planStages(const Problem& problem);

// The part of the stage's load in place at time t: 0 before its start, 1 from its end.
double placedFraction(const LoadStage& stage, double t);

// The excess pore pressure at time t of one mode decaying at `rate` (per day), per unit of
// the stage's full load: the integral over the loading history of d(placed fraction)(s) x
// e^(-rate (t - s)). Placed at once: e^(-rate (t - start)) from the start on.
double stageResponse(const LoadStage& stage, double rate, double t);

}  // namespace morvex
