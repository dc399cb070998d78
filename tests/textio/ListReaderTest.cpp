/*
 * Tests RecordSource, which splits a byte string into records and counts them, and readList, which
 * fills typed items from list-directed input. readList returns a ListRead giving the result (Ok,
 * BadValue or EndOfFile), the failing item, the first and last records used, and a quoted column
 * and text. Each call is one statement: it starts on a fresh record and discards whatever it
 * leaves on its last one. Items are passed either as arguments or as a span of InputItem,
 * optionally with a span of ValuePlace that receives where each value was typed. A randomised run
 * checks that both call forms agree.
 */
#include "textio/ListReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {
namespace {

using Result = ListRead::Result;

// Items start at a value no input below produces, so an item left unchanged shows.
constexpr std::int32_t kUntouched = -999;
constexpr float kUntouchedReal = -999.0f;

TEST(RecordSource, EndsRecordsAtLfCrLfOrALoneCr) {
    // A CR LF pair ends one record, and a lone CR or LF ends one too; the unterminated tail is a
    // last record, so d\r\r\n\n gives d and then two empty records.
    RecordSource source(std::string("a\r\nb\rc\nd\r\r\n\n") + "last");
    std::vector<std::string> records;
    std::string_view record;
    while (source.next(record)) records.emplace_back(record);
    EXPECT_EQ(records, (std::vector<std::string>{"a", "b", "c", "d", "", "", "last"}));
    // lineNumber counts the records handed out, seven here.
    EXPECT_EQ(source.lineNumber(), 7u);
    EXPECT_TRUE(source.atEnd());
}

TEST(RecordSource, HasNoRecordWhenEmptyAndKeepsNulBytes) {
    RecordSource empty("");
    std::string_view record;
    EXPECT_FALSE(empty.next(record));
    // With no record taken, lineNumber stays 0.
    EXPECT_EQ(empty.lineNumber(), 0u);

    // The NUL is ordinary data within a record, and a final LF does not start an empty record.
    RecordSource source(std::string("x\0y\n", 4));
    ASSERT_TRUE(source.next(record));
    EXPECT_EQ(record, std::string_view("x\0y", 3));
    EXPECT_FALSE(source.next(record));

    source.assign("again");
    ASSERT_TRUE(source.next(record));
    EXPECT_EQ(record, "again");
    EXPECT_EQ(source.lineNumber(), 1u);
}

// The reading examples of the list-directed rules.
TEST(ListReader, ContinuesOverRecordsAndSkipsTheRestOfTheLast) {
    RecordSource source("3,4,5\n6 7\n8\n");
    std::int32_t a = kUntouched, b = kUntouched, c = kUntouched, d = kUntouched;
    // The four items take 3, 4 and 5 from record 1 and 6 from record 2; line reports the last
    // record used.
    const ListRead outcome = readList(source, a, b, c, d);
    EXPECT_EQ(outcome.result, Result::Ok);
    EXPECT_EQ(outcome.line, 2u);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(d, 6);
    std::int32_t next = kUntouched;  // the 7 was skipped: the next statement starts at "8"
    EXPECT_TRUE(readList(source, next).ok());
    EXPECT_EQ(next, 8);
}

TEST(ListReader, ReadsNullsRepeatsAndExponents) {
    RecordSource source("1.5,,2.5\n2*0.5\n1E2\n");
    float a = kUntouchedReal, b = kUntouchedReal, c = kUntouchedReal;
    ASSERT_TRUE(readList(source, a, b, c).ok());
    EXPECT_EQ(a, 1.5f);
    // The empty field between two commas is a null, so the item keeps its earlier value.
    EXPECT_EQ(b, kUntouchedReal);
    EXPECT_EQ(c, 2.5f);
    ASSERT_TRUE(readList(source, a, b, c).ok());
    // 2*0.5 supplies the same value to two items, and 1E2 is 100.
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.5f);
    EXPECT_EQ(c, 100.0f);
}

TEST(ListReader, EndsTheStatementAtASlash) {
    RecordSource source("1 /\n2\n");
    std::int32_t a = kUntouched, b = kUntouched;
    // The slash ends the statement with b still unset, and the result is Ok rather than EndOfFile;
    // record 2 is never reached.
    const ListRead outcome = readList(source, a, b);
    EXPECT_EQ(outcome.result, Result::Ok);
    EXPECT_EQ(outcome.line, 1u);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, kUntouched);
}

