/*
 * Maps a unit system to one of two constant name sets, choosing S.I. only for kUnitSystemSI.
 */
#include "export/UnitNames.h"

#include "morvex/problem.hpp"

namespace morvex {

namespace {

constexpr UnitNames kUSNames{"ft", "ksf", "in", "kips", "lb/ft\u00b3"};
constexpr UnitNames kSINames{"m", "kPa", "mm", "kN", "kN/m\u00b3"};

}  // namespace

const UnitNames& unitNames(std::int32_t unitSystem) {
    // Both sets are namespace-scope constants, so the returned reference stays valid for the whole
    // program.
    return unitSystem == kUnitSystemSI ? kSINames : kUSNames;
}

}  // namespace morvex
