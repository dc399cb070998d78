#include "input/ProblemReader.h"

#include <gtest/gtest.h>

#include "support/ProblemBuilder.h"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {
namespace {

// Reads `text` into `problem` with captured console, report and log.
struct ReaderRun {
    explicit ReaderRun(ProblemData& problem, std::string text) : problem(problem), source(std::move(text)) {}
    ReaderOutcome readAll() {
        ReaderOutcome outcome = readProblem(problem, units);
        if (outcome.result == ReadResult::Complete) outcome = readPileBlock(problem, units);
        return outcome;
    }
    ProblemData& problem;
    RecordSource source;
    StringSink console, output, log;
    InputUnits units{source, console, output, log};
};

const std::string kTitle = "A TITLE LINE\nSECOND LINE\n";

TEST(ProblemReader, ReadsEveryGroupAndConvertsUnitsOnce) {
    auto problem = testing::makeProblem();
    ReaderRun run(*problem, kTitle +
                                "2\n"
                                "2 2 1 1\n"
                                "1 3.0 18\n 1 1.0\n"           // a layer record split over two lines
                                "2 5.0 20 2 1.5 99\n"          // a sixth value is ignored
                                "7 1\nSLOPE TITLE\n-2.5\n"
                                "8 2\nTABLE TITLE\n1.0 10\n5 100\n"
                                "4 10.0 -2.5 1\n"
                                "A1\n1 0 0 2 2 0 1.5 3.0\n"
                                "0\n1\n");
    const ReaderOutcome outcome = run.readAll();
    ASSERT_EQ(outcome.result, ReadResult::Complete) << run.output.bytes();
    EXPECT_EQ(problem->unitSystem, 2);
    EXPECT_EQ(problem->gravityFactor, 9.80665f);
    EXPECT_EQ(problem->lengthFactor, 1000.0f);
    EXPECT_EQ(problem->layers[1].unitWeight, 18.0f * 101.972f);
    EXPECT_EQ(problem->layers[2].unitWeight, 20.0f * 101.972f);
    EXPECT_EQ(problem->layers[2].thicknessFactor, 1.5f);
    EXPECT_EQ(problem->curves[1].slope, -2.5f * 0.01f);
    EXPECT_EQ(problem->curves[2].strain[1], 1.0f * 0.01f);
    EXPECT_EQ(problem->curves[2].strain[2], 5.0f * 0.01f);
    EXPECT_EQ(problem->curves[2].pressure[2], 100.0f);
    EXPECT_EQ(problem->points[1].y, -2.5f);
    EXPECT_EQ(problem->areas[1].id, TextWord::fromText("A1  "));
    EXPECT_EQ(problem->areas[1].elevation, 3.0f);
    EXPECT_EQ(problem->pileGroupCount, 0);
    EXPECT_EQ(problem->title[0], TextWord::fromText("A TI"));
    EXPECT_EQ(problem->title[16], TextWord::fromText("    "));
    EXPECT_EQ(problem->title[17], TextWord::fromText("SECO"));
}

TEST(ProblemReader, ConsoleEchoRecordByRecord) {
    auto problem = testing::makeProblem();
    ReaderRun run(*problem, kTitle +
                                "1\n1 1 1 1\n1 3.0 120 1 1\n"
                                "1 1\nCURVE ONE\n5\n"
                                "3 10 20 1\n"
                                "AB\n2 0 0 4 0 0 2.0 0\n"
                                "0\n2\n");
    ASSERT_EQ(run.readAll().result, ReadResult::Complete);
    EXPECT_EQ(run.console.bytes(),
              "  0.0000000E+00   3.000000    \r\n"
              "           1   120.0000               1   1.000000    \r\n"
              "CURVE ONE                                                   \r\n"
              "           3   10.00000       20.00000               1\r\n"
              " AB             2  0.0000000E+00  0.0000000E+00   4.000000      0.0000000E+00\r\n"
              "  0.0000000E+00   2.000000      0.0000000E+00\r\n"
              "           0           2           1\r\n");
}

TEST(ProblemReader, DepthEchoShowsThePreviousRunsLeftoverDepths) {
    auto problem = testing::makeProblem();
    const std::string rest = "1 1\nC\n5\n0\n0\n";
    ReaderRun first(*problem, kTitle + "1\n2 1 0 0\n1 3.0 100 1 1\n2 5.0 100 1 1\n" + rest);
    ASSERT_EQ(first.readAll().result, ReadResult::Complete);
    ReaderRun second(*problem, kTitle + "1\n2 1 0 0\n1 4.0 100 1 1\n2 6.0 100 1 1\n" + rest);
    ASSERT_EQ(second.readAll().result, ReadResult::Complete);
    const std::string& echo = second.console.bytes();
    EXPECT_EQ(echo.substr(0, echo.find("\r\n")), "  0.0000000E+00   4.000000       5.000000    ");
}

TEST(ProblemReader, CurvePointLimits) {
    std::string table48;
    for (int j = 1; j <= 48; ++j) table48 += std::to_string(j * 0.5) + " " + std::to_string(j) + "\n";
    {
        auto problem = testing::makeProblem();
        ReaderRun run(*problem, kTitle + "1\n1 1 0 0\n1 30.0 100 1 1\n1 48\nFULL TABLE\n" + table48 + "0\n1\n");
        EXPECT_EQ(run.readAll().result, ReadResult::Complete);
        EXPECT_EQ(problem->curves[1].pressure[48], 48.0f);
    }
    {
        auto problem = testing::makeProblem();
        ReaderRun run(*problem, kTitle + "1\n1 2 0 0\n1 30.0 100 1 1\n1 49\nTOO LONG\n" + table48 + "2 1\nX\n1\n");
        EXPECT_EQ(run.readAll().result, ReadResult::CurveTooLong);
        const std::string& echo = run.console.bytes();
        EXPECT_EQ(echo.substr(echo.size() - 62), "TOO LONG" + std::string(52, ' ') + "\r\n");
        EXPECT_EQ(run.output.bytes(), "");
        EXPECT_EQ(run.log.bytes(), "");
    }
}

TEST(ProblemReader, AreaTestsFillBothListsInReadingOrder) {
    auto problem = testing::makeProblem();
    ReaderRun run(*problem, kTitle +
                                "1\n1 1 0 3\n1 3.0 100 1 1\n1 1\nC\n5\n"
                                "A1\n3 0 0 1 1 0 1 0\n"     // bad shape
                                "A2\n1 0 0 1 1 0 1 4.0\n"   // off a boundary
                                "A3\n0 0 0 1 1 0 1 2.0\n"   // both
                                "this pile block is never read\n");
    EXPECT_EQ(run.readAll().result, ReadResult::AreaErrors);
    EXPECT_EQ(problem->badShapeCount, 2);
    EXPECT_EQ(problem->badShapeList[1], 1);
    EXPECT_EQ(problem->badShapeList[2], 3);
    EXPECT_EQ(problem->offBoundaryCount, 2);
    EXPECT_EQ(problem->offBoundaryList[1], 2);
    EXPECT_EQ(problem->offBoundaryList[2], 3);
}

TEST(ProblemReader, PileGroupsFollowTheAreasWithShapeThree) {
    auto problem = testing::makeProblem();
    ReaderRun run(*problem, kTitle +
                                "1\n1 1 0 1\n1 3.0 100 1 1\n1 1\nC\n5\n"
                                "A1\n1 0 0 1 1 0 1 0\n"
                                "2\n2\n"
                                "17 1 2 3 4 5 6 7 8\n"
                                "99 -1 -2 -3 -4 -5 -6 -7 -8\n");
    ASSERT_EQ(run.readAll().result, ReadResult::Complete);
    const LoadedArea& group = problem->areas[2];
    EXPECT_EQ(group.shape, kShapePileGroup);
    EXPECT_EQ(group.pileType, 2);
    EXPECT_EQ(group.x, 1.0f);
    EXPECT_EQ(group.elevation, 5.0f);
    EXPECT_EQ(group.pileValue1, 6.0f);
    EXPECT_EQ(group.pileValue2, 7.0f);
    EXPECT_EQ(group.loading, 8.0f);
    EXPECT_EQ(problem->areas[3].loading, -8.0f);
}

struct FaultCase {
    const char* name;
    std::string text;
    InputFault fault;
    const char* message;
};
// Data errors of our own: each names the record and what was expected.
const FaultCase kFaultCases[] = {
    {"ends in the counts", kTitle + "1\n2 1\n", InputFault::EndOfFile,
     "THE INPUT DATA FILE ENDS AFTER LINE 4 BEFORE THE NUMBER OF SETTLEMENT POINTS OF THE COUNTS RECORD"},
    {"empty file", "", InputFault::EndOfFile, "THE INPUT DATA FILE ENDS AFTER LINE 0 BEFORE THE TITLE"},
    {"text for a number", kTitle + "1\n1 1 0 0\n1 THREE 100 1 1\n", InputFault::BadValue,
     "LINE 5 OF THE INPUT DATA FILE: THE BOTTOM DEPTH OF SOIL LAYER 1 IS NOT A VALID NUMBER"},
    {"integer too large", kTitle + "1\n2147483648 1 0 0\n", InputFault::BadValue,
     "LINE 4 OF THE INPUT DATA FILE: THE NUMBER OF SOIL LAYERS OF THE COUNTS RECORD IS NOT A VALID INTEGER"},
    {"negative count", kTitle + "1\n-1 1 0 0\n", InputFault::CountOutOfRange,
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SOIL LAYERS = -1 IS OUTSIDE 0 TO 100"},
    {"too many points", kTitle + "1\n1 1 251 0\n", InputFault::CountOutOfRange,
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SETTLEMENT POINTS = 251 IS OUTSIDE 0 TO 250"},
    {"too many areas", kTitle + "1\n1 1 0 257\n", InputFault::CountOutOfRange,
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF LOADED AREAS = 257 IS OUTSIDE 0 TO 256"},
    {"too many curves", kTitle + "1\n1 51 0 0\n", InputFault::CountOutOfRange,
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SOIL COMPRESSIBILITIES = 51 IS OUTSIDE 0 TO 50"},
    {"pile groups beyond the area table", kTitle + "1\n0 0 0 0\n257\n1\n", InputFault::CountOutOfRange,
     "LINE 5 OF THE INPUT DATA FILE: NUMBER OF PILE GROUPS = 257 IS OUTSIDE 0 TO 256 (LOADED AREAS AND PILE "
     "GROUPS TOGETHER AT MOST 256)"},
    {"pile type 4", kTitle + "1\n0 0 0 0\n1\n4\n", InputFault::BadPileType,
     "LINE 6 OF THE INPUT DATA FILE: PILE TYPE = 4 IS NOT 1, 2 OR 3"},
    {"pile type 0", kTitle + "1\n0 0 0 0\n1\n0\n", InputFault::BadPileType,
     "LINE 6 OF THE INPUT DATA FILE: PILE TYPE = 0 IS NOT 1, 2 OR 3"},
};

TEST(ProblemReader, RefusesFaultsWithAMessageNamingTheRecord) {
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        auto problem = testing::makeProblem();
        ReaderRun run(*problem, c.text);
        const ReaderOutcome outcome = run.readAll();
        EXPECT_EQ(outcome.result, ReadResult::Fault);
        EXPECT_EQ(outcome.fault, c.fault);
        EXPECT_EQ(run.units.message, c.message);
        const std::string report = "\r\n\r\n************ERROR**************\r\n" + std::string(c.message) + "\r\n\r\n\r\n";
        EXPECT_EQ(run.output.bytes(), report);
        EXPECT_EQ(run.log.bytes(), report);
    }
}

TEST(ProblemReader, PileTypeIsFreeWithoutPileGroups) {
    auto problem = testing::makeProblem();
    ReaderRun run(*problem, kTitle + "1\n0 0 0 0\n0\n9\n");
    EXPECT_EQ(run.readAll().result, ReadResult::Complete);
}

}  // namespace
}  // namespace morvex
