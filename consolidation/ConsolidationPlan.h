// The time analysis prepared once per problem: the load stages, the modes of the layered
// column, the radial drainage of each sublayer, and each mode's decay at every output time.
// The consolidation operator is linear and the same below every point; only the stress
// increases differ from point to point.
#pragma once

#include <cstddef>
#include <vector>

#include "consolidation/ColumnModes.h"
#include "consolidation/LoadStages.h"
#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"

namespace morvex {

// Cells of one segment that share a radial drainage rate.
struct DrainageZone {
    std::size_t segment = 0;
    std::size_t first = 0;     // the zone's first cell (sublayer) in the column
    std::size_t count = 0;
    double radialRate = 0.0;   // per day; 0 beyond the drains' reach
};

// Each mode's excess pressure per unit load at one time, for every zone and stage: the
// modes whose factor has not yet died away (the rest are left out).
struct TimeFactors {
    double time = 0.0;
    std::vector<std::vector<double>> byZoneStage;  // zone x stages + stage
    // Per stage: placed at once exactly at this time, so its excess pressure is still the
    // whole stress increase (the modes are not summed for it).
    std::vector<unsigned char> justPlaced;
};

struct ConsolidationPlan {
    StagePlan stages;
    ColumnModes modes;
    std::vector<DrainageZone> zones;
    std::vector<double> secondary;             // per sublayer: strain per log10 cycle of time
    std::vector<double> outputTimes;           // days
    std::vector<TimeFactors> outputFactors;    // one per output time
    // Where secondary compression is asked for: the times on which each sublayer's start of
    // it is looked for (20 a decade from the end of loading, and at least one day, to 1e9
    // days), the same for every point.
    std::vector<TimeFactors> secondaryGrid;
};

// Preconditions: the problem has consolidation data that passed the problem's rules, and
// `profile` is its soil profile.
ConsolidationPlan planConsolidation(const Problem& problem, const SoilProfile& profile);

// The factors at any time t (days).
TimeFactors timeFactors(const ConsolidationPlan& plan, double t);

}  // namespace morvex
