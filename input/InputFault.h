// Faults in the input data that the reader and the checks refuse, beyond the three data
// errors with statuses of their own (too many curve points, bad areas, bad pressures).
#pragma once

#include <cstdint>

namespace morvex {

enum class InputFault : std::uint8_t {
    None,
    EndOfFile,         // the input data file ends before a record the problem needs
    BadValue,          // a value is not a valid constant for its item
    CountOutOfRange,   // a count below 0 or above a table's capacity, or too many sublayers
    BadReference,      // a layer's curve number or a point's starting layer names nothing
    StrainTooLarge,    // a table strain of 100 percent or more
    BadPileType,       // a pile type other than 1, 2 or 3 with at least one pile group
};

}  // namespace morvex
