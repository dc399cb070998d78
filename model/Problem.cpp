#include "morvex/problem.hpp"

namespace morvex {

float gravityFactor(std::int32_t unitSystem) { return unitSystem == kUnitSystemSI ? 9.80665f : 1.0f; }

float lengthFactor(std::int32_t unitSystem) { return unitSystem == kUnitSystemSI ? 1000.0f : 12.0f; }

}  // namespace morvex
