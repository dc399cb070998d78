// Four characters as they were read with A4 or A2: titles and area ids are written this way.
#pragma once

#include <array>
#include <cstddef>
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

// `text` cut into N pieces of `width` characters (at most 4), as N Aw reads would keep them:
// past the end of the text, blanks.
template <std::size_t N>
std::array<TextWord, N> textWords(std::string_view text, std::size_t width) {
    std::array<TextWord, N> words{};
    for (std::size_t w = 0; w < N; ++w) {
        const std::size_t at = w * width;
        if (at < text.size()) words[w] = TextWord::fromText(text.substr(at, width));
    }
    return words;
}

}  // namespace morvex
