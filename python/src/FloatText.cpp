#include "FloatText.h"

#include "textio/ShortestFloat.h"

namespace morvex {

std::string floatText(float value) {
    std::string result = shortestFloatText(value);
    // An integral value gets Python's ".0", so it does not read as an int.
    if (result.find_first_of(".eEn") == std::string::npos) result += ".0";
    return result;
}

}  // namespace morvex
