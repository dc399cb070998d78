/*
 * Computes how far each sublayer below a point settles under its stress increase, and the point's
 * total. computePointSettlement walks the profile from the point's start sublayer and fetches each
 * sublayer's curve by its 1-based number. It then asks sublayerResponse for the final stress,
 * strain and settlement, and that function picks one of three formulas by the curve's kind.
 * Strains and settlements are written into the caller's spans, and settlements are summed in
 * float. A final stress off either end of a table curve adds a warning.
 */
#include "settlement/Settlement.h"

#include <cmath>

#include "numeric/PortableMath.h"
#include "soil/StrainLookup.h"

namespace morvex {

float tableSettlement(SublayerHeight height, float finalStrain, float initialStrain) {
    // The change of strain referred to the sublayer's height at its initial strain.
    const double t = static_cast<double>(height.thickness) * static_cast<double>(height.thicknessFactor);
    // E.g. T = 2, factor 1, FF = 0.05, F0 = 0.01 and L = 12 give 2 × 0.04 / 0.99 × 12 ≈ 0.970.
    const double change = static_cast<double>(finalStrain) - static_cast<double>(initialStrain);
    return static_cast<float>(((t * change) / (1.0 - static_cast<double>(initialStrain))) *
                              static_cast<double>(height.lengthFactor));
}

float linearSlopeSettlement(SublayerHeight height, float slope, float averageIncrease) {
    // The slope's sign only selects this formula, so its magnitude is used.
    const double slopeLength = std::fabs(static_cast<double>(slope)) * static_cast<double>(height.lengthFactor);
    return static_cast<float>(
        static_cast<double>(averageIncrease) *
        (static_cast<double>(height.thicknessFactor) * (static_cast<double>(height.thickness) * slopeLength)));
}

float logSlopeSettlement(SublayerHeight height, float slope, float logRatio) {
    return static_cast<float>((((static_cast<double>(slope) * static_cast<double>(height.lengthFactor)) *
                                static_cast<double>(height.thickness)) *
                               static_cast<double>(height.thicknessFactor)) *
                              static_cast<double>(logRatio));
}

SublayerResponse sublayerResponse(const CompressibilityCurve& curve, const Sublayer& sub, SublayerHeight height,
                                  float increase) {
    SublayerResponse response;
    response.stress = sub.overburden + increase;
    if (curve.isTable()) {
        const StrainAtStress at = lookupStrain(curve, response.stress);
        response.range = at.range;
        response.strain = at.strain;
        response.settlement = tableSettlement(height, at.strain, sub.initialStrain);
    } else if (curve.slope < 0.0f) {
        response.strain = increase * std::fabs(curve.slope);
        response.settlement = linearSlopeSettlement(height, curve.slope, increase);
    } else {
        // The engine's own log10, so every platform computes the same bits.
        const float logRatio = log10Float(response.stress / sub.overburden);
        response.strain = curve.slope * logRatio;
        response.settlement = logSlopeSettlement(height, curve.slope, logRatio);
    }
    return response;
}

float computePointSettlement(const Problem& problem, const SoilProfile& profile, const PointSettlementRows& point,
                             std::vector<Diagnostic>& warnings) {
    const float lengthUnits = lengthFactor(problem.unitSystem);
    float total = 0.0f;
    // A negative start is read as the top sublayer; a start at or past the end runs no loop and
    // returns 0.
    for (std::size_t k = point.startSublayer < 0 ? 0 : static_cast<std::size_t>(point.startSublayer);
         k < profile.sublayers.size(); ++k) {
        const Sublayer& sub = profile.sublayers[k];
        const CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
        const SublayerHeight height{sub.thickness, sub.thicknessFactor, lengthUnits};
        const SublayerResponse response = sublayerResponse(curve, sub, height, point.averageIncrease[k]);
        // Slope curves leave range at Inside, so only table curves can warn.
        if (response.range != TableRange::Inside) {
            Diagnostic warning;
            const bool above = response.range == TableRange::Above;
            warning.kind = above ? DiagnosticKind::StressAboveCurve : DiagnosticKind::StressBelowCurve;
            warning.place.point = point.pointNumber;
            warning.place.sublayer = static_cast<std::int32_t>(k + 1);
            warning.place.curve = sub.curveNumber;
            warning.stress = response.stress;
            // The warning names the table end the lookup fell back to: its last pressure when
            // above, its first when below.
            warning.pressure = above ? curve.table.back().pressure : curve.table.front().pressure;
            warnings.push_back(std::move(warning));
        }
        point.finalStrain[k] = response.strain;
        point.sublayerSettlement[k] = response.settlement;
        total = total + response.settlement;
    }
    return total;
}

}  // namespace morvex
