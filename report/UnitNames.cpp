/*
 * Picks the short unit names: the S.I. set only when unitSystem equals kUnitSystemSI, and the U.S.
 * set for any other value.
 */
#include "report/UnitNames.h"

#include "morvex/problem.hpp"

namespace morvex {

namespace {

constexpr UnitNames kUSNames{"ft", "ksf", "in", "kips"};
constexpr UnitNames kSINames{"m", "kPa", "mm", "kN"};

}  // namespace

const UnitNames& unitNames(std::int32_t unitSystem) {
    return unitSystem == kUnitSystemSI ? kSINames : kUSNames;
}

}  // namespace morvex
