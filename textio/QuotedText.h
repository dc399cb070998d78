// A text of the input as a message quotes it, so that a 5 MB value is not printed whole:
// "1777...7... (5003 bytes)".
#pragma once

#include <string>
#include <string_view>

namespace morvex {

// Its first 80 bytes (never half a UTF-8 character), followed by its whole length when it is
// longer.
std::string shortenedInputText(std::string_view text);

}  // namespace morvex
