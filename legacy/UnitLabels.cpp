#include "legacy/UnitLabels.h"

#include "morvex/problem.hpp"

namespace morvex {

namespace {

// In the S.I. system the stored unit weight is a mass density, hence MASS DENSITY.
constexpr UnitLabels kUSLabels{"UNIT", "WEIGHT ", "FT", "LB/FT**3", "KSF", "INCHES     ", "TOTAL(In.)"};
constexpr UnitLabels kSILabels{"MASS", "DENSITY", "M ", " KG/M**3", "KPA", "MILLIMETRES", "TOTAL(mm) "};

// Each label is printed with an A descriptor of its width: a label of another length would be
// right-justified or cut.
constexpr bool hasFieldWidths(const UnitLabels& labels) {
    return labels.weightWord.size() == 4 && labels.weightSecondWord.size() == 7 && labels.length.size() == 2 &&
           labels.unitWeight.size() == 8 && labels.pressure.size() == 3 && labels.settlement.size() == 11 &&
           labels.total.size() == 10;
}
static_assert(hasFieldWidths(kUSLabels) && hasFieldWidths(kSILabels), "a unit label does not fit its field");

}  // namespace

const UnitLabels& unitLabels(std::int32_t unitSystem) {
    return unitSystem == kUnitSystemSI ? kSILabels : kUSLabels;
}

}  // namespace morvex
