/*
 * Checks parseFormat, which turns a parenthesised format string into a flat array of items. In
 * that array each group's open and close point at each other, and the point where reversion
 * resumes is recorded. describe renders a parse back as one word per item, so table cases can
 * compare whole parses as strings. Further tests cover parsing at compile time, rejection of
 * malformed text with FormatError, the limits kMaxDepth, kMaxItems and kMaxTextChars, and the
 * column an error message names.
 */
#include "textio/FormatParser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace morvex {
namespace {

// Parsed at compile time: a malformed literal here would stop the build.
constexpr ParsedFormat kNested = parseFormat("(2X,3(I2,2(F4.1,'''')),A)");
// The outer parentheses yield no item, so the nine are 2X, 3(, I2, 2(, F4.1, the literal, two
// closes and A.
static_assert(kNested.itemCount == 9);
// Partner indices link each open to its close both ways: the group opened at 1 closes at 7, the
// inner one opened at 3 closes at 6.
static_assert(kNested.items[1].kind == FormatItem::Kind::GroupOpen && kNested.items[1].partner == 7);
static_assert(kNested.items[3].kind == FormatItem::Kind::GroupOpen && kNested.items[3].partner == 6);
static_assert(kNested.items[7].partner == 1 && kNested.items[6].partner == 3);
// Inside a literal a doubled apostrophe stands for one, so '''' holds a single apostrophe.
static_assert(kNested.literal(kNested.items[5]) == "'");
// Reversion starts at the last top-level group, here the 3( at index 1, and that group holds data
// items.
static_assert(kNested.reversionStart == 1 && kNested.reversionHasData);

// One word per item, "^" marking where reversion continues: a readable image of the parse.
std::string describe(const ParsedFormat& format) {
    std::string out;
    for (std::size_t i = 0; i < format.itemCount; ++i) {
        const FormatItem& item = format.items[i];
        if (!out.empty()) out += ' ';
        // The caret goes before the item at reversionStart; for "()" itemCount is 0, so no caret
        // is written at all.
        if (i == format.reversionStart) out += '^';
        // A repeat count of 1 is left unwritten, so 2F10.2 and F7.2 come out as they were typed.
        const std::string repeat = item.count == 1 ? "" : std::to_string(item.count);
        switch (item.kind) {
        case FormatItem::Kind::Literal: out += "'" + std::string(format.literal(item)) + "'"; break;
        // Skip and scale keep their number in count and always print it, even when it is 1, as in
        // 1X.
        case FormatItem::Kind::Skip: out += std::to_string(item.count) + "X"; break;
        case FormatItem::Kind::Scale: out += std::to_string(item.count) + "P"; break;
        case FormatItem::Kind::Slash: out += "/"; break;
        case FormatItem::Kind::Integer:
            out += repeat + "I" + std::to_string(item.width);
            // A minimum-digit count of 1 is not shown, while I2.2 keeps its .2.
            if (item.digits != 1) out += "." + std::to_string(item.digits);
            break;
        case FormatItem::Kind::Fixed:
            out += repeat + "F" + std::to_string(item.width) + "." + std::to_string(item.digits);
            break;
        // A width of 0 prints as a bare A, as in (5X,A,A,/).
        case FormatItem::Kind::Text: out += repeat + "A" + (item.width ? std::to_string(item.width) : ""); break;
        case FormatItem::Kind::GroupOpen: out += repeat + "("; break;
        case FormatItem::Kind::GroupClose: out += ")"; break;
        }
    }
    return out;
}

struct ParseCase {
    std::string_view format;
    const char* expected;
};
// Formats as the report writes them, and the notational variants the parser accepts.
constexpr ParseCase kParseCases[] = {
    {"(5X,'COMPUTING AREA ',I3,' AT POINT ',I3)", "^5X 'COMPUTING AREA ' I3 ' AT POINT ' I3"},
    {"(6X,I3,2F10.2,F7.2,F10.2,I4,F10.3,4X,2P,F8.3)", "^6X I3 2F10.2 F7.2 F10.2 I4 F10.3 4X 2P F8.3"},
    {"(/,/,/,/,12X,'X:',/,/,10X,10(A4,2X))", "/ / / / 12X 'X:' / / 10X ^10( A4 2X )"},
    {"(5X,73('='),/,/,5X,73('='),/)", "5X 73( '=' ) / / 5X ^73( '=' ) /"},
    {"(15X,I2.2,':',I2.2)", "^15X I2.2 ':' I2.2"},
    {"(6X,A4,1X,I3,2X,2(F9.2),F7.2)", "6X A4 1X I3 2X ^2( F9.2 ) F7.2"},
    {"(5X,A,A,/)", "^5X A A /"},
    {"('IT''S',A)", "^'IT'S' A"},
    {"('''')", "^'''"},
    {"('')", "^''"},
    {"(/,/,'X')", "^/ / 'X'"},
    {"('A'/'B')", "^'A' / 'B'"},
    {"(//I3/)", "^/ / I3 /"},
    {"(-1P,F8.3,0P,F8.3)", "^-1P F8.3 0P F8.3"},
    {"(2PF8.3,1P3F6.1)", "^2P F8.3 1P 3F6.1"},
    {"(1x,i3,f6.2,a2,2p,f5.1)", "^1X I3 F6.2 A2 2P F5.1"},
    {" ( 1X , I3 ) ", "^1X I3"},
    {"(I1,(I2),2(I3,(I4)))", "I1 ( I2 ) ^2( I3 ( I4 ) )"},
    {"()", ""},
};

TEST(FormatParser, ParsesItemsGroupsAndTheReversionPoint) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.format);
        // The caret falls on the last top-level group, for example the second 73( rather than the
        // first, and on item 0 when there is no group. Slashes need no commas, a P scale may be
        // followed directly by an F item, lower-case letters are accepted and blanks around items
        // are ignored.
        EXPECT_EQ(describe(parseFormat(c.format)), c.expected);
    }
}