struct SeparatorCase {
    std::string_view input;
    std::int32_t first, second, third;
};
// Three integer items; -999 marks an item left unchanged (a null, or not reached).
constexpr SeparatorCase kSeparatorCases[] = {
    // input                  expected
    {"1,2,3",                 1,    2,    3},
    {"1 2 3",                 1,    2,    3},
    {"  1  ,  2 ,3  ",        1,    2,    3},
    {"\t1\t2 \t 3",           1,    2,    3},  // tabs count as blanks
    {"1 2 3 4 5",             1,    2,    3},
    {",2,3",                 -999,  2,    3},
    {"1,,3",                  1, -999,    3},
    {"1, ,3",                 1, -999,    3},
    {"1,2,\n3",               1,    2,    3},
    {"1\n,2,3",               1,    2,    3},  // the record end and the comma are one separator
    {"1,\n,3",                1, -999,    3},
    {"1\n\n\n2\n3",           1,    2,    3},
    {"3*4",                   4,    4,    4},
    {"5*4",                   4,    4,    4},
    {"2*7,9",                 7,    7,    9},
    {"2*,9",                 -999, -999,  9},
    {"2* 9",                 -999, -999,  9},
    {"1,2*",                  1, -999, -999},
    {"1,2/3",                 1,    2, -999},
    {"1/2,3",                 1, -999, -999},
    {"/",                    -999, -999, -999},
    {"+1,-2,0003",            1,   -2,    3},
    {"2147483647,-2147483648,0", 2147483647, std::numeric_limits<std::int32_t>::min(), 0},
};

TEST(ListReader, SeparatesValuesByCommasSlashesAndBlanks) {
    for (const SeparatorCase& c : kSeparatorCases) {
        SCOPED_TRACE(c.input);
        RecordSource source{std::string(c.input)};
        std::int32_t a = kUntouched, b = kUntouched, d = kUntouched;
        // Every case ends Ok. A slash may end the statement early, surplus values such as the 4
        // and 5 of "1 2 3 4 5" or the extra copies in 5*4 are dropped, and r* followed by a comma
        // or blank gives r nulls.
        EXPECT_EQ(readList(source, a, b, d).result, Result::Ok);
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
        EXPECT_EQ(d, c.third);
    }
}

struct RealCase {
    std::string_view input;
    float expected;
};
// Expected values are the floats nearest to the decimal constants (ties to even).
constexpr RealCase kRealCases[] = {
    {"7",                 7.0f},
    {"-2.5E+1",           -25.0f},
    {"1.5D2",             150.0f},
    {"1.5d-1",            0.15f},
    {"2e1",               20.0f},
    {"+.5",               0.5f},
    {"1.",                1.0f},
    {"0.1",               0.1f},
    {"16777217",          16777216.0f},   // halfway: to the even significand
    {"16777219",          16777220.0f},
    {"3.4028235e38",      3.40282347e38f},
    {"1e-45",             1e-45f},        // a denormal is kept
    {"0.100000001490116119384765625000000000001", 0.1f},
};

TEST(ListReader, ConvertsRealsCorrectlyRounded) {
    for (const RealCase& c : kRealCases) {
        SCOPED_TRACE(c.input);
        RecordSource source{std::string(c.input)};
        float value = kUntouchedReal;
        ASSERT_TRUE(readList(source, value).ok());
        // Each input rounds straight to the nearest float. 16777217 lies halfway between 2^24 and
        // 2^24+2 and goes to the even significand 2^24. The last case sits just above the exact
        // value of 0.1f, and its far trailing digit still leaves it reading as 0.1f.
        EXPECT_EQ(value, c.expected);
    }
}

TEST(ListReader, ReadsAValueBelowEveryDenormalAsASignedZero) {
    RecordSource source("1e-999 -1D-999");
    float a = kUntouchedReal, b = kUntouchedReal;
    // A value below the smallest denormal becomes a zero carrying the input's sign, while
    // overflow, as kBadValueCases show, is a fault.
    ASSERT_TRUE(readList(source, a, b).ok());
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(std::signbit(a));
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(std::signbit(b));
}

