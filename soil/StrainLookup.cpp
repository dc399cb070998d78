/*
 * Finds the strain of a table compressibility curve at a stress, and sets each sublayer's initial
 * strain from its overburden. placeOnTable scans the table in input order and either returns a
 * table strain directly (an exact pressure, or a stress outside the table) or names a segment.
 * lookupStrain interpolates that segment linearly in log10 of pressure through interpolateSemiLog,
 * which ends in semiLogFromLogs.
 */
#include "soil/StrainLookup.h"

#include "numeric/PortableMath.h"

namespace morvex {

float semiLogFromLogs(float f0, float f1, float l1, float l2) {
    return f0 + ((f1 - f0) / l1) * l2;  // difference, / l1, * l2, + f0
}

float interpolateSemiLog(float f0, float f1, float p0, float p1, float stress) {
    // The engine's own log10, so every platform computes the same bits.
    const float l1 = log10Float(p1 / p0);  // quotient rounded to float first
    const float l2 = log10Float(stress / p0);
    return semiLogFromLogs(f0, f1, l1, l2);
}

TablePlace placeOnTable(const CompressibilityCurve& curve, float stress) {
    const std::vector<CurvePoint>& table = curve.table;
    for (std::size_t j = 0; j < table.size(); ++j) {
        // Example: with pressures 1, 2, 4 and stress 3, the differences are 2, 1, -1, so j = 2 and
        // the strain is interpolated between points 1 and 2.
        const float difference = stress - table[j].pressure;  // the sign of the float difference decides
        if (difference < 0.0f) {
            if (j == 0) return {false, 0, {table[0].strain, TableRange::Below}};
            return {true, j, {}};
        }
        if (difference == 0.0f) return {false, j, {table[j].strain, TableRange::Inside}};
    }
    return {false, table.size(), {table.back().strain, TableRange::Above}};
}

StrainAtStress lookupStrain(const CompressibilityCurve& curve, float stress) {
    const TablePlace place = placeOnTable(curve, stress);
    if (!place.interpolate) return place.at;
    const CurvePoint& low = curve.table[place.segment - 1];
    const CurvePoint& high = curve.table[place.segment];
    return {interpolateSemiLog(low.strain, high.strain, low.pressure, high.pressure, stress), TableRange::Inside};
}

void computeInitialStrains(SoilProfile& profile, const Problem& problem) {
    for (Sublayer& sub : profile.sublayers) {
        // Curve numbers count from 1, so curve number 1 reads curves[0].
        const CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
        sub.initialStrain = curve.isTable() ? lookupStrain(curve, sub.overburden).strain : 0.0f;
    }
}

}  // namespace morvex
