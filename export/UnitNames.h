// The unit names of the CSV, JSON and SVG outputs, one set per unit system: the short
// lower-case symbols an engineer writes, not the report's fixed-width labels (UnitLabels).
#pragma once

#include <cstdint>
#include <string_view>

namespace morvex {

struct UnitNames {
    std::string_view length;      // plan coordinates and depths
    std::string_view pressure;    // stresses, loadings of loaded areas
    std::string_view settlement;
    std::string_view force;       // pile group loads
    std::string_view unitWeight;  // a soil layer's unit weight, a weight in both systems
};

// Names of `unitSystem`: 2 gives the S.I. names; every other value gives the U.S. names, as it
// gets the U.S. factors.
const UnitNames& unitNames(std::int32_t unitSystem);

}  // namespace morvex