TEST(ListReader, ReadsDelimitedAndUndelimitedTexts) {
    RecordSource source("'ab''c' \"x\"\"y\" plain,'a,b/c' 2*'hi'\n'split \nover' 5 2.5\n");
    std::string a, b, c, d, e, f, g;
    // Apostrophe and quote both delimit, and a doubled delimiter stands for one. Commas and
    // slashes inside a delimited text are data, an undelimited text ends at a comma, and 2*'hi'
    // fills two items.
    ASSERT_TRUE(readList(source, a, b, c, d, e, f).ok());
    EXPECT_EQ(a, "ab'c");
    EXPECT_EQ(b, "x\"y");
    EXPECT_EQ(c, "plain");
    EXPECT_EQ(d, "a,b/c");
    EXPECT_EQ(e, "hi");
    EXPECT_EQ(f, "hi");
    std::int32_t number = kUntouched;
    float real = kUntouchedReal;
    // This statement starts on record 2, and the text runs on into record 3, where 5 and 2.5
    // follow, so line is 3.
    const ListRead outcome = readList(source, g, number, real);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.line, 3u);
    EXPECT_EQ(g, "split over");  // the record end is not part of the text
    EXPECT_EQ(number, 5);
    EXPECT_EQ(real, 2.5f);
}

struct BadValueCase {
    InputItem::Kind kind;
    std::string_view input;  // the second value of the first record is the faulty one
};
constexpr BadValueCase kBadValueCases[] = {
    {InputItem::Kind::Integer, "1 1.5"},
    {InputItem::Kind::Integer, "1 1e2"},
    {InputItem::Kind::Integer, "1 abc"},
    {InputItem::Kind::Integer, "1 2147483648"},
    {InputItem::Kind::Integer, "1 -2147483649"},
    {InputItem::Kind::Integer, "1 99999999999999999999"},
    {InputItem::Kind::Integer, "1 +"},
    {InputItem::Kind::Integer, "1 1-"},
    {InputItem::Kind::Integer, "1 '5'"},
    {InputItem::Kind::Integer, "1 0*5"},   // a repeat count is positive
    {InputItem::Kind::Integer, "1 -2*5"},
    {InputItem::Kind::Integer, "1 *5"},
    {InputItem::Kind::Integer, "1 3000000000*5"},
    {InputItem::Kind::Integer, std::string_view("1 4\0", 4)},
    {InputItem::Kind::Real,    "1 1e999"},
    {InputItem::Kind::Real,    "1 -1e999"},
    {InputItem::Kind::Real,    "1 1e99999999999999999999"},
    {InputItem::Kind::Real,    "1 nan"},
    {InputItem::Kind::Real,    "1 inf"},
    {InputItem::Kind::Real,    "1 -Infinity"},
    {InputItem::Kind::Real,    "1 1.5.2"},
    {InputItem::Kind::Real,    "1 ."},
    {InputItem::Kind::Real,    "1 e5"},
    {InputItem::Kind::Real,    "1 1e"},
    {InputItem::Kind::Real,    "1 1e+"},
    {InputItem::Kind::Real,    "1 1.0+5"},
    {InputItem::Kind::Real,    "1 0x10"},
    {InputItem::Kind::Real,    "1 1q5"},
    {InputItem::Kind::Text,    "'a' 'b'c"},  // a delimiter must close the value
};

