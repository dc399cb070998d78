// Four characters as they were read with A4 or A2: titles and area ids are kept this way.
#pragma once

#include <array>
#include <string_view>

namespace morvex {

struct TextWord {
    std::array<char, 4> chars{' ', ' ', ' ', ' '};

    // The first four characters of `text`, padded with blanks.
    static TextWord fromText(std::string_view text) {
        TextWord word;
        for (std::size_t i = 0; i < 4 && i < text.size(); ++i) word.chars[i] = text[i];
        return word;
    }
    std::string_view view() const { return {chars.data(), chars.size()}; }
    bool operator==(const TextWord&) const = default;
};

}  // namespace morvex
