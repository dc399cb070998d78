/*
 * Checks that writeInputDataFile turns a Problem into legacy input data text that
 * readLegacyProblemText reads back to an equal problem. It does this for a hand-built problem, for
 * every bundled run, and for the clay example's engine problem. That last problem is also analysed
 * both ways and its settlements compared bit for bit. Other tests cover refusals: past the
 * reader's capacities the writer gives one error and no text, and parts the file has no record for
 * are named in leftOut while text is still written.
 */
#include "export/InputDataWriter.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "input/ProblemReader.h"
#include "morvex/morvex.hpp"
#include "soil/SoilParameters.h"
#include "support/BundledInputs.h"

namespace morvex {
namespace {

// A problem of every record: a slope curve and a table curve (strains in percent), a point,
// an area and a pile group; written as the reader takes it, LF line ends.
TEST(InputDataWriter, WritesEveryRecordAsTheReaderTakesIt) {
    Problem problem;
    problem.title = {"TWO TANKS", ""};
    problem.unitSystem = kUnitSystemSI;
    problem.layers = {SoilLayer{1, 2.5f, 18.5f, 2, 1.0f}, SoilLayer{7, 6.0f, 16.0f, 1, 0.8f}};
    // Strains are held as fractions, and the expected text shows them in percent: 0.005 is written
    // as 0.5 and 0.125 as 12.5.
    problem.curves = {CompressibilityCurve{1, "SAND", 0.005f, {}},
                      CompressibilityCurve{2, "CLAY, OED-4", 0.0f, {{0.005f, 20.0f}, {0.125f, 640.0f}}}};
    problem.points = {SettlementPoint{1, -1.5f, 0.0f, 1}};
    LoadedArea tank;
    tank.id = "TK1";
    tank.shape = kShapeCircle;
    tank.x = 0.1f;
    tank.xLength = 30.0f;
    tank.loading = 90.0f;
    tank.elevation = 2.5f;
    problem.areas = {tank};
    problem.pileType = PileType::LoadTwoThirdsDown;
    PileGroup group;
    group.x = 80.0f;
    group.xLength = 6.0f;
    group.yLength = 9.0f;
    group.upperPileDepth = 4.0f;
    group.lowerPileDepth = 16.0f;
    group.loading = 12000.0f;
    problem.pileGroups = {group};

    // Stopping on errors first keeps the text comparison from running against the empty text a
    // refused problem gets.
    const InputDataFile file = writeInputDataFile(problem);
    ASSERT_TRUE(file.errors.empty());
    EXPECT_TRUE(file.leftOut.empty());
    EXPECT_EQ(file.text,
              "TWO TANKS\n"
              "\n"
              "2\n"
              "2 2 1 1\n"
              "1 2.5 18.5 2 1\n"
              "7 6 16 1 0.8\n"
              "1 0\n"
              "SAND\n"
              "0.5\n"
              "2 2\n"
              "CLAY, OED-4\n"
              "0.5 20\n"
              "12.5 640\n"
              "1 -1.5 0 1\n"
              "TK1\n"
              "2 0.1 0 30 0 0 90 2.5\n"
              "1\n"
              "2\n"
              "1 80 0 6 9 0 4 16 12000\n");
    // Comparing the read-back problem with operator== checks that the short decimals written, such
    // as 0.1 and 0.8, read back to the same floats.
    const ProblemRead back = readLegacyProblemText(file.text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.problem, problem);
}

// Every bundled input data file written again reads back to the same problem, bit for bit.
TEST(InputDataWriter, EveryBundledInputReadsBackTheSame) {
    for (const testing::BundledRun& run : testing::bundledRuns()) {
        SCOPED_TRACE(run.name);
        const InputDataFile file = writeInputDataFile(run.problem);
        ASSERT_TRUE(file.errors.empty());
        const ProblemRead back = readLegacyProblemText(file.text);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.problem, run.problem);
    }
}

// The example JSON problem (soil parameters, a water table) through an input data file: the
// file reads back to the engine's problem, which analyses to the same bits as the JSON one.
TEST(InputDataWriter, AJsonProblemThroughTheFileAnalysesToTheSameBits) {
    const ProblemRead json =
        readProblemJsonFile(std::filesystem::path(MORVEX_SOURCE_DIR) / "examples" / "clay-si" / "clay.json");
    ASSERT_TRUE(json.ok());
    // The JSON problem needs conversion, so it is the engine problem, not the JSON one, that goes
    // through the file.
    ASSERT_TRUE(needsEngineProblem(json.problem));
    const EngineProblem engine = engineProblem(json.problem);
    const InputDataFile file = writeInputDataFile(engine.problem);
    ASSERT_TRUE(file.errors.empty());
    const ProblemRead back = readLegacyProblemText(file.text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.problem, engine.problem);

    // One side analyses the JSON problem directly and the other the problem read from the file.
    // EXPECT_EQ on the settlements demands identical floats, not nearness.
    const Results fromJson = analyse(json.problem);
    const Results fromFile = analyse(back.problem);
    ASSERT_TRUE(fromJson.completed() && fromFile.completed());
    ASSERT_EQ(fromJson.pointCount(), fromFile.pointCount());
    for (std::size_t p = 0; p < fromJson.pointCount(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(fromJson.totalSettlement(p), fromFile.totalSettlement(p));
        const auto a = fromJson.sublayerSettlement(p);
        const auto b = fromFile.sublayerSettlement(p);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    }
    // A nonzero settlement shows the results compared above are not all zero.
    EXPECT_GT(fromJson.totalSettlement(3), 0.0f);
}

// A problem that does not fit is refused with the reader's own capacities, at capacity + 1;
// at capacity it is written.
TEST(InputDataWriter, RefusesWhatTheFileCannotHold) {
    // The base problem each case grows: one layer and one curve, written without error.
    const auto oneLayer = [] {
        Problem problem;
        problem.layers = {SoilLayer{1, 1.0f, 120.0f, 1, 1.0f}};
        problem.curves = {CompressibilityCurve{1, "", 0.01f, {}}};
        return problem;
    };
    struct Case {
        const char* what;
        void (*change)(Problem&, std::size_t extra);
        DiagnosticKind kind;
    };
    const Case cases[] = {
        {"layers", [](Problem& p, std::size_t extra) {
             p.layers.clear();
             // Bottoms rise by 0.5 per layer, so the layers stay in depth order however many there
             // are.
             for (std::size_t i = 0; i < kMaxLayers + extra; ++i) {
                 p.layers.push_back(SoilLayer{1, 0.5f * static_cast<float>(i + 1), 120.0f, 1, 1.0f});
             }
         }, DiagnosticKind::CountOutOfRange},
        {"curves", [](Problem& p, std::size_t extra) { p.curves.resize(kMaxCurves + extra, p.curves[0]); },
         DiagnosticKind::CountOutOfRange},
        {"points", [](Problem& p, std::size_t extra) { p.points.resize(kMaxPoints + extra, SettlementPoint{1, 0, 0, 1}); },
         DiagnosticKind::CountOutOfRange},
        {"areas and pile groups", [](Problem& p, std::size_t extra) {
             LoadedArea area;
             area.shape = kShapeCircle;
             area.xLength = 1.0f;
             // There are kMaxAreas - 1 areas and 1 + extra pile groups, so at extra 0 the two
             // together fill kMaxAreas, and the test expects them to count against one limit.
             p.areas.resize(kMaxAreas - 1, area);
             p.pileType = PileType::LoadAtUpperDepth;
             p.pileGroups.resize(1 + extra, PileGroup{});
         }, DiagnosticKind::CountOutOfRange},
        {"table points", [](Problem& p, std::size_t extra) {
             for (std::size_t j = 0; j < kMaxCurvePoints + extra; ++j) {
                 p.curves[0].table.push_back(CurvePoint{0.001f * static_cast<float>(j), static_cast<float>(j + 1)});
             }
         }, DiagnosticKind::CurveTooLong},
        {"sublayers", [](Problem& p, std::size_t extra) {
             // At extra 0 the single layer's depth sits exactly at the sublayer limit; one more
             // 0.5 step is refused as too deep.
             p.layers[0].bottomDepth = 0.5f * static_cast<float>(kMaxSublayers + extra);
         }, DiagnosticKind::ProfileTooDeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Problem full = oneLayer();
        // At extra 0 the problem is at capacity and must write cleanly. At extra 1 it must give
        // exactly one error of the case's kind and leave the text empty.
        c.change(full, 0);
        EXPECT_TRUE(writeInputDataFile(full).errors.empty());
        Problem over = oneLayer();
        c.change(over, 1);
        const InputDataFile file = writeInputDataFile(over);
        ASSERT_EQ(file.errors.size(), 1u);
        EXPECT_EQ(file.errors[0].kind, c.kind);
        EXPECT_TRUE(file.text.empty());
    }
    Problem layers = oneLayer();
    // cases[0] is the layers case, so the report names 101 layers against the range 0 to 100.
    cases[0].change(layers, 1);
    EXPECT_EQ(describe(writeInputDataFile(layers).errors[0], DiagnosticStyle::Report),
              "NUMBER OF SOIL LAYERS = 101 IS OUTSIDE 0 TO 100");

    // A line break in a text record would shift every record after it.
    Problem broken = oneLayer();
    broken.curves[0].title = "SAND\nFILL";
    const InputDataFile file = writeInputDataFile(broken);
    ASSERT_EQ(file.errors.size(), 1u);
    // The error's place is the pointer to the offending title, so a report can point at it.
    EXPECT_EQ(file.errors[0].place.pointer, "/curves/0/title");
}

TEST(InputDataWriter, SaysWhatTheFileHasNoPlaceFor) {
    Problem problem;
    problem.layers = {SoilLayer{1, 1.0f, 120.0f, 1, 1.0f}};
    problem.curves = {CompressibilityCurve{1, "", 0.01f, {}}};
    LoadedArea area;
    area.shape = kShapeCircle;
    area.xLength = 1.0f;
    area.rampDays = 30.0f;
    problem.areas = {area};
    // Load timing and a consolidation have no record in the file. Writing still succeeds, and both
    // are named in leftOut, the time analysis first.
    problem.consolidation = Consolidation{};
    const InputDataFile file = writeInputDataFile(problem);
    EXPECT_TRUE(file.errors.empty());
    EXPECT_EQ(file.leftOut, (std::vector<std::string>{"the time analysis", "the loads' timing (appliedAt, rampDays)"}));
    EXPECT_FALSE(file.text.empty());
}

}  // namespace
}  // namespace morvex
