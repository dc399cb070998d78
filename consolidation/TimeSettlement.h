// One point's settlement over time: the excess pore pressure of each sublayer at each time,
// its strain read off its curve at the effective stress overburden + increase(t) - u(t) (the
// same lookup as the final settlement, so once the excess pressure is gone the settlement is
// the final settlement to the bit), secondary compression from the time each sublayer reaches
// 95 % consolidation, the average degree and the times to 50 % and 90 %.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "consolidation/ConsolidationPlan.h"
#include "morvex/instruction_set.hpp"
#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"

namespace morvex {

// What the final analysis found below the point.
struct PointLoading {
    std::int32_t startSublayer = 0;              // 0-based: the first sublayer of the sum
    std::span<const float> finalIncrease;        // per sublayer, ksf / kPa
    std::span<const float> finalSettlement;      // per sublayer, in / mm
    std::vector<std::span<const float>> stageIncrease;  // per stage (empty with one stage: the final)
    float finalTotal = 0.0f;                     // in / mm
};

// The point's time rows: one value per output time; pore pressures (times x sublayers) may be
// empty.
struct PointTimeRows {
    std::span<float> settlement;
    std::span<float> degree;
    std::span<float> porePressure;
    float* time50 = nullptr;
    float* time90 = nullptr;
};

// `set`: the vector width of the sums (the same bits with every one). Precondition: supported.
void computePointTimes(const Problem& problem, const SoilProfile& profile, const ConsolidationPlan& plan,
                       const PointLoading& loading, const PointTimeRows& rows, InstructionSet set);

// The latest time searched for 50 % and 90 %, days.
inline constexpr double kLatestTime = 1e9;

}  // namespace morvex
