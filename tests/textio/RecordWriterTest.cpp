/*
 * Tests the record writer by running formats over items into a StringSink and comparing the whole
 * output, with CR LF ending each record. Format literals go through writeFormatted, which takes
 * the format as a template argument. Format text goes through the written helper, which parses it
 * with parseFormat when the test runs. The cases cover column positions, slashes, reversion, scale
 * factors, overflow asterisks and FormatError on refused input.
 */
#include "textio/RecordWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {
namespace {

// One-letter builders keep the case table short: i wraps an int32, r a float and t a text.
OutputItem i(std::int32_t v) { return OutputItem::of(v); }
OutputItem r(float v) { return OutputItem::of(v); }
OutputItem t(std::string_view v) { return OutputItem::of(v); }

// The format is parsed at run time, so a malformed format throws FormatError here instead of
// failing to compile.
std::string written(std::string_view format, const std::vector<OutputItem>& items) {
    StringSink sink;
    writeParsed(sink, parseFormat(format), items);
    return sink.bytes();
}

// The statements the report's formats rely on: whole output, CR LF included.
TEST(RecordWriter, WritesAFormFeedAndAPageDigitAsTheyAre) {
    StringSink sink;
    writeFormatted<"(A1)">(sink, std::string_view("\f"));
    writeFormatted<"('1')">(sink);
    EXPECT_EQ(sink.bytes(), "\f\r\n1\r\n");
}

TEST(RecordWriter, WritesAFormatWithoutDataDescriptorsCompletely) {
    StringSink sink;
    writeFormatted<"(/,/,/,6X,'TABLE 2 - SOIL AND LAYER INFORMATION',/)">(sink);
    // With no data descriptors at all, every item is written even though no output items are
    // given.
    EXPECT_EQ(sink.bytes(), "\r\n\r\n\r\n      TABLE 2 - SOIL AND LAYER INFORMATION\r\n\r\n");
}

TEST(RecordWriter, RevertsToTheLastOuterGroupWithoutItsLeadingBlanks) {
    const std::array<TextWord, 12> areas = {
        TextWord::fromText("A001"), TextWord::fromText("A002"), TextWord::fromText("A003"),
        TextWord::fromText("A004"), TextWord::fromText("A005"), TextWord::fromText("A006"),
        TextWord::fromText("A007"), TextWord::fromText("A008"), TextWord::fromText("A009"),
        TextWord::fromText("A010"), TextWord::fromText("A011"), TextWord::fromText("A012")};
    StringSink sink;
    // Ten A4 fields use up the group, and two areas are left. The format then reverts to 10(A4,2X)
    // and starts a new record without the 10X, so A011 begins in column 1. The 2X after A012
    // leaves no trailing blanks.
    writeFormatted<"(/,/,/,/,12X,'THE SHAPE IS INCORRECT FOR THESE LOADED AREAS:',/,/,10X,10(A4,2X))">(
        sink, std::span<const TextWord>(areas));
    EXPECT_EQ(sink.bytes(),
              "\r\n\r\n\r\n\r\n"
              "            THE SHAPE IS INCORRECT FOR THESE LOADED AREAS:\r\n"
              "\r\n"
              "          A001  A002  A003  A004  A005  A006  A007  A008  A009  A010\r\n"
              "A011  A012\r\n");
}

TEST(RecordWriter, EndsTheRecordAtTheFirstDescriptorWithoutAnItem) {
    StringSink sink;
    // Only three items go to the seven repeats. Output stops at the fourth I2, and the 6X before
    // it adds no blanks.
    writeFormatted<"(/,6X,'SETTLEMENT',/,7X,'POINT NO.',2X,7(6X,I2))">(sink, 1, 2, 3);
    // 8X plus F7.3 of 1.25 gives ten blanks before 1.250. 5X plus F8.3 of 0.5 gives eight blanks
    // before 0.500.
    writeFormatted<"(/,8X,F7.3,5X,7F8.3)">(sink, 1.25f, 0.5f, -0.125f, 12.0f);
    // The literal ' AT POINT ' comes before the first itemless I3, so it is still written,
    // trailing blank included.
    writeFormatted<"(5X,'COMPUTING AREA ',I3,' AT POINT ',I3)">(sink, 7);
    EXPECT_EQ(sink.bytes(),
              "\r\n"
              "      SETTLEMENT\r\n"
              "       POINT NO.         1       2       3\r\n"
              "\r\n"
              "          1.250        0.500  -0.125  12.000\r\n"
              "     COMPUTING AREA   7 AT POINT \r\n");
}

TEST(RecordWriter, KeepsFieldsInTheirColumnsWhenOneOverflows) {
    StringSink sink;
    // 1000 needs four columns, so I3 gives "***". 100000.0 with two decimals needs nine, so F7.2
    // gives seven asterisks. The next field still starts at column 14.
    writeFormatted<"(I3,I3,F7.2,I3)">(sink, 1000, 5, 100000.0f, -7);
    EXPECT_EQ(sink.bytes(), "***  5******* -7\r\n");
}

TEST(RecordWriter, ResetsTheScaleFactorForEachStatement) {
    StringSink sink;
    // With 2P, 0.5 shows as 50.00. The next statement shows 0.50, because a scale factor lasts
    // only within its own statement.
    writeFormatted<"(2P,F6.2)">(sink, 0.5f);
    writeFormatted<"(F6.2)">(sink, 0.5f);
    EXPECT_EQ(sink.bytes(), " 50.00\r\n  0.50\r\n");
}

// In "(I1,(I2),'-',2(I1,(I3)))", reversion repeats the rightmost outer group 2(...) with its
// repeat count. In "(F6.2,1P,(F6.2))", 1P stays in force across reversion, so 3.0 shows as 30.00.
struct StatementCase {
    std::string_view format;
    std::vector<OutputItem> items;
    std::string_view expected;
};
// Hand-derived from the statement rules: positions, high-water marks, slashes, reversion.
const StatementCase kStatementCases[] = {
    {"(I3)",                     {i(1), i(2), i(3)},                 "  1\r\n  2\r\n  3\r\n"},
    {"(1X,'H',2(I2))",           {i(1), i(2), i(3), i(4), i(5)},     " H 1 2\r\n 3 4\r\n 5\r\n"},
    {"(I1,(I2),'-',2(I1,(I3)))", {i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8)}, "1 2-3  45  6\r\n7  8\r\n"},
    {"(5X)",                     {},                                 "\r\n"},
    {"(5X,I3)",                  {},                                 "\r\n"},
    {"(5X,'A')",                 {},                                 "     A\r\n"},
    {"(5X,A)",                   {t("")},                            "\r\n"},
    {"(A,1X,A)",                 {t(""), t("X")},                    " X\r\n"},
    {"(A,A)",                    {t("AB "), t("CD")},                "AB CD\r\n"},
    {"(A4,A2,A6)",               {t("ABCDE"), t("AB  "), t("ABCD")}, "ABCDAB  ABCD\r\n"},
    {"('A',/)",                  {},                                 "A\r\n\r\n"},
    {"()",                       {},                                 "\r\n"},
    {"(/)",                      {},                                 "\r\n\r\n"},
    {"('IT''S',I2)",             {i(5)},                             "IT'S 5\r\n"},
    {"('A'/'B')",                {},                                 "A\r\nB\r\n"},
    {"(/,/,'X')",                {},                                 "\r\n\r\nX\r\n"},
    {"(3X,I2,/,I2)",             {i(1), i(2)},                       "    1\r\n 2\r\n"},
    {"(2P,F6.2,/,F6.2)",         {r(0.5f), r(0.25f)},                " 50.00\r\n 25.00\r\n"},
    {"(F6.2,1P,(F6.2))",         {r(1.0f), r(2.0f), r(3.0f)},        "  1.00 20.00\r\n 30.00\r\n"},
    {"(2PF8.3,F8.3)",            {r(0.025f), r(0.5f)},               "   2.500  50.000\r\n"},
    {"(15X,'Date:  January ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
     {i(5), i(2024), i(9), i(3), i(7)},
     "               Date:  January 05, 2024     Time:  09:03:07\r\n"},
};