TEST(ListReader, RefusesAValueThatIsNoConstantOfItsKind) {
    for (const BadValueCase& c : kBadValueCases) {
        SCOPED_TRACE(c.input);
        // Record 1 holds a throwaway statement so the fault is checked on record 2; if reading ran
        // past the fault, record 3 would hand 9 to after.
        RecordSource source("0\n" + std::string(c.input) + "\n9\n");
        std::int32_t skipped = kUntouched;
        ASSERT_TRUE(readList(source, skipped).ok());

        std::int32_t firstInteger = kUntouched, secondInteger = kUntouched;
        float firstReal = kUntouchedReal, secondReal = kUntouchedReal;
        // Texts start as "-" so that even an assignment of an empty string would show.
        std::string firstText = "-", secondText = "-";
        std::int32_t after = kUntouched;
        std::vector<InputItem> items;
        switch (c.kind) {
        case InputItem::Kind::Integer: items = {InputItem::of(firstInteger), InputItem::of(secondInteger)}; break;
        case InputItem::Kind::Real: items = {InputItem::of(firstReal), InputItem::of(secondReal)}; break;
        case InputItem::Kind::Text: items = {InputItem::of(firstText), InputItem::of(secondText)}; break;
        }
        // A trailing integer item shows that nothing past the faulty item is assigned.
        items.push_back(InputItem::of(after));

        // The span form is used because the item kinds differ from case to case.
        const ListRead outcome = readList(source, std::span<const InputItem>(items));
        EXPECT_EQ(outcome.result, Result::BadValue);
        EXPECT_EQ(outcome.line, 2u);
        // item is zero-based, so 1 names the second, faulty item.
        EXPECT_EQ(outcome.item, 1u);
        // The item before the faulty one has its value; the faulty one and the rest do not.
        switch (c.kind) {
        case InputItem::Kind::Integer: EXPECT_EQ(firstInteger, 1); EXPECT_EQ(secondInteger, kUntouched); break;
        case InputItem::Kind::Real: EXPECT_EQ(firstReal, 1.0f); EXPECT_EQ(secondReal, kUntouchedReal); break;
        case InputItem::Kind::Text: EXPECT_EQ(firstText, "a"); EXPECT_EQ(secondText, "-"); break;
        }
        EXPECT_EQ(after, kUntouched);
    }
}

TEST(ListReader, ReportsTheEndOfFileBeforeEveryItemHasItsValue) {
    RecordSource empty("");
    std::int32_t a = kUntouched, b = kUntouched, c = kUntouched;
    // With no record at all, EndOfFile names item 0.
    ListRead outcome = readList(empty, a);
    EXPECT_EQ(outcome.result, Result::EndOfFile);
    EXPECT_EQ(outcome.item, 0u);

    RecordSource shortSource("1,2\n\n");
    // The blank second record is consumed while looking for a third value, so line is 2 and item 2
    // is the one left without a value.
    outcome = readList(shortSource, a, b, c);
    EXPECT_EQ(outcome.result, Result::EndOfFile);
    EXPECT_EQ(outcome.item, 2u);
    EXPECT_EQ(outcome.line, 2u);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, kUntouched);

    RecordSource nullsOnly(",,\n");  // two nulls, then nothing for the third item
    a = b = c = kUntouched;
    // Nulls still advance through the items, so the two of them account for items 0 and 1, and the
    // end is reported at item 2.
    outcome = readList(nullsOnly, a, b, c);
    EXPECT_EQ(outcome.result, Result::EndOfFile);
    EXPECT_EQ(outcome.item, 2u);
    EXPECT_EQ(a, kUntouched);

    RecordSource unclosed("'never closed\n");
    std::string text = "-";
    // A delimited text still open at the end of input gives EndOfFile and leaves the item
    // unchanged.
    outcome = readList(unclosed, text);
    EXPECT_EQ(outcome.result, Result::EndOfFile);
    EXPECT_EQ(text, "-");
}

TEST(ListReader, TakesOneRecordForAStatementWithoutItems) {
    RecordSource source("1\n2\n");
    // A statement with no items still consumes one record, so the next statement reads 2; once the
    // records are gone, the empty statement reports EndOfFile.
    EXPECT_TRUE(readList(source, std::span<const InputItem>()).ok());
    std::int32_t value = kUntouched;
    EXPECT_TRUE(readList(source, value).ok());
    EXPECT_EQ(value, 2);
    EXPECT_EQ(readList(source, std::span<const InputItem>()).result, Result::EndOfFile);
}

TEST(ListReader, HandlesMegabyteRecords) {
    std::int32_t number = kUntouched;
    // A million leading zeros before 42 neither overflow nor change the value.
    RecordSource zeros(std::string(1 << 20, '0') + "42");
    ASSERT_TRUE(readList(zeros, number).ok());
    EXPECT_EQ(number, 42);

    float real = kUntouchedReal;
    // The 2^20 zeros after the point put the 1 at 10^-1048577, and the exponent 1048580 raises it
    // to 10^3. The digits and the exponent must therefore be combined without either overflowing
    // on its own.
    RecordSource digits("0." + std::string(1 << 20, '0') + "1e1048580");
    ASSERT_TRUE(readList(digits, real).ok());
    EXPECT_EQ(real, 1e3f);

    std::string text;
    RecordSource junk(std::string(1 << 20, 'x') + " tail");
    // An undelimited text runs up to the first blank, so all 2^20 bytes are kept.
    ASSERT_TRUE(readList(junk, text).ok());
    EXPECT_EQ(text.size(), std::size_t{1} << 20);
}

