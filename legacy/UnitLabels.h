// The unit names that the report's headings print, one set per unit system. Each label
// has the exact width of the A descriptor that prints it, trailing blanks included.
#pragma once

#include <cstdint>
#include <string_view>

namespace morvex {

struct UnitLabels {
    std::string_view weightWord;        // 4: Table 2 heading, first word
    std::string_view weightSecondWord;  // 7: Table 2 heading, second word
    std::string_view length;            // 2
    std::string_view unitWeight;        // 8: Table 2 heading
    std::string_view pressure;          // 3
    std::string_view settlement;        // 11: Table 7 title
    std::string_view total;             // 10: Table 7 total row
};

// Labels of `unitSystem`: 2 gives the S.I. labels; every other value gives the U.S.
// labels, as it gets the U.S. factors.
const UnitLabels& unitLabels(std::int32_t unitSystem);

}  // namespace morvex
