/*
 * Formats a float in its shortest round-trip form with std::to_chars, either appended to a
 * caller's string or returned as a new one.
 */
#include "textio/ShortestFloat.h"

#include <cassert>
#include <charconv>

namespace morvex {

void appendShortestFloat(std::string& out, float value) {
    char text[32];  // the longest, "-1.17549435e-38", needs 15
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    // std::to_chars fails only when the buffer is too small, so this assert guards the
    // 32-character size.
    assert(error == std::errc());
    out.append(text, end);
}

std::string shortestFloatText(float value) {
    std::string text;
    appendShortestFloat(text, value);
    return text;
}

}  // namespace morvex
