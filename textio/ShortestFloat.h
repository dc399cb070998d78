// A float as the fewest decimal digits that read back to the same float (std::from_chars,
// strtof or any correctly rounding reader): 0.1f -> "0.1", 6.0f -> "6", 1e30f -> "1e+30";
// an infinity or NaN is "inf", "-inf" or "nan".
#pragma once

#include <string>

namespace morvex {

std::string shortestFloatText(float value);

// Appends the same text to `out`, without a temporary string.
void appendShortestFloat(std::string& out, float value);

}  // namespace morvex