TEST(FormatParser, AgreesAtCompileTimeAndRunTime) {
    // The constexpr parse and a parse of a runtime std::string must describe identically.
    constexpr ParsedFormat kCompiled = parseFormat("(/,8X,F7.3,5X,7F8.3)");
    EXPECT_EQ(describe(kCompiled), describe(parseFormat(std::string("(/,8X,F7.3,5X,7F8.3)"))));
}

// Malformed formats. At a call site each of these fails to compile; here they throw.
constexpr std::string_view kMalformed[] = {
    "",              "I3",            "(I3",          "(I3))",         "(I3)X",
    "(I3,)",         "(,I3)",         "(I3,,I4)",     "(I3 I4)",       "(I3'A')",
    "('ABC)",        "('A''",         "(X)",          "(0X)",          "(-2X)",
    "(+3X)",         "(P)",           "(2P3P)",       "(2PI3)",        "(2P'A')",
    "(I0)",          "(I)",           "(0I3)",        "(I3.4)",        "(I3.)",
    "(F8)",          "(F8.)",         "(F.3)",        "(A0)",          "(E10.3)",
    "(2())",         "(3)",           "(-)",          "(10000X)",      "(100P)",
    "(I1000)",       "(F8.1000)",     "(2/)",         "(1 0X)",        "(T5,I3)",
};

TEST(FormatParser, RejectsMalformedFormats) {
    for (const std::string_view format : kMalformed) {
        SCOPED_TRACE(format);
        // Rejected inputs include zero, signed or missing counts on X, a P alone or before
        // anything but F, a minimum-digit count above the width, a repeat count on a slash, blanks
        // inside a number, unsupported descriptors such as E and T, and numbers too large for a
        // field.
        EXPECT_THROW(parseFormat(format), FormatError);
    }
}

TEST(FormatParser, RejectsFormatsBeyondItsCapacity) {
    std::string nested = "(";
    // The outer pair adds no depth: kMaxDepth nested groups inside it parse, and one more throws.
    for (std::size_t i = 0; i < ParsedFormat::kMaxDepth; ++i) nested += "(";
    std::string closing = "I1";
    for (std::size_t i = 0; i < ParsedFormat::kMaxDepth; ++i) closing += ")";
    EXPECT_NO_THROW(parseFormat(nested + closing + ")"));
    EXPECT_THROW(parseFormat("(" + nested + closing + "))"), FormatError);

    std::string items = "(I1";
    // Starting from one I1, this builds exactly kMaxItems items; appending one more must throw.
    for (std::size_t i = 1; i < ParsedFormat::kMaxItems; ++i) items += ",I1";
    EXPECT_NO_THROW(parseFormat(items + ")"));
    EXPECT_THROW(parseFormat(items + ",I1)"), FormatError);

    const std::string text(ParsedFormat::kMaxTextChars, '=');
    // A literal of exactly kMaxTextChars characters comes back whole; one extra character throws.
    EXPECT_EQ(parseFormat("('" + text + "')").literal(parseFormat("('" + text + "')").items[0]), text);
    EXPECT_THROW(parseFormat("('" + text + "=')"), FormatError);
}

TEST(FormatParser, NamesTheColumnOfTheFault) {
    try {
        parseFormat("(I3,,I4)");
        FAIL() << "no FormatError";
    } catch (const FormatError& error) {
        // Columns count from 1 at the opening parenthesis, so the second comma of (I3,,I4) is
        // column 5.
        EXPECT_EQ(std::string(error.what()), "malformed format at column 5: a comma with no item before it");
    }
}

}  // namespace
}  // namespace morvex
