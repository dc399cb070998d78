// Floats as Python shows them: the shortest decimal that reads back as the same float.
#pragma once

#include <string>

namespace morvex {

// 6.0f -> "6.0", 0.1f -> "0.1", 1e30f -> "1e+30".
std::string floatText(float value);

}  // namespace morvex
