/*
 * Cuts an input text to at most 80 bytes for quoting in a message, appending its full byte count
 * when it is longer.
 */
#include "textio/QuotedText.h"

#include <cstddef>

namespace morvex {

std::string shortenedInputText(std::string_view text) {
    constexpr std::size_t kShownBytes = 80;
    if (text.size() <= kShownBytes) return std::string(text);
    // Steps back from byte 80 over UTF-8 continuation bytes, so the cut falls just before a
    // character's lead byte.
    std::size_t end = kShownBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;  // a UTF-8 continuation
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace morvex
