// What the Python Results object holds: the engine's results and the unit system they are
// in (the unit names and labels of every array depend on it).
#pragma once

#include <cstdint>

#include "morvex/morvex.hpp"

namespace morvex {

struct AnalysedProblem {
    Results results;
    std::int32_t unitSystem = kUnitSystemUS;
};

}  // namespace morvex
