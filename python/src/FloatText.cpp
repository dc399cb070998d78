#include "FloatText.h"

#include <charconv>
#include <string_view>

namespace morvex {

std::string floatText(float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    std::string result(text, written.ptr);
    // An integral value gets Python's ".0", so it does not read as an int.
    if (result.find_first_of(".eEn") == std::string::npos) result += ".0";
    return result;
}

}  // namespace morvex