TEST(ListReader, PlacesEachValueWhereItWasTypedAndQuotesWhatItLeftUnread) {
    RecordSource source("  12  2*3.5\n\n,9 rest of line  \n1,,3/ comment\n7 8 9 10   \n");
    std::int32_t a = kUntouched, d = kUntouched;
    float b = kUntouchedReal, c = kUntouchedReal;
    const InputItem items[] = {InputItem::of(a), InputItem::of(b), InputItem::of(c), InputItem::of(d)};
    ValuePlace places[4];
    const struct { std::size_t line, column; std::string_view text; } kTyped[] = {
        {1, 3, "12"}, {1, 7, "2*3.5"}, {1, 7, "2*3.5"}, {3, 2, "9"},  // a repeat is quoted whole
    };
    // places[i] receives the line, the 1-based column and the text of the value that filled item
    // i; a repeated value is quoted whole for each item it fills.
    ListRead outcome = readList(source, std::span<const InputItem>(items), std::span<ValuePlace>(places));
    ASSERT_TRUE(outcome.ok());
    // The empty record 2 and the leading comma of record 3 form one separator, so d takes the 9 at
    // column 2 of record 3.
    EXPECT_EQ(outcome.firstLine, 1u);
    EXPECT_EQ(outcome.line, 3u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(places[i].line, kTyped[i].line);
        EXPECT_EQ(places[i].column, kTyped[i].column);
        EXPECT_EQ(places[i].text, kTyped[i].text);
    }
    // column and text quote what the statement left unread on its last record, starting at the
    // first nonblank and without trailing blanks.
    EXPECT_EQ(outcome.column, 4u);
    EXPECT_EQ(outcome.text, "rest of line");

    // A null and an item a slash leaves have no place; the slash is left unread.
    outcome = readList(source, std::span<const InputItem>(items), std::span<ValuePlace>(places));
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(places[0].column, 1u);
    EXPECT_EQ(places[1].line, 0u);
    EXPECT_EQ(places[2].column, 4u);
    EXPECT_EQ(places[3].line, 0u);
    // The slash itself sits at column 5 and opens the quoted remainder.
    EXPECT_EQ(outcome.column, 5u);
    EXPECT_EQ(outcome.text, "/ comment");

    outcome = readList(source, std::span<const InputItem>(items), std::span<ValuePlace>(places));  // only blanks after the last value
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.firstLine, 5u);
    // With only blanks left there is nothing to quote, so column is 0 and text is empty.
    EXPECT_EQ(outcome.column, 0u);
    EXPECT_EQ(outcome.text, "");
}

struct QuoteCase {
    std::string_view input;
    Result result;
    std::size_t line, column;
    std::string_view text;
};
// Three integers read from `input`: a fault quotes the value, an early end the last record taken.
constexpr QuoteCase kQuoteCases[] = {
    {"1 abc,2",     Result::BadValue,  1, 3, "abc"},
    {"1\n  0*7 2",  Result::BadValue,  2, 3, "0*7"},  // a repeat count below 1
    {"1 14,5.0",    Result::BadValue,  1, 6, "5.0"},
    {"1 2  \n",     Result::EndOfFile, 1, 4, "1 2"},
    {"1\n\n",       Result::EndOfFile, 2, 1, ""},
    {"",            Result::EndOfFile, 0, 0, ""},
};

