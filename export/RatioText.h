// A pure ratio as an engineer writes a distortion or its limit: 1/500 for 0.002.
#pragma once

#include <string>

namespace morvex {

// "1/N" with N = 1/ratio: exact when N is within a millionth of a whole number (a limit such as
// 1/500), otherwise rounded to three significant digits (1/512.3 is "1/512", 1/12345 is
// "1/12300"). "0" for 0, "n/a" for no finite ratio, and a ratio of 1 or more as a plain number
// to three significant digits ("1.5").
std::string ratioText(double ratio);

}  // namespace morvex
