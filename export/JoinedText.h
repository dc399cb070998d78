// Pieces of text joined in one string: the way the differential outputs build their words.
// (GCC 12 warns falsely, -Wrestrict, of "literal" + a new string; appending does not.)
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace morvex {

inline std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text += part;
    return text;
}

}  // namespace morvex
