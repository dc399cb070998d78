// Settlement of every sublayer below every point, and each point's total.
#pragma once

#include "input/ProblemData.h"
#include "textio/RecordSink.h"

namespace morvex {

// Walks each point's sublayers from its starting sublayer down. Final stresses outside a
// table write the warning on the report, then on the run log.
void computeSettlements(ProblemData& problem, RecordSink& output, RecordSink& log);

// The three curve kinds' settlement formulas: one chain evaluated in double, rounded
// once to float. Units: length x length factor (inches or millimetres).
float tableSettlement(float thickness, float thicknessFactor, float finalStrain, float initialStrain,
                      float lengthFactor);
float linearSlopeSettlement(float averageIncrease, float thicknessFactor, float thickness, float slope,
                            float lengthFactor);
float logSlopeSettlement(float slope, float lengthFactor, float thickness, float thicknessFactor,
                         float finalStress, float overburden);

}  // namespace morvex
