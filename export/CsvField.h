// One field of a CSV record as RFC 4180 writes it.
#pragma once

#include <string>
#include <string_view>

namespace morvex {

// The text as it is, or quoted with its quotes doubled when it holds a comma, a quote, a
// carriage return or a line feed (which would otherwise end the field or the record).
std::string csvField(std::string_view text);

}  // namespace morvex
