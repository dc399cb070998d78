#include "settlement/Settlement.h"

#include <cmath>

#include "numeric/PortableMath.h"
#include "soil/StrainLookup.h"
#include "textio/RecordWriter.h"

namespace morvex {

float tableSettlement(float thickness, float thicknessFactor, float finalStrain, float initialStrain,
                      float lengthFactor) {
    // (((T x factor) x (FF - F0)) / (1 - F0)) x L: the change of strain referred to the
    // sublayer's height at its initial strain.
    const double t = static_cast<double>(thickness) * thicknessFactor;
    const double change = static_cast<double>(finalStrain) - initialStrain;
    return static_cast<float>(((t * change) / (1.0 - initialStrain)) * lengthFactor);
}

float linearSlopeSettlement(float averageIncrease, float thicknessFactor, float thickness, float slope,
                            float lengthFactor) {
    // A x (factor x (T x (|S| x L))): the stress increase itself, not SF - OB.
    const double slopeLength = std::fabs(static_cast<double>(slope)) * lengthFactor;
    return static_cast<float>(static_cast<double>(averageIncrease) *
                              (static_cast<double>(thicknessFactor) * (static_cast<double>(thickness) * slopeLength)));
}

float logSlopeSettlement(float slope, float lengthFactor, float thickness, float thicknessFactor,
                         float finalStress, float overburden) {
    // (((S x L) x T) x factor) x log10(SF / OB), the quotient and its logarithm in float.
    // The engine's own log10, so every platform computes the same bits.
    const float logRatio = log10Float(finalStress / overburden);
    return static_cast<float>((((static_cast<double>(slope) * lengthFactor) * thickness) * thicknessFactor) *
                              static_cast<double>(logRatio));
}

void computeSettlements(ProblemData& problem, RecordSink& output, RecordSink& log) {
    auto& grid = problem.grid;
    for (std::int32_t p = 1; p <= problem.pointCount; ++p) {
        grid.totalSettlement[static_cast<std::size_t>(p)] = 0.0f;
        for (std::int32_t k = 1; k <= problem.sublayerCount; ++k) {
            grid.sublayerSettlement[static_cast<std::size_t>(k)][static_cast<std::size_t>(p)] = 0.0f;
        }
    }
    for (std::int32_t p = 1; p <= problem.pointCount; ++p) {
        const auto up = static_cast<std::size_t>(p);
        const std::int32_t start = problem.points[up].startSublayer;
        if (start > problem.sublayerCount) continue;
        float total = 0.0f;
        for (std::int32_t k = start; k <= problem.sublayerCount; ++k) {
            const auto uk = static_cast<std::size_t>(k);
            const Sublayer& sub = problem.sublayers[uk];
            const std::int32_t c = sub.curveNumber;
            const CompressibilityCurve& curve = problem.curves[static_cast<std::size_t>(c)];
            const float increase = grid.averageIncrease[uk][up];
            const float finalStress = sub.overburden + increase;
            float settlement = 0.0f;
            if (curve.pointCount >= 2) {
                const StrainAtStress at = lookupStrain(curve, finalStress);
                if (at.range == TableRange::Above) {
                    const float largest = curve.pressure[static_cast<std::size_t>(curve.pointCount)];
                    for (RecordSink* unit : {&output, &log}) {
                        writeFormatted<"(/,/,'*********** WARNING *************',/,' THE CALCULATED STRESS ',F10.4,/,' IS HIGHER THAN THE LARGEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.',/)">(
                            *unit, finalStress, largest, c);
                    }
                } else if (at.range == TableRange::Below) {
                    const float smallest = curve.pressure[1];
                    for (RecordSink* unit : {&output, &log}) {
                        writeFormatted<"(/,/,'*********** WARNING *************',/,' THE CALCULATED STRESS ',F10.4,/,' IS SMALLER THAN THE SMALLEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.',/)">(
                            *unit, finalStress, smallest, c);
                    }
                }
                settlement = tableSettlement(sub.thickness, sub.thicknessFactor, at.strain, sub.initialStrain,
                                             problem.lengthFactor);
            } else if (curve.slope < 0.0f) {
                settlement = linearSlopeSettlement(increase, sub.thicknessFactor, sub.thickness, curve.slope,
                                                   problem.lengthFactor);
            } else {
                settlement = logSlopeSettlement(curve.slope, problem.lengthFactor, sub.thickness, sub.thicknessFactor,
                                                finalStress, sub.overburden);
            }
            grid.sublayerSettlement[uk][up] = settlement;
            total = total + settlement;
            grid.totalSettlement[up] = total;
        }
    }
}

}  // namespace morvex