TEST(RecordWriter, FollowsTheStatementRules) {
    for (const StatementCase& c : kStatementCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(written(c.format, c.items), c.expected);
    }
}

TEST(RecordWriter, RefusesItemsThatDoNotSuitTheirDescriptor) {
    // No kind is converted: a float refused by I, an integer by F and a number by A all throw.
    EXPECT_THROW(written("(I3)", {r(1.5f)}), FormatError);
    EXPECT_THROW(written("(F6.2)", {i(1)}), FormatError);
    EXPECT_THROW(written("(A3)", {i(1)}), FormatError);
    EXPECT_THROW(written("(A)", {r(1.0f)}), FormatError);
}

TEST(RecordWriter, RefusesItemsLeftWithNoDescriptorForThem) {
    // Neither reversion group holds a data descriptor, so a leftover item has no descriptor to go
    // to and the write throws.
    EXPECT_THROW(written("('A')", {i(1)}), FormatError);
    EXPECT_THROW(written("(I1,2('A'))", {i(1), i(2)}), FormatError);
}

TEST(RecordWriter, RefusesAMalformedFormatAtRunTime) {
    // The empty item between the commas is found at run time. As a template literal, the same text
    // would stop compilation instead.
    EXPECT_THROW(written("(I3,,I4)", {i(1)}), FormatError);
}

}  // namespace
}  // namespace morvex

namespace morvex {
namespace {

// Records longer than the builder's inline columns, followed by short ones in the same
// statement and the next: each record holds its own text and blanks only.
TEST(RecordWriter, WritesLongRecordsWholeAndShortOnesAfterThem) {
    const std::string longText(300, 'L');
    StringSink sink;
    // A with no width is as wide as its item, so the 300-character text fills its record whole.
    // 300X places Z in column 301.
    writeFormatted<"(A,/,A,/,300X,A)">(sink, std::string_view(longText), std::string_view("AB"), std::string_view("Z"));
    // A new statement starts a fresh record, and nothing is carried over from the long record
    // before it.
    writeFormatted<"(3X,A)">(sink, std::string_view("C"));
    EXPECT_EQ(sink.bytes(), longText + "\r\nAB\r\n" + std::string(300, ' ') + "Z\r\n   C\r\n");
}

}  // namespace
}  // namespace morvex
