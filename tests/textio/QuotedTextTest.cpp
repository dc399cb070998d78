#include "textio/QuotedText.h"

#include <string>

#include <gtest/gtest.h>

namespace morvex {
namespace {

// Both sides of the 80-byte limit, and a two-byte UTF-8 character across it, which is left
// out whole rather than cut in half.
TEST(QuotedText, KeepsEightyBytesAndNamesTheLengthOfALongerText) {
    const std::string eighty(80, '7');
    const std::string e = "\xC3\xA9";  // é
    const struct { std::string text, expected; } cases[] = {
        {"",                     ""},
        {eighty,                 eighty},
        {eighty + "1",           eighty + "... (81 bytes)"},
        {eighty.substr(1) + e,   eighty.substr(1) + "... (81 bytes)"},
        {eighty.substr(2) + e,   eighty.substr(2) + e},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shortenedInputText(c.text), c.expected);
    }
}

}  // namespace
}  // namespace morvex