TEST(ListReader, QuotesTheFaultyValueOrTheLastRecordOfAnEarlyEnd) {
    for (const QuoteCase& c : kQuoteCases) {
        SCOPED_TRACE(c.input);
        RecordSource source{std::string(c.input)};
        std::int32_t a = kUntouched, b = kUntouched, d = kUntouched;
        const ListRead outcome = readList(source, a, b, d);
        // For BadValue the quote is the faulty value and its column. For EndOfFile it is the last
        // record from its start, without trailing blanks, with column one past it, so "1 2" gives
        // column 4 and an empty record gives column 1. With no record at all, both are 0.
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.line, c.line);
        EXPECT_EQ(outcome.column, c.column);
        EXPECT_EQ(outcome.text, c.text);
    }
    // A delimited text that goes on over records is quoted on the record of its fault.
    RecordSource source("'ab\ncd'x\n");
    std::string text;
    const ListRead outcome = readList(source, text);
    EXPECT_EQ(outcome.result, Result::BadValue);
    EXPECT_EQ(outcome.line, 2u);
    // The value began on record 1, but the fault is on record 2, so the quote starts at column 1
    // of that record.
    EXPECT_EQ(outcome.column, 1u);
    EXPECT_EQ(outcome.text, "cd'x");
}

// Arbitrary bytes, NULs and line ends included: every statement ends with one of its three
// results and names a record that exists.
TEST(ListReader, SurvivesArbitraryBytes) {
    // A fixed seed makes every run generate the same inputs.
    std::mt19937 random(20240611u);
    const std::string alphabet = std::string("0123456789+-.eEdD*,/ \t'\"\r\nabc") + '\0';
    for (int run = 0; run < 2000; ++run) {
        // Each input has fewer than 200 bytes; about a quarter of them are fully random and the
        // rest come from the characters the reader treats specially.
        std::string bytes(random() % 200, ' ');
        for (char& byte : bytes) {
            byte = (random() % 4 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        RecordSource lines(bytes);
        std::vector<std::string_view> records;
        // A separate source splits the same bytes into records, so quotes can be checked against
        // the actual record text.
        for (std::string_view record; lines.next(record);) records.push_back(record);
        RecordSource source(bytes);
        RecordSource placed(bytes);  // the same statements read with their places

        std::int32_t integer = 0, placedInteger = 0;
        float real = 0.0f, placedReal = 0.0f;
        std::string text, placedText;
        // placedInteger appears twice, as integer does in the argument form, so both forms end
        // with the same final values.
        const InputItem items[] = {InputItem::of(placedInteger), InputItem::of(placedReal), InputItem::of(placedText),
                                   InputItem::of(placedInteger)};
        ValuePlace places[4];
        for (int statement = 0; statement < 4; ++statement) {
            // Four statements run in step on both sources, and every outcome field and assigned
            // value must match between the two call forms.
            const ListRead outcome = readList(source, integer, real, text, integer);
            ASSERT_LE(outcome.line, records.size());
            ASSERT_LE(outcome.item, 3u);
            const ListRead withPlaces = readList(placed, std::span<const InputItem>(items), std::span<ValuePlace>(places));
            ASSERT_EQ(withPlaces.result, outcome.result);
            ASSERT_EQ(withPlaces.line, outcome.line);
            ASSERT_EQ(withPlaces.item, outcome.item);
            ASSERT_EQ(placedInteger, integer);
            // Floats are compared by bit pattern, so zeros of different sign also count as a
            // mismatch.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(placedReal), std::bit_cast<std::uint32_t>(real));
            ASSERT_EQ(placedText, text);
            // Every quote is the text of its record at its column.
            const auto quotes = [&records](std::size_t line, std::size_t column, std::string_view quoted) {
                // A column of 0 means no quote and is allowed only with no record or an empty
                // text.
                if (column == 0) return line == 0 || quoted.empty();
                return line >= 1 && line <= records.size() &&
                       records[line - 1].substr(column - 1, quoted.size()) == quoted;
            };
            for (const ValuePlace& place : places) {
                if (place.line == 0) continue;
                // Each placed value must lie within the records its statement spanned.
                ASSERT_GE(place.line, outcome.firstLine);
                ASSERT_LE(place.line, outcome.line);
                ASSERT_TRUE(quotes(place.line, place.column, place.text)) << place.line << ":" << place.column;
            }
            // An early end quotes the record from its start and points just past it.
            const bool early = outcome.result == Result::EndOfFile && outcome.column != 0;
            ASSERT_TRUE(early ? outcome.column == outcome.text.size() + 1 && quotes(outcome.line, 1, outcome.text)
                              : quotes(outcome.line, outcome.column, outcome.text))
                << outcome.line << ":" << outcome.column;
            // After EndOfFile no records are left for later statements, so the run moves on.
            if (outcome.result == Result::EndOfFile) break;
        }
    }
}

}  // namespace
}  // namespace morvex
