#include "soil/StrainLookup.h"

#include "numeric/PortableMath.h"

namespace morvex {

float interpolateSemiLog(float f0, float f1, float p0, float p1, float stress) {
    // The engine's own log10, so every platform computes the same bits.
    const float l1 = log10Float(p1 / p0);  // quotient rounded to float first
    const float l2 = log10Float(stress / p0);
    return f0 + ((f1 - f0) / l1) * l2;     // difference, / l1, * l2, + f0
}

StrainAtStress lookupStrain(const CompressibilityCurve& curve, float stress) {
    const std::vector<CurvePoint>& table = curve.table;
    for (std::size_t j = 0; j < table.size(); ++j) {
        const float difference = stress - table[j].pressure;  // the sign of the float difference decides
        if (difference < 0.0f) {
            if (j == 0) return {table[0].strain, TableRange::Below};
            return {interpolateSemiLog(table[j - 1].strain, table[j].strain, table[j - 1].pressure, table[j].pressure,
                                       stress),
                    TableRange::Inside};
        }
        if (difference == 0.0f) return {table[j].strain, TableRange::Inside};
    }
    return {table.back().strain, TableRange::Above};
}

void computeInitialStrains(SoilProfile& profile, const Problem& problem) {
    for (Sublayer& sub : profile.sublayers) {
        const CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
        sub.initialStrain = curve.isTable() ? lookupStrain(curve, sub.overburden).strain : 0.0f;
    }
}

}  // namespace morvex
