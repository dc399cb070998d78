/*
 * Checks writeList, which formats its arguments into list-directed records ending in CR LF; the
 * listed helper captures them through a StringSink. Integers take 12 right-aligned columns, reals
 * take 15 in fixed or exponent form, and texts take exactly their own length. A record that opens
 * with a text, or an empty statement, gets a leading blank. A field that would pass column 80
 * starts a new record, but a text longer than a record is written whole.
 */
#include "textio/ListWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace morvex {
namespace {

template <typename... Args>
std::string listed(const Args&... items) {
    StringSink sink;
    // listed accepts any mix of items, spans included, and returns everything written, record ends
    // included.
    writeList(sink, items...);
    return sink.bytes();
}

struct IntegerCase {
    std::int32_t value;
    const char* expected;
};
constexpr IntegerCase kIntegerCases[] = {
    {0,                                          "           0\r\n"},
    {-5,                                         "          -5\r\n"},
    {std::numeric_limits<std::int32_t>::max(),   "  2147483647\r\n"},
    {std::numeric_limits<std::int32_t>::min(),   " -2147483648\r\n"},
};

TEST(ListWriter, WritesIntegersIn12Columns) {
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(listed(c.value), c.expected);
    }
}

struct RealCase {
    float value;
    const char* expected;
};
// The examples of the list-directed rules, then the edges of the fixed-point range. The
// exponent form shows the shortest digits that read back as the float, padded to eight; a
// float that needs nine is rounded from its exact value.
constexpr RealCase kRealCases[] = {
    //         value        expected record
    {          0.0f,        "  0.0000000E+00\r\n"},
    {         -0.0f,        "  0.0000000E+00\r\n"},
    {          1.5f,        "   1.500000    \r\n"},
    {         10.0f,        "   10.00000    \r\n"},
    {        -0.25f,        " -0.2500000    \r\n"},
    {    1234567.0f,        "   1234567.    \r\n"},
    {    9999999.0f,        "   9999999.    \r\n"},
    {   12345678.0f,        "  1.2345678E+07\r\n"},
    {  -12345678.0f,        " -1.2345678E+07\r\n"},
    {   10000000.0f,        "  1.0000000E+07\r\n"},
    {       0.0625f,        "  6.2500000E-02\r\n"},
    {         0.05f,        "  5.0000000E-02\r\n"},
    {          0.1f,        "  0.1000000    \r\n"},
    {  0.099999994f,        "  9.9999994E-02\r\n"},  // the float just below 0.1
    {   0.09999999f,        "  9.9999990E-02\r\n"},  // 0.0999999865889549255...: shortest 9.999999e-02
    {    0.0999999f,        "  9.9999900E-02\r\n"},  // 0.0999998971819877624...: shortest 9.99999e-02
    {     0.999999f,        "  0.9999990    \r\n"},
    {   0.99999994f,        "  0.9999999    \r\n"},
    {    9.999999f,         "   9.999999    \r\n"},
    {   999999.94f,         "   999999.9    \r\n"},  // 999999.9375
    {   1.00000024e8f,      "  1.0000002E+08\r\n"},  // shortest form needs 9 digits
    {   1.00000035e-2f,     "  1.0000004E-02\r\n"},  // 0.0100000035017728805...: 8 digits do not read back
    {        1e-45f,        "  1.0000000E-45\r\n"},  // the smallest denormal
    {3.40282347e38f,        "  3.4028235E+38\r\n"},
    {     -1.0e-10f,        " -1.0000000E-10\r\n"},
    {std::numeric_limits<float>::infinity(),  "***************\r\n"},
    {std::numeric_limits<float>::quiet_NaN(), "***************\r\n"},
};

TEST(ListWriter, WritesRealsIn15ColumnsInFixedOrExponentForm) {
    for (const RealCase& c : kRealCases) {
        SCOPED_TRACE(c.value);
        // In fixed form a real shows seven significant digits right-aligned in 11 columns, then
        // four blanks, as in 1.500000. Zero, values below 0.1 and values from 1e7 up take exponent
        // form with eight significant digits. Negative zero loses its sign, and a non-finite value
        // fills the field with asterisks.
        EXPECT_EQ(listed(c.value), c.expected);
    }
}

TEST(ListWriter, WritesOneBlankForAnEmptyStatement) {
    // Even with nothing to write, a record of one blank is produced.
    EXPECT_EQ(listed(), " \r\n");
    EXPECT_EQ(listed(std::string_view()), " \r\n");  // a text of length 0 opening the record
}

TEST(ListWriter, PlacesFieldsSideBySide) {
    EXPECT_EQ(listed(1, 2), "           1           2\r\n");
    EXPECT_EQ(listed(1.5f, 2.5f, -3.5f), "   1.500000       2.500000      -3.500000    \r\n");
    // Fields follow one another with no separator beyond their own padding.
    EXPECT_EQ(listed(1, 0.5f), "           1  0.5000000    \r\n");
}

TEST(ListWriter, WrapsBeforeAFieldThatPassesColumn80) {
    const std::array<float, 6> reals = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    // Five reals fill columns 1 to 75; a sixth would end at column 90, so it opens a second
    // record.
    const std::string sixReals = listed(std::span<const float>(reals));
    EXPECT_EQ(sixReals,
              "   1.000000       2.000000       3.000000       4.000000       5.000000    \r\n"
              "   6.000000    \r\n");

    const std::array<std::int32_t, 7> integers = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(listed(std::span<const std::int32_t>(integers).first(6)),
              "           1           2           3           4           5           6\r\n");
    // Six integers end at column 72 and fit, while a seventh would end at column 84 and so wraps.
    EXPECT_EQ(listed(std::span<const std::int32_t>(integers)),
              "           1           2           3           4           5           6\r\n"
              "           7\r\n");
}

TEST(ListWriter, WritesTextsAsTheyAreWithABlankWhenOpeningARecord) {
    // A text that opens the record gets one blank before it, while after an integer it follows
    // directly.
    EXPECT_EQ(listed("ABC", 5), " ABC           5\r\n");
    EXPECT_EQ(listed(5, "ABC"), "           5ABC\r\n");
    // Each word is written four columns wide, so AB is followed by two blanks.
    EXPECT_EQ(listed(TextWord::fromText("AB"), TextWord::fromText("CD")), " AB  CD  \r\n");

    const std::array<std::int32_t, 6> integers = {1, 2, 3, 4, 5, 6};
    // 72 columns used: a text of 8 fills the record exactly, one of 9 opens the next.
    EXPECT_EQ(listed(std::span<const std::int32_t>(integers), "ABCDEFGH"),
              "           1           2           3           4           5           6ABCDEFGH\r\n");
    EXPECT_EQ(listed(std::span<const std::int32_t>(integers), "ABCDEFGHI"),
              "           1           2           3           4           5           6\r\n"
              " ABCDEFGHI\r\n");

    // A text longer than a record is not split.
    const std::string longText(100, 'X');
    // The 100-character text cannot fit after the integer, so it opens a new record with its blank
    // and runs past column 80.
    EXPECT_EQ(listed(1, std::string_view(longText)), "           1\r\n " + longText + "\r\n");
}

}  // namespace
}  // namespace morvex
