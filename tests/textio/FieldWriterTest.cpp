#include "textio/FieldWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace morvex {
namespace {

// Fields are built into a buffer pre-filled with '?', so a column the writer forgets shows.
std::string integerField(std::int32_t value, int width, int minDigits) {
    std::string field(static_cast<std::size_t>(width), '?');
    writeIntegerField(field, value, minDigits);
    return field;
}

std::string fixedField(float value, int width, int decimals, int scale) {
    std::string field(static_cast<std::size_t>(width), '?');
    writeFixedField(field, value, decimals, scale);
    return field;
}

std::string textField(std::string_view text, int width) {
    std::string field(static_cast<std::size_t>(width), '?');
    writeTextField(field, text);
    return field;
}

struct IntegerCase {
    std::int32_t value;
    int width;
    int minDigits;
    const char* expected;
};
// Fields as the report writes them, then both sides of every width boundary.
constexpr IntegerCase kIntegerCases[] = {
    //        value  w  m   expected
    {            12,  4, 1, "  12"},
    {          -123,  4, 1, "-123"},
    {          1000,  3, 1, "***"},
    {             5,  2, 2, "05"},
    {           123,  2, 2, "**"},
    {             0,  1, 1, "0"},
    {             0,  4, 0, "   0"},  // Iw.0 still shows one digit
    {           999,  3, 1, "999"},   // exactly full
    {           -99,  3, 1, "-99"},
    {          -100,  3, 1, "***"},   // the sign needs a column too
    {            -7,  5, 3, " -007"}, // the sign stands before the zeros
    {            -7,  4, 4, "****"},
    {            59,  2, 2, "59"},
    {std::numeric_limits<std::int32_t>::min(), 11, 1, "-2147483648"},
    {std::numeric_limits<std::int32_t>::min(), 10, 1, "**********"},
    {std::numeric_limits<std::int32_t>::max(), 12, 1, "  2147483647"},
};

TEST(FieldWriter, WritesIntegerFieldsRightJustifiedOrAsAsterisks) {
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(integerField(c.value, c.width, c.minDigits), c.expected);
    }
}

struct FixedCase {
    float value;
    int width;
    int decimals;
    int scale;
    const char* expected;
};
// Fields as the report writes them first. Where rounding is concerned, the expected digits
// come from the float's exact binary expansion (shown in the comment), rounded to nearest
// with exact ties to even.
constexpr FixedCase kFixedCases[] = {
    //      value      w   d   k   expected
    {     3.14159f,   10,  2,  0, "      3.14"},
    {       -1.5f,     8,  3,  0, "  -1.500"},
    {        0.5f,     8,  3,  0, "   0.500"},
    {        0.5f,     4,  3,  0, ".500"},       // no room for the 0
    {        0.5f,     5,  3,  0, "0.500"},
    {       -0.5f,     5,  3,  0, "-.500"},
    {       -0.5f,     4,  3,  0, "****"},
    {   100000.0f,     7,  2,  0, "*******"},
    {    9999.99f,     7,  2,  0, "9999.99"},    // 9999.990234375: exactly full
    {    -999.99f,     7,  2,  0, "-999.99"},
    {      99.96f,     4,  1,  0, "****"},       // rounds up to 100.0, one column too many
    {        0.0f,    10,  3,  0, "     0.000"},
    {    -0.0001f,     8,  3,  0, "  -0.000"},   // rounds to zero and keeps its sign
    {       -0.0f,     8,  3,  0, "   0.000"},   // sign bit set, no sign written
    {  1200000.0f,    11,  0,  0, "   1200000."},
    {      0.145f,     4,  2,  0, "0.14"},       // 0.14499999582767486572265625
    {      2.675f,     5,  2,  0, " 2.67"},      // 2.6749999523162841796875
    {        0.1f,    19, 17,  0, "0.10000000149011612"},  // 0.100000001490116119384765625
    {      0.125f,     5,  2,  0, " 0.12"},      // exact ties go to the even digit
    {      0.375f,     5,  2,  0, " 0.38"},
    {        2.5f,     3,  0,  0, " 2."},
    {        3.5f,     3,  0,  0, " 4."},
    {        0.5f,     3,  0,  0, " 0."},
    {      1e-45f,     8,  3,  0, "   0.000"},   // the smallest denormal
    {3.40282347e38f,  41,  1,  0, "340282346638528859811704183484516925440.0"},
    // Scale factor: the point moves, the digits stay those of the float.
    {      0.025f,     8,  3,  2, "   2.500"},
    {      1.015f,     6,  0,  2, "  101."},     // 101.4999985694885...; a float product is 101.5
    {      1.085f,     6,  0,  2, "  109."},     // 108.5000038146972...; a float product is 108.5
    {       25.0f,     8,  3, -1, "   2.500"},
    {        1.5f,    10,  2,  3, "   1500.00"},
    {     1234.5f,    10,  1, -3, "       1.2"}, // rounds left of the float's point
    {     1250.0f,    10,  0, -2, "       12."}, // 12.5: tie to even
    {     1350.0f,    10,  0, -2, "       14."},
    {     9950.0f,     5,  0, -2, " 100."},      // 99.5 carries into a new digit
    {        1.0f,     5,  0, -5, "   0."},
    {       -4.0f,     5,  0, -1, "  -0."},
};

