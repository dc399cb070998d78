#include "report/UnitLabels.h"

#include "morvex/problem.hpp"

namespace morvex {

namespace {

// In the S.I. system the stored unit weight is a mass density, hence MASS DENSITY.
constexpr UnitLabels kUSLabels{"UNIT", "WEIGHT ", "FT", "LB/FT**3", "KSF", "INCHES     ", "TOTAL(In.)"};
constexpr UnitLabels kSILabels{"MASS", "DENSITY", "M ", " KG/M**3", "KPA", "MILLIMETRES", "TOTAL(mm) "};

}  // namespace

const UnitLabels& unitLabels(std::int32_t unitSystem) {
    return unitSystem == kUnitSystemSI ? kSILabels : kUSLabels;
}

}  // namespace morvex
