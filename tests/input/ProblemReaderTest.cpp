/*
 * Drives the input reader over hand-written input files and checks the resulting Problem, the
 * diagnostics and the console echo together. ReaderRun pairs each read with a fresh Problem and a
 * string console, so one text can be read twice and the two runs compared. Some tests pass a
 * shared depth table so that a second run sees what an earlier run left in it. The positive tests
 * check parsed values and unit conversions. The fault table checks that a bad file stops with one
 * diagnostic giving its line, column, quoted text and message.
 */
#include "input/ProblemReader.h"

#include <array>

#include <gtest/gtest.h>

#include "morvex/morvex.hpp"

#include "textio/RecordSink.h"
#include "legacy/ConsoleEcho.h"
#include "textio/RecordSource.h"
#include "soil/SublayerBuilder.h"

namespace morvex {
namespace {

using DepthTable = std::array<float, kMaxLayers + 1>;

// Reads `text` into a fresh problem and renders the console echo of the read, as the legacy
// run does; the bottom-depth table is the run's own unless one is shared with an earlier run.
struct ReaderRun {
    // depths binds to the caller's table when one is given, otherwise to ownDepths. ownDepths is
    // declared before depths, so it is already zero-initialised when the reference is bound.
    explicit ReaderRun(std::string text, DepthTable* shared = nullptr)
        : source(std::move(text)), depths(shared != nullptr ? *shared : ownDepths) {}
    // The read fills problem and may change depths; the echo is written afterwards from
    // outcome.progress, so it covers only as far as the read got.
    InputRead readAll(std::vector<RecordTrace>* trace = nullptr) {
        // The copy is taken before the read because the echo needs the table as it stood
        // beforehand. The leftover-depths test depends on this.
        const DepthTable before = depths;
        InputRead outcome = readInputDataFile(ReaderChannels{source, depths}, problem, trace);
        writeConsoleEcho(console, problem, outcome.progress, before);
        return outcome;
    }
    Problem problem;
    RecordSource source;
    StringSink console;
    DepthTable ownDepths{};
    DepthTable& depths;
};

const std::string kTitle = "A TITLE LINE\nSECOND LINE\n";

// Counts "2 2 1 1" give two layers, two curves, one point and one area. After the area come a
// pile-group count of 0 and a pile type of 1.
TEST(ProblemReader, ReadsEveryGroupAndConvertsUnitsOnce) {
    ReaderRun run(kTitle +
                  "2\n"
                  "2 2 1 1\n"
                  "1 3.0 18\n 1 1.0\n"           // a layer record split over two lines
                  "2 5.0 20 2 1.5 99\n"          // a sixth value is ignored
                  "7 1\nSLOPE TITLE\n-2.5\n"
                  "8 2\nTABLE TITLE\n1.0 10\n5 100\n"
                  "4 10.0 -2.5 1\n"
                  "A1\n1 0 0 2 2 0 1.5 3.0\n"
                  "0\n1\n");
    // The text is read only once, so each conversion below is checked as a single application, not
    // a repeated one.
    const InputRead outcome = run.readAll();
    ASSERT_EQ(outcome.end, ReadEnd::Complete);
    EXPECT_TRUE(outcome.errors.empty());
    const Problem& problem = run.problem;
    EXPECT_EQ(problem.unitSystem, 2);
    EXPECT_EQ(gravityFactor(problem.unitSystem), 9.80665f);
    EXPECT_EQ(lengthFactor(problem.unitSystem), 1000.0f);
    ASSERT_EQ(problem.layers.size(), 2u);
    // Unit weights are kept as written; the profile holds the mass density made from them once.
    EXPECT_EQ(problem.layers[0].unitWeight, 18.0f);
    EXPECT_EQ(problem.layers[1].unitWeight, 20.0f);
    // The stored value is the written weight times one factor: 18 becomes 18 × 101.972.
    EXPECT_EQ(storedUnitWeight(problem.unitSystem, problem.layers[0].unitWeight), 18.0f * 101.972f);
    EXPECT_EQ(buildSublayers(problem).sublayers.front().unitWeight, 18.0f * 101.972f);
    EXPECT_EQ(problem.layers[1].curveNumber, 2);
    EXPECT_EQ(problem.layers[1].thicknessFactor, 1.5f);
    ASSERT_EQ(problem.curves.size(), 2u);
    EXPECT_EQ(problem.curves[0].number, 7);
    EXPECT_EQ(problem.curves[0].title, "SLOPE TITLE");
    EXPECT_FALSE(problem.curves[0].isTable());
    // A slope written as -2.5 is kept as -2.5 × 0.01, scaled once by 0.01.
    EXPECT_EQ(problem.curves[0].slope, -2.5f * 0.01f);
    ASSERT_EQ(problem.curves[1].table.size(), 2u);
    // Table strains are scaled by 0.01 like the slope, but pressures are kept as written (100
    // stays 100).
    EXPECT_EQ(problem.curves[1].table[0].strain, 1.0f * 0.01f);
    EXPECT_EQ(problem.curves[1].table[1].strain, 5.0f * 0.01f);
    EXPECT_EQ(problem.curves[1].table[1].pressure, 100.0f);
    ASSERT_EQ(problem.points.size(), 1u);
    EXPECT_EQ(problem.points[0].number, 4);
    EXPECT_EQ(problem.points[0].y, -2.5f);
    ASSERT_EQ(problem.areas.size(), 1u);
    EXPECT_EQ(problem.areas[0].id, "A1");
    EXPECT_EQ(problem.areas[0].loading, 1.5f);
    EXPECT_EQ(problem.areas[0].elevation, 3.0f);
    EXPECT_TRUE(problem.pileGroups.empty());
    EXPECT_EQ(problem.title[0], "A TITLE LINE");
    EXPECT_EQ(problem.title[1], "SECOND LINE");
}

// Only one layer, one curve and one area are needed here. Each value is longer than its field, so
// each one shows the cut.
TEST(ProblemReader, TextFieldsKeepTheirFormatWidths) {
    // titles (17A4) 68 characters, curve titles (30A2) 60, area ids (A4) 4
    const std::string long70(70, 'T');
    const std::string long65(65, 'C');
    ReaderRun run(long70 + "\n" + long70 + "\n1\n1 1 0 1\n1 3.0 100 1 1\n1 1\n" + long65 +
                  "\n5\nAREA51\n1 0 0 1 1 0 1 0\n0\n1\n");
    ASSERT_EQ(run.readAll().end, ReadEnd::Complete);
    EXPECT_EQ(run.problem.title[0], std::string(68, 'T'));
    EXPECT_EQ(run.problem.title[1], std::string(68, 'T'));
    EXPECT_EQ(run.problem.curves[0].title, std::string(60, 'C'));
    // "AREA51" keeps its first four characters.
    EXPECT_EQ(run.problem.areas[0].id, "AREA");
}

// The echo uses CR LF line ends whatever the platform, and pads the curve title to 60 columns. The
// curve's slope value gets no line of its own.
TEST(ProblemReader, ConsoleEchoRecordByRecord) {
    ReaderRun run(kTitle +
                  "1\n1 1 1 1\n1 3.0 120 1 1\n"
                  "1 1\nCURVE ONE\n5\n"
                  "3 10 20 1\n"
                  "AB\n2 0 0 4 0 0 2.0 0\n"
                  "0\n2\n");
    ASSERT_EQ(run.readAll().end, ReadEnd::Complete);
    EXPECT_EQ(run.console.bytes(),
              "  0.0000000E+00   3.000000    \r\n"
              "           1   120.0000               1   1.000000    \r\n"
              "CURVE ONE                                                   \r\n"
              "           3   10.00000       20.00000               1\r\n"
              " AB             2  0.0000000E+00  0.0000000E+00   4.000000      0.0000000E+00\r\n"
              "  0.0000000E+00   2.000000      0.0000000E+00\r\n"
              "           0           2           1\r\n");
}

// Both runs share one depth table. The first writes bottom depths 3.0 and 5.0; the second writes
// 4.0 and 6.0.
TEST(ProblemReader, DepthEchoShowsThePreviousRunsLeftoverDepths) {
    DepthTable shared{};
    const std::string rest = "1 1\nC\n5\n0\n0\n";
    ReaderRun first(kTitle + "1\n2 1 0 0\n1 3.0 100 1 1\n2 5.0 100 1 1\n" + rest, &shared);
    ASSERT_EQ(first.readAll().end, ReadEnd::Complete);
    ReaderRun second(kTitle + "1\n2 1 0 0\n1 4.0 100 1 1\n2 6.0 100 1 1\n" + rest, &shared);
    ASSERT_EQ(second.readAll().end, ReadEnd::Complete);
    const std::string& echo = second.console.bytes();
    // The first echo line of the second run shows its own first depth, 4.0, beside 5.0 left by the
    // first run, not its own 6.0.
    EXPECT_EQ(echo.substr(0, echo.find("\r\n")), "  0.0000000E+00   4.000000       5.000000    ");
}

// 48 table points are accepted and 49 are refused.
TEST(ProblemReader, CurvePointLimits) {
    std::string table48;
    // std::to_string writes j × 0.5 with six decimals, for example "0.500000", so each table line
    // is a strain and a pressure j.
    for (int j = 1; j <= 48; ++j) table48 += std::to_string(j * 0.5) + " " + std::to_string(j) + "\n";
    {
        ReaderRun run(kTitle + "1\n1 1 0 0\n1 30.0 100 1 1\n1 48\nFULL TABLE\n" + table48 + "0\n1\n");
        EXPECT_EQ(run.readAll().end, ReadEnd::Complete);
        ASSERT_EQ(run.problem.curves[0].table.size(), 48u);
        EXPECT_EQ(run.problem.curves[0].table[47].pressure, 48.0f);
    }
    {
        // The header claims 49 points but only 48 lines follow. The read must stop at the header
        // count, before reaching them.
        ReaderRun run(kTitle + "1\n1 2 0 0\n1 30.0 100 1 1\n1 49\nTOO LONG\n" + table48 + "2 1\nX\n1\n");
        const InputRead outcome = run.readAll();
        EXPECT_EQ(outcome.end, ReadEnd::CurveTooLong);
        ASSERT_EQ(outcome.errors.size(), 1u);  // for the interfaces; the legacy run has its own status
        EXPECT_EQ(outcome.errors[0].place.line, 6u);
        EXPECT_EQ(outcome.errors[0].place.column, 3u);
        EXPECT_EQ(outcome.errors[0].text, "49");
        EXPECT_EQ(describe(outcome.errors[0], DiagnosticStyle::Report),
                  "LINE 6 OF THE INPUT DATA FILE: NUMBER OF POINTS OF COMPRESSIBILITY CURVE 1 = 49 IS MORE THAN 48");
        const std::string& echo = run.console.bytes();
        // The echo ends with the curve title padded to 60 columns plus CR LF, 62 bytes in all, so
        // no table row was echoed.
        EXPECT_EQ(echo.substr(echo.size() - 62), "TOO LONG" + std::string(52, ' ') + "\r\n");
    }
}

// Three areas are read against a single layer with bottom depth 3.0. Elevation 0 is accepted as a
// boundary; 4.0 and 2.0 are refused.
TEST(ProblemReader, AreaErrorsInReadingOrderWithTheirLines) {
    // The trailing line would be a pile-group count. The read ends with AreaErrors before reaching
    // it, so its text never causes an error.
    ReaderRun run(kTitle +
                  "1\n1 1 0 3\n1 3.0 100 1 1\n1 1\nC\n5\n"
                  "A1\n3 0 0 1 1 0 1 0\n"     // line 10: bad shape
                  "A2\n1 0 0 1 1 0 1 4.0\n"   // line 12: off a boundary
                  "A3\n0 0 0 1 1 0 1 2.0\n"   // line 14: both
                  "this pile block is never read\n");
    const InputRead outcome = run.readAll();
    EXPECT_EQ(outcome.end, ReadEnd::AreaErrors);
    // Area 3 has both faults and yields two entries, shape before elevation. Errors therefore
    // follow the order of values within a record as well as the order of records.
    const struct {
        DiagnosticKind kind;
        std::int32_t area;
        std::size_t line, column;
        const char* quoted;
        const char* message;
    } expected[] = {
        {DiagnosticKind::BadShape,    1, 10, 1,  "3",   "LOADED AREA 1 ('A1'): SHAPE = 3 IS NOT 1 OR 2"},
        {DiagnosticKind::OffBoundary, 2, 12, 15, "4.0", "LOADED AREA 2 ('A2'): ELEVATION = 4 IS NOT A LAYER BOUNDARY DEPTH"},
        {DiagnosticKind::BadShape,    3, 14, 1,  "0",   "LOADED AREA 3 ('A3'): SHAPE = 0 IS NOT 1 OR 2"},
        {DiagnosticKind::OffBoundary, 3, 14, 15, "2.0", "LOADED AREA 3 ('A3'): ELEVATION = 2 IS NOT A LAYER BOUNDARY DEPTH"},
    };
    ASSERT_EQ(outcome.errors.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcome.errors[i].kind, expected[i].kind);
        EXPECT_EQ(outcome.errors[i].place.area, expected[i].area);
        EXPECT_EQ(outcome.errors[i].place.line, expected[i].line);
        EXPECT_EQ(outcome.errors[i].place.column, expected[i].column);
        EXPECT_EQ(outcome.errors[i].text, expected[i].quoted);
        EXPECT_EQ(describe(outcome.errors[i], DiagnosticStyle::Report), expected[i].message);
        EXPECT_TRUE(outcome.errors[i].isError());
    }
    // Area errors are collected, not fatal, so all three areas are still stored.
    EXPECT_EQ(run.problem.areas.size(), 3u);  // every area is read all the same
}

// Pile count 2 and pile type 2 come first, then one line per group.
TEST(ProblemReader, PileGroupsFollowTheAreasInTheirOwnList) {
    ReaderRun run(kTitle +
                  "1\n1 1 0 1\n1 3.0 100 1 1\n1 1\nC\n5\n"
                  "A1\n1 0 0 1 1 0 1 0\n"
                  "2\n2\n"
                  "17 1 2 3 4 5 6 7 8\n"
                  "99 -1 -2 -3 -4 -5 -6 -7 -8\n");
    ASSERT_EQ(run.readAll().end, ReadEnd::Complete);
    EXPECT_EQ(run.problem.areas.size(), 1u);
    EXPECT_EQ(run.problem.pileType, PileType::LoadTwoThirdsDown);
    ASSERT_EQ(run.problem.pileGroups.size(), 2u);
    const PileGroup& group = run.problem.pileGroups[0];
    // The group's first value (17 or 99) is not any of the fields checked. x takes the second
    // value.
    EXPECT_EQ(group.x, 1.0f);
    EXPECT_EQ(group.y, 2.0f);
    EXPECT_EQ(group.xLength, 3.0f);
    EXPECT_EQ(group.yLength, 4.0f);
    EXPECT_EQ(group.elevation, 5.0f);
    EXPECT_EQ(group.upperPileDepth, 6.0f);
    EXPECT_EQ(group.lowerPileDepth, 7.0f);
    EXPECT_EQ(group.loading, 8.0f);
    EXPECT_EQ(run.problem.pileGroups[1].loading, -8.0f);
}

// One text is read with and without a trace; the trace must not change the outcome, the echo or
// the JSON of the problem.
TEST(ProblemReader, TraceShowsWhereEachValueStoodWithoutChangingTheRead) {
    const std::string text = kTitle +
                             "1\n1 1 1 0\n"
                             "1 3.0 18\n"
                             "  1 1.0 99\n"   // the layer record goes on here; 99 is left unread
                             "7 1\nC\n5 / comment\n"
                             "4 10.0 -2.5,1\n"
                             "0\n1\n";
    ReaderRun plain(text);
    const InputRead plainOutcome = plain.readAll();
    ReaderRun traced(text);
    std::vector<RecordTrace> trace;
    const InputRead tracedOutcome = traced.readAll(&trace);
    EXPECT_EQ(tracedOutcome.end, plainOutcome.end);
    EXPECT_EQ(traced.console.bytes(), plain.console.bytes());
    EXPECT_EQ(writeProblemJson(traced.problem), writeProblemJson(plain.problem));

    // Titles get no trace entry. Counts "1 1 1 0" give one layer, one curve and one point, then
    // pile count and pile type, so eight records.
    const RecordKind kinds[] = {RecordKind::UnitSystem, RecordKind::Counts,    RecordKind::Layer,
                                RecordKind::CurveHeader, RecordKind::Slope,    RecordKind::Point,
                                RecordKind::PileCount,  RecordKind::PileType};
    ASSERT_EQ(trace.size(), std::size(kinds));
    for (std::size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].kind, kinds[i]);
        EXPECT_TRUE(trace[i].complete);
    }
    const RecordTrace& layer = trace[2];
    EXPECT_EQ(layer.name, "SOIL LAYER 1");
    EXPECT_EQ(layer.firstLine, 5u);
    // A record split over two lines reports both lines; firstLine and lastLine are 5 and 6.
    EXPECT_EQ(layer.lastLine, 6u);
    ASSERT_EQ(layer.values.size(), 5u);
    EXPECT_EQ(layer.values[2].name, "THE UNIT WEIGHT");
    EXPECT_EQ(layer.values[2].line, 5u);
    EXPECT_EQ(layer.values[2].column, 7u);
    EXPECT_EQ(layer.values[2].text, "18");
    EXPECT_EQ(layer.values[3].line, 6u);
    EXPECT_EQ(layer.values[3].column, 3u);
    // In "  1 1.0 99" the record is complete after 1.0, so 99 is left over in column 9.
    EXPECT_EQ(layer.restColumn, 9u);
    EXPECT_EQ(layer.rest, "99");
    // A slash ends the slope record early. The slash and everything after it are kept in rest.
    EXPECT_EQ(trace[4].rest, "/ comment");
    // In "4 10.0 -2.5,1" the comma at column 12 separates values, so the fourth value stands at
    // column 13.
    EXPECT_EQ(trace[5].values[3].column, 13u);  // after a comma
    // A column of 0 shows that nothing was left over after the record.
    EXPECT_EQ(trace[5].restColumn, 0u);
}

