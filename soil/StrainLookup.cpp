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
    const auto& f = curve.strain;
    const auto& p = curve.pressure;
    const std::int32_t n = curve.pointCount;
    for (std::int32_t j = 1; j <= n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        const float difference = stress - p[uj];  // the sign of the float difference decides
        if (difference < 0.0f) {
            if (j == 1) return {f[1], TableRange::Below};
            return {interpolateSemiLog(f[uj - 1], f[uj], p[uj - 1], p[uj], stress), TableRange::Inside};
        }
        if (difference == 0.0f) return {f[uj], TableRange::Inside};
    }
    return {f[static_cast<std::size_t>(n)], TableRange::Above};
}

void computeInitialStrains(ProblemData& problem) {
    for (std::int32_t k = 1; k <= problem.sublayerCount; ++k) {
        Sublayer& sub = problem.sublayers[static_cast<std::size_t>(k)];
        const CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(sub.curveNumber)];
        sub.initialStrain = curve.pointCount < 2 ? 0.0f : lookupStrain(curve, sub.overburden).strain;
    }
}

}  // namespace morvex