TEST(FieldWriter, WritesFixedFieldsFromTheExactBinaryValue) {
    for (const FixedCase& c : kFixedCases) {
        SCOPED_TRACE(testing::Message() << c.value << " F" << c.width << '.' << c.decimals << " scale " << c.scale);
        EXPECT_EQ(fixedField(c.value, c.width, c.decimals, c.scale), c.expected);
    }
}

// The exact decimal expansion of the float rounded to `decimals` places, ties to even, as
// the standard library's fixed formatting of the (exactly widened) value gives it, laid out
// in the field as F editing does.
std::string referenceFixedField(float value, int width, int decimals) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (decimals == 0) text += '.';  // F editing always writes the point
    const auto size = static_cast<std::size_t>(width);
    if (text.size() > size && text.starts_with("0.")) text.erase(0, 1);
    if (text.size() > size && text.starts_with("-0.")) text.erase(1, 1);
    if (text.size() > size) return std::string(size, '*');
    return std::string(size - text.size(), ' ') + text;
}

// Millions of floats of every exponent, and of the exponents the reports print most, at
// every decimal count up to 9 (and beyond, where the general path takes over), against the
// reference: the integer fast path and the general path give the same digits, ties included.
TEST(FieldWriter, FixedFieldsEqualTheExactDecimalExpansionRoundedToEven) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    std::uniform_int_distribution<int> anyDecimals(0, 11);
    std::uniform_int_distribution<std::uint32_t> printedExponent(127 - 30, 127 + 30);
    for (int i = 0; i < 2'000'000; ++i) {
        std::uint32_t bits = anyBits(random);
        if (i % 2 == 0) bits = (bits & 0x807FFFFFu) | (printedExponent(random) << 23);
        if (i % 4 == 1) bits &= 0xFFFFFF00u;  // short mantissas: many exact ties
        const auto value = std::bit_cast<float>(bits);
        if (!std::isfinite(value) || value == 0.0f) continue;
        const int decimals = anyDecimals(random);
        const int width = 48;
        ASSERT_EQ(fixedField(value, width, decimals, 0), referenceFixedField(value, width, decimals))
            << value << " F" << width << '.' << decimals;
    }
}

TEST(FieldWriter, WritesNonFiniteRealsAsAsterisks) {
    for (const float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(fixedField(value, 8, 3, 0), "********");
        EXPECT_EQ(fixedField(value, 8, 3, 2), "********");
    }
}

struct TextCase {
    std::string_view text;
    int width;
    const char* expected;
};
constexpr TextCase kTextCases[] = {
    // text          w   expected
    {"ABCD",         6, "  ABCD"},
    {"AB  ",         2, "AB"},    // a text word written with A2
    {"ABCD",         4, "ABCD"},
    {"",             3, "   "},
    {"\f",           1, "\f"},
};

TEST(FieldWriter, WritesTextFieldsRightJustifiedOrCut) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textField(c.text, c.width), c.expected);
    }
}

}  // namespace
}  // namespace morvex