struct FaultCase {
    const char* name;
    std::string text;
    DiagnosticKind kind;
    std::size_t line;
    std::size_t column;  // of the quoted text on `line`
    const char* quoted;
    const char* field;
    const char* message;
};
// Data errors of our own: each names the record and what was expected, and quotes the value
// (an early end: the last line the record took, the column just past it).
const FaultCase kFaultCases[] = {
    {"ends in the counts", kTitle + "1\n2 1\n", DiagnosticKind::EndOfInput, 4, 4, "2 1",
     "THE NUMBER OF SETTLEMENT POINTS OF THE COUNTS RECORD",
     "THE INPUT DATA FILE ENDS AFTER LINE 4 BEFORE THE NUMBER OF SETTLEMENT POINTS OF THE COUNTS RECORD"},
    {"empty file", "", DiagnosticKind::EndOfInput, 0, 0, "", "THE TITLE",
     "THE INPUT DATA FILE ENDS AFTER LINE 0 BEFORE THE TITLE"},
    {"ends in the title", "ONE TITLE LINE\n", DiagnosticKind::EndOfInput, 1, 0, "", "THE TITLE",
     "THE INPUT DATA FILE ENDS AFTER LINE 1 BEFORE THE TITLE"},
    {"text for a number", kTitle + "1\n1 1 0 0\n1 THREE 100 1 1\n", DiagnosticKind::BadValue, 5, 3, "THREE",
     "THE BOTTOM DEPTH OF SOIL LAYER 1",
     "LINE 5 OF THE INPUT DATA FILE: THE BOTTOM DEPTH OF SOIL LAYER 1 IS NOT A VALID NUMBER"},
    {"decimal comma", kTitle + "1\n1 1 0 0\n1 14,5 115.0 1 1.0\n", DiagnosticKind::BadValue, 5, 8, "115.0",
     "THE CURVE NUMBER OF SOIL LAYER 1",
     "LINE 5 OF THE INPUT DATA FILE: THE CURVE NUMBER OF SOIL LAYER 1 IS NOT A VALID INTEGER"},
    {"integer too large", kTitle + "1\n2147483648 1 0 0\n", DiagnosticKind::BadValue, 4, 1, "2147483648",
     "THE NUMBER OF SOIL LAYERS OF THE COUNTS RECORD",
     "LINE 4 OF THE INPUT DATA FILE: THE NUMBER OF SOIL LAYERS OF THE COUNTS RECORD IS NOT A VALID INTEGER"},
    {"negative count", kTitle + "1\n-1 1 0 0\n", DiagnosticKind::CountOutOfRange, 4, 1, "-1", "NUMBER OF SOIL LAYERS",
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SOIL LAYERS = -1 IS OUTSIDE 0 TO 100"},
    // The message names the line where the record ended; the count stands on the line before.
    {"count on a split record", kTitle + "1\n-1 1\n0 0\n", DiagnosticKind::CountOutOfRange, 5, 0, "-1",
     "NUMBER OF SOIL LAYERS", "LINE 5 OF THE INPUT DATA FILE: NUMBER OF SOIL LAYERS = -1 IS OUTSIDE 0 TO 100"},
    {"too many points", kTitle + "1\n1 1 251 0\n", DiagnosticKind::CountOutOfRange, 4, 5, "251",
     "NUMBER OF SETTLEMENT POINTS",
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SETTLEMENT POINTS = 251 IS OUTSIDE 0 TO 250"},
    {"too many areas", kTitle + "1\n1 1 0 257\n", DiagnosticKind::CountOutOfRange, 4, 7, "257",
     "NUMBER OF LOADED AREAS", "LINE 4 OF THE INPUT DATA FILE: NUMBER OF LOADED AREAS = 257 IS OUTSIDE 0 TO 256"},
    {"too many curves", kTitle + "1\n1 51 0 0\n", DiagnosticKind::CountOutOfRange, 4, 3, "51",
     "NUMBER OF SOIL COMPRESSIBILITIES",
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SOIL COMPRESSIBILITIES = 51 IS OUTSIDE 0 TO 50"},
    {"pile groups beyond the area table", kTitle + "1\n0 0 0 0\n 257\n1\n", DiagnosticKind::CountOutOfRange, 5, 2,
     "257", "THE NUMBER OF PILE GROUPS",
     "LINE 5 OF THE INPUT DATA FILE: NUMBER OF PILE GROUPS = 257 IS OUTSIDE 0 TO 256 (LOADED AREAS AND PILE "
     "GROUPS TOGETHER AT MOST 256)"},
    {"pile type 4", kTitle + "1\n0 0 0 0\n1\n4\n", DiagnosticKind::BadPileType, 6, 1, "4", "THE PILE TYPE",
     "LINE 6 OF THE INPUT DATA FILE: PILE TYPE = 4 IS NOT 1, 2 OR 3"},
    {"pile type 0", kTitle + "1\n0 0 0 0\n1\n  0\n", DiagnosticKind::BadPileType, 6, 3, "0", "THE PILE TYPE",
     "LINE 6 OF THE INPUT DATA FILE: PILE TYPE = 0 IS NOT 1, 2 OR 3"},
};

// Every fault case must end in ReadEnd::Fault with exactly one error diagnostic.
TEST(ProblemReader, RefusesFaultsWithADiagnosticNamingLineAndFieldAndQuotingTheValue) {
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        ReaderRun run(c.text);
        const InputRead outcome = run.readAll();
        EXPECT_EQ(outcome.end, ReadEnd::Fault);
        ASSERT_EQ(outcome.errors.size(), 1u);
        const Diagnostic& error = outcome.errors[0];
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_TRUE(error.isError());
        EXPECT_EQ(error.place.line, c.line);
        EXPECT_EQ(error.place.column, c.column);
        EXPECT_EQ(error.text, c.quoted);
        // itemText() gives the field name; for range errors it is the shorter name used in the
        // message.
        EXPECT_EQ(error.place.itemText(), c.field);
        EXPECT_EQ(describe(error, DiagnosticStyle::Report), c.message);
    }
}

// With no pile groups the pile type is not checked, so 9 is stored unchanged. With one group, the
// fault table shows 0 and 4 refused.
TEST(ProblemReader, PileTypeIsFreeWithoutPileGroups) {
    ReaderRun run(kTitle + "1\n0 0 0 0\n0\n9\n");
    EXPECT_EQ(run.readAll().end, ReadEnd::Complete);
    EXPECT_EQ(run.problem.pileType, PileType{9});
}

// A null value leaves an item at the legacy instance's starting value, 0, in every record: the
// C++ model's defaults (U.S. units) must not stand in for it.
TEST(ProblemReader, NullValuesLeaveTheLegacyZeros) {
    // A lone comma is a null value, given here for both the unit system and the pile type.
    ReaderRun run(kTitle + ",\n0 0 0 0\n0\n,\n");
    run.problem.unitSystem = kUnitSystemSI;  // whatever the problem held before
    run.problem.pileType = PileType::LoadAtLowerDepth;
    EXPECT_EQ(run.readAll().end, ReadEnd::Complete);
    EXPECT_EQ(run.problem.unitSystem, 0);
    EXPECT_EQ(run.problem.pileType, PileType{0});
}

}  // namespace
}  // namespace morvex
