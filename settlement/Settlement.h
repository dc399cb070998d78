// Settlement of every sublayer below a point, and the point's total.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"
#include "soil/StrainLookup.h"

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

// One sublayer under a stress increase: its strain (table curves: the strain at the stress;
// slope curves: the strain the slope gives for the increase) and settlement, and where the
// stress fell on a table curve.
struct SublayerResponse {
    float strain = 0.0f;
    float settlement = 0.0f;
    float stress = 0.0f;                    // overburden + increase, ksf / kPa
    TableRange range = TableRange::Inside;  // Below / Above: a table curve's end was used
};
// Preconditions: `curve` is the sublayer's curve; `height` is the sublayer's.
SublayerResponse sublayerResponse(const CompressibilityCurve& curve, const Sublayer& sub, SublayerHeight height,
                                  float increase);

// One point's settlement sum: where it starts, and its rows, one value per sublayer.
struct PointSettlementRows {
    std::int32_t pointNumber = 0;            // the point's 1-based position, named in its warnings
    std::int32_t startSublayer = 0;          // 0-based: the first sublayer of the sum
    std::span<const float> averageIncrease;  // read: average stress increase, ksf / kPa
    std::span<float> finalStrain;            // written from startSublayer down: a fraction
    std::span<float> sublayerSettlement;     // written from startSublayer down: in / mm
};

// The point's sublayers from its starting sublayer down: final strains, settlements and the
// total (0 when the point starts below the last sublayer). A final stress outside a table
// curve appends its warning to `warnings`.
// Preconditions: every sublayer's curve number names a curve; the spans hold one value per sublayer.
float computePointSettlement(const Problem& problem, const SoilProfile& profile, const PointSettlementRows& point,
                             std::vector<Diagnostic>& warnings);

}  // namespace morvex
