// How a load stage's excess pore pressure builds up and decays, and which stage each load
// belongs to.
#pragma once

#include <cstddef>
#include <vector>

#include "model/LoadStages.h"
#include "morvex/problem.hpp"

namespace morvex {

// The stages (model/LoadStages) with each load's stage.
struct StagePlan {
    std::vector<LoadStage> stages;
    std::vector<std::size_t> areaStage;  // one per loaded area
    std::vector<std::size_t> pileStage;  // one per pile group
    double end = 0.0;                    // days: when the last stage is fully placed
};

// Precondition: every load's times are finite (the problem's rules).
StagePlan planStages(const Problem& problem);

// The part of the stage's load in place at time t: 0 before its start, 1 from its end.
double placedFraction(const LoadStage& stage, double t);

// The excess pore pressure at time t of one mode decaying at `rate` (per day), per unit of
// the stage's full load: the integral over the loading history of d(placed fraction)(s) x
// e^(-rate (t - s)). Placed at once: e^(-rate (t - start)) from the start on.
double stageResponse(const LoadStage& stage, double rate, double t);

}  // namespace morvex
