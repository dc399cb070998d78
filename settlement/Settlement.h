// Settlement of every sublayer below a point, and the point's total.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"

namespace morvex {

// What every settlement formula scales by: the sublayer's thickness (ft / m), its layer's
// thickness factor, and the length factor to inches or millimetres.
struct SublayerHeight {
    float thickness = 0.0f;
    float thicknessFactor = 0.0f;
    float lengthFactor = 0.0f;
};

// The three curve kinds' formulas: one chain evaluated in double, rounded once to float.
// Table curve: (((T x factor) x (FF - F0)) / (1 - F0)) x L.
float tableSettlement(SublayerHeight height, float finalStrain, float initialStrain);
// Linear slope curve: A x (factor x (T x (|S| x L))), with A the stress increase itself.
float linearSlopeSettlement(SublayerHeight height, float slope, float averageIncrease);
// Logarithmic slope curve: (((S x L) x T) x factor) x logRatio, logRatio = log10(SF / OB) in float.
float logSlopeSettlement(SublayerHeight height, float slope, float logRatio);

// One point's sublayers from `startSublayer` (0-based) down: final strains, settlements and
// the total (0 when the point starts below the last sublayer). A final stress outside a
// table curve appends its warning to `warnings`. `pointNumber` is the point's 1-based position.
// Preconditions: every sublayer's curve number names a curve; the spans hold one value per sublayer.
float computePointSettlement(const Problem& problem, const SoilProfile& profile, std::int32_t pointNumber,
                             std::int32_t startSublayer, std::span<const float> averageIncrease,
                             std::span<float> finalStrain, std::span<float> sublayerSettlement,
                             std::vector<Diagnostic>& warnings);

}  // namespace morvex
