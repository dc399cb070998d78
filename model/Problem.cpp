/*
 * Conversion constants per unit system: each function returns its SI value only when unitSystem
 * equals kUnitSystemSI, and its U.S. value for any other code.
 */
#include "morvex/problem.hpp"

namespace morvex {

float gravityFactor(std::int32_t unitSystem) { return unitSystem == kUnitSystemSI ? 9.80665f : 1.0f; }

float lengthFactor(std::int32_t unitSystem) { return unitSystem == kUnitSystemSI ? 1000.0f : 12.0f; }

float storedUnitWeight(std::int32_t unitSystem, float unitWeight) {
    // Only SI weights are scaled, by kMassDensityFactor; U.S. weights pass through unchanged.
    return unitSystem == kUnitSystemSI ? unitWeight * kMassDensityFactor : unitWeight;
}

float waterUnitWeight(std::int32_t unitSystem) {
    // The customary values of soil mechanics: 9.81 kN/m3, 62.4 lb/ft3.
    return unitSystem == kUnitSystemSI ? 9.81f : 62.4f;
}

}  // namespace morvex
