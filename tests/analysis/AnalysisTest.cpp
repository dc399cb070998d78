/*
 * Checks that analyse() gives bit-identical results whatever the problem around a point. site()
 * builds a four-layer profile with rectangles, circles and pile groups. gridPoints() and
 * legacyShare() give a 10000-point grid and a legacy-sized subset of it; a point must get the same
 * rows and warnings in either problem, at every thread count and instruction set. inputText()
 * writes a site() problem as an input data file, so the legacy front end can be held to the same
 * bits. Further tests cover data errors, which stop before any point is computed, and the order in
 * which warnings are reported.
 */
#include "analysis/Analysis.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunSequence.h"
#include "input/ProblemReader.h"
#include "platform/InstructionSet.h"
#include "support/ProblemBuilder.h"
#include "support/ScratchDirectory.h"
#include "textio/RecordSink.h"

namespace morvex {
namespace {

// site() multiplies both the slope and every table strain by this factor but leaves table
// pressures as given. The built Problem therefore holds what reading inputText()'s percent values
// should produce.
constexpr float kPercent = 0.01f;  // the reader's conversion of percent strains and slopes

// A curve as the input data file gives it: strains and slopes in percent.
struct CurveRecord {
    // The curve's own number, written to the file before the table size. Layers do not refer to
    // curves by it: they use positions 1 to 4.
    std::int32_t number;
    const char* title;
    // inputText() writes this only when percentTable is empty, so a table curve's slope never
    // reaches the file.
    float slopePercent;
    // Pairs of strain in percent and pressure as given; an empty table means the curve is a slope.
    std::vector<CurvePoint> percentTable;
};

// The site's curves, one per layer: a table, a logarithmic and a linear slope, and a narrow
// table that the deepest final stresses leave on both sides.
const CurveRecord kSiteCurves[] = {
    {11, "SANDY CLAY", 0.0f, {{0.5f, 0.02f}, {1.5f, 0.5f}, {4.0f, 4.0f}, {7.5f, 16.0f}}},
    {12, "SILT, PER DECADE", 3.5f, {}},
    {13, "CLAY, PER KSF", -0.75f, {}},
    {14, "NARROW TABLE", 0.0f, {{1.0f, 1.0f}, {1.25f, 1.2f}, {2.0f, 2.0f}}},
};

// Every legacy comparison runs once for each of these, since site() varies only in the pile type.
constexpr PileType kPileTypes[] = {PileType::LoadAtUpperDepth, PileType::LoadTwoThirdsDown,
                                   PileType::LoadAtLowerDepth};

// A 10 ft U.S. profile of four layers (20 sublayers), three rectangles (two turned), two
// circles (one based at a layer boundary) and two pile groups of `pileType`; no points.
Problem site(PileType pileType) {
    Problem problem;
    problem.title = {"SITE FOR THE ANALYSIS TEST", "FOUR LAYERS, SEVEN LOADS"};
    problem.unitSystem = kUnitSystemUS;
    // Bottom depths of the four layers; with these the analysis makes 20 sublayers, as the first
    // test asserts.
    testing::setLayers(problem, {2.5f, 5.0f, 7.5f, 10.0f});
    const float unitWeights[] = {115.0f, 120.0f, 110.0f, 125.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        problem.layers[i].unitWeight = unitWeights[i];
        // Curve numbers are 1-based positions in problem.curves, not the curves' own numbers 11 to
        // 14. The data-error test's "OUTSIDE 1 TO 4" message shows the range checked.
        problem.layers[i].curveNumber = static_cast<std::int32_t>(i + 1);
    }
    // Layer 3 is the only one whose thickness factor is set here.
    problem.layers[2].thicknessFactor = 0.8f;
    for (const CurveRecord& record : kSiteCurves) {
        CompressibilityCurve curve;
        curve.number = record.number;
        curve.title = record.title;
        // Keeps the slope's sign. Curve 13's negative percent stays negative after the conversion.
        curve.slope = record.slopePercent * kPercent;
        for (const CurvePoint& point : record.percentTable) {
            // Only the strain is converted; the pressure is copied unchanged.
            curve.table.push_back({point.strain * kPercent, point.pressure});
        }
        problem.curves.push_back(curve);
    }
    //                    id    shape            x      y     XLEN  YLEN  slope   load  elevation
    problem.areas = {{"R1", kShapeRectangle, -6.0f, -4.0f, 8.0f, 5.0f, 0.0f,   2.0f, 0.0f},
                     {"R2", kShapeRectangle,  5.0f,  3.0f, 6.0f, 4.0f, 0.5f,   3.0f, 2.5f},
                     {"R3", kShapeRectangle,  0.5f, -8.0f, 3.0f, 3.0f, -1.25f, 1.5f, 0.0f},
                     {"C1", kShapeCircle,    -5.0f,  6.0f, 6.0f, 0.0f, 0.0f,   2.5f, 0.0f},
                     {"C2", kShapeCircle,     8.0f, -7.0f, 4.0f, 0.0f, 0.0f,   4.0f, 5.0f}};
    // The one input that differs between the problems the tests build with site().
    problem.pileType = pileType;
    //                         x      y     XLEN  YLEN  elevation  pile depths    load
    problem.pileGroups = {{0.0f,  0.0f,  4.0f, 4.0f, 2.0f,      4.0f, 8.0f,  200.0f},
                          {10.0f, 10.0f, 3.0f, 5.0f, 0.0f,      3.0f, 6.5f,  150.0f}};
    return problem;
}

// 100 rows x 100 columns, matching the loops in gridPoints().
constexpr std::size_t kGridPoints = 10000;

// 100 x 100 points 0.3 apart over the loads; from the first on, every 101st starts at
// layer 4 and every other seventh at layer 2.
std::vector<SettlementPoint> gridPoints() {
    std::vector<SettlementPoint> points;
    points.reserve(kGridPoints);
    for (std::int32_t row = 0; row < 100; ++row) {
        for (std::int32_t column = 0; column < 100; ++column) {
            SettlementPoint point;
            // Points are numbered from 1 in push order, so number = index + 1.
            point.number = static_cast<std::int32_t>(points.size() + 1);
            // Columns 0 to 99 give x from -15 to 14.7; rows do the same for y.
            point.x = -15.0f + 0.3f * static_cast<float>(column);
            point.y = -15.0f + 0.3f * static_cast<float>(row);
            const std::size_t index = points.size();
            // The %101 test comes first, so index 0, a multiple of both 101 and 7, starts at layer
            // 4. For example, index 5040 gives 5040 % 101 = 91 and 5040 % 7 = 0, so it starts at
            // layer 2.
            point.startLayer = index % 101 == 0 ? 4 : index % 7 == 0 ? 2 : 1;
            points.push_back(point);
        }
    }
    return points;
}

// The legacy capacity's share of the grid: every 40th point, in reverse order, so each point
// has other neighbours and another position. Element i is grid point sharedGridIndex(i).
constexpr auto kLegacyPoints = static_cast<std::size_t>(kMaxPoints);
// Integer division: with the legacy capacity of 250 this is 40, and 40 x 250 covers the grid
// exactly.
constexpr std::size_t kShareSpacing = kGridPoints / kLegacyPoints;
// Counts down, so element 0 is grid point 40 x 249 = 9960 and element 249 is grid point 0. Each
// shared point then has a different position and different neighbours than in the grid.
std::size_t sharedGridIndex(std::size_t i) { return kShareSpacing * (kLegacyPoints - 1 - i); }

std::vector<SettlementPoint> legacyShare(const std::vector<SettlementPoint>& grid) {
    std::vector<SettlementPoint> points;
    // Copies the grid's points whole, so each keeps its grid number rather than being renumbered 1
    // to 250.
    for (std::size_t i = 0; i < kLegacyPoints; ++i) points.push_back(grid[sharedGridIndex(i)]);
    return points;
}

std::string number(float value) {
    char buffer[32];
    // The shortest text that reads back to the same float lets the legacy reader recover each
    // value bit for bit.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest that reads back
    return std::string(buffer, result.ptr);
}

std::string number(std::int32_t value) { return std::to_string(value); }

// Needs at least one value, because text.back() must exist to turn the last separating space into
// the record's newline.
template <typename... Values>
std::string record(Values... values) {
    std::string text;
    ((text += number(values) + " "), ...);
    text.back() = '\n';
    return text;
}

// The input data file of a problem built by site(): the curves as kSiteCurves gives them.
std::string inputText(const Problem& problem) {
    std::string text = problem.title[0] + "\n" + problem.title[1] + "\n";
    // The records that follow are the unit system, then the counts of layers, curves, points and
    // areas, in the order the reader expects.
    text += record(problem.unitSystem);
    text += record(static_cast<std::int32_t>(problem.layers.size()), static_cast<std::int32_t>(problem.curves.size()),
                   static_cast<std::int32_t>(problem.points.size()), static_cast<std::int32_t>(problem.areas.size()));
    for (const SoilLayer& layer : problem.layers) {
        text += record(layer.number, layer.bottomDepth, layer.unitWeight, layer.curveNumber, layer.thicknessFactor);
    }
    // Writes the curves in percent from kSiteCurves, not from problem.curves. The reader's own
    // percent conversion therefore has to reproduce what site() built.
    for (const CurveRecord& curve : kSiteCurves) {
        text += record(curve.number, static_cast<std::int32_t>(curve.percentTable.size()));
        text += std::string(curve.title) + "\n";
        // A curve with no table is given by a slope record alone; a table curve gets one
        // strain-pressure record per point instead.
        if (curve.percentTable.empty()) text += record(curve.slopePercent);
        for (const CurvePoint& point : curve.percentTable) text += record(point.strain, point.pressure);
    }
    for (const SettlementPoint& point : problem.points) {
        text += record(point.number, point.x, point.y, point.startLayer);
    }
    for (const LoadedArea& area : problem.areas) {
        // The area id goes on its own line, ahead of its numeric record.
        text += area.id + "\n";
        text += record(area.shape, area.x, area.y, area.xLength, area.yLength, area.slope, area.loading,
                       area.elevation);
    }
    // The pile groups' count and the pile type code come before the groups, which are numbered
    // from 1 as they are written.
    text += record(static_cast<std::int32_t>(problem.pileGroups.size()));
    text += record(pileTypeCode(problem.pileType));
    std::int32_t groupNumber = 0;
    for (const PileGroup& group : problem.pileGroups) {
        text += record(++groupNumber, group.x, group.y, group.xLength, group.yLength, group.elevation,
                       group.upperPileDepth, group.lowerPileDepth, group.loading);
    }
    return text;
}

::testing::AssertionResult sameBits(const char* what, std::span<const float> expected, std::span<const float> actual) {
    // A length mismatch is reported before any element is compared.
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure() << what << ": " << expected.size() << " values against " << actual.size();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Comparing bit patterns makes -0 differ from 0 and compares NaNs by pattern, which float
        // == would not. Only the first mismatch is reported, with its index.
        if (std::bit_cast<std::uint32_t>(expected[i]) != std::bit_cast<std::uint32_t>(actual[i])) {
            return ::testing::AssertionFailure() << what << " [" << i << "]: " << expected[i]
                                                 << " against " << actual[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Every row of point `p` of `expected` and point `q` of `actual`, bit for bit.
::testing::AssertionResult samePoint(const Results& expected, std::size_t p, const Results& actual, std::size_t q) {
    // The total is a single float, wrapped in a one-element array so that sameBits can compare it
    // like the rows.
    const float expectedTotal[] = {expected.totalSettlement(p)};
    const float actualTotal[] = {actual.totalSettlement(q)};
    for (const ::testing::AssertionResult& same :
         {sameBits("stress increase", expected.stressIncrease(p), actual.stressIncrease(q)),
          sameBits("average increase", expected.averageIncrease(p), actual.averageIncrease(q)),
          sameBits("final strain", expected.finalStrain(p), actual.finalStrain(q)),
          sameBits("sublayer settlement", expected.sublayerSettlement(p), actual.sublayerSettlement(q)),
          sameBits("total settlement", expectedTotal, actualTotal)}) {
        // Returns the first failing comparison, so the message names the row that differs.
        if (!same) return same;
    }
    return ::testing::AssertionSuccess();
}

// A warning's content apart from the point's position, which depends on the problem.
bool sameWarning(const Diagnostic& expected, const Diagnostic& actual) {
    // place.point is not compared, so a warning of grid point p can match the same point's warning
    // in the legacy-sized problem.
    return expected.kind == actual.kind && expected.place.sublayer == actual.place.sublayer && expected.place.curve == actual.place.curve &&
           std::bit_cast<std::uint32_t>(expected.stress) == std::bit_cast<std::uint32_t>(actual.stress) &&
           std::bit_cast<std::uint32_t>(expected.pressure) == std::bit_cast<std::uint32_t>(actual.pressure);
}

std::vector<std::vector<const Diagnostic*>> warningsByPoint(const Results& results) {
    // One list per point, keeping the order in which the warnings come in results.warnings.
    std::vector<std::vector<const Diagnostic*>> byPoint(results.pointCount());
    for (const Diagnostic& warning : results.warnings) {
        // place.point is 1-based; at() throws rather than indexing past the end if a warning names
        // no point of these results.
        byPoint.at(static_cast<std::size_t>(warning.place.point - 1)).push_back(&warning);
    }
    return byPoint;
}

// The legacy front end on the input data file of `problem`, in a scratch directory.
LegacyRunOutcome runLegacy(const Problem& problem) {
    // The directory lives until the function returns, so the files exist for the whole run.
    testing::ScratchDirectory dir;
    dir.write("site.dat", inputText(problem));
    LegacyState state;
    state.manifest.versionLabel = "TEST 1.0    ";
    state.manifest.inputPath = (dir.path() / "site.dat").string();
    state.manifest.outputPath = (dir.path() / "site.out").string();
    state.manifest.plotPath = (dir.path() / "site.plt").string();
    state.manifest.logPath = (dir.path() / "site.log").string();
    // Console output is discarded; only the returned outcome is checked.
    DiscardSink console;
    return runLegacyAnalysis(state, console, ManifestSource::Given);
}

// A point's results must not depend on how many other points share the problem or where in the
// list it stands. The same point is analysed among 10000 and among 250, and its rows and warnings
// are compared.
TEST(Analysis, EachOfTenThousandPointsGetsWhatItGetsInALegacySizedProblem) {
    const std::vector<SettlementPoint> grid = gridPoints();
    for (const PileType pileType : kPileTypes) {
        SCOPED_TRACE(::testing::Message() << "pile type " << pileTypeCode(pileType));
        Problem large = site(pileType);
        large.points = grid;
        Problem legacySized = site(pileType);
        legacySized.points = legacyShare(grid);

        const Results all = analyse(large);
        const Results share = analyse(legacySized);
        ASSERT_TRUE(all.completed());
        ASSERT_TRUE(share.completed());
        ASSERT_EQ(all.pointCount(), kGridPoints);
        ASSERT_EQ(all.sublayerCount(), 20u);
        // 41 is 2 x 20 + 1 for the 20 sublayers.
        ASSERT_EQ(all.levelCount(), 41u);
        ASSERT_EQ(share.pointCount(), kLegacyPoints);

        const auto allWarnings = warningsByPoint(all);
        const auto shareWarnings = warningsByPoint(share);
        for (std::size_t i = 0; i < kLegacyPoints; ++i) {
            const std::size_t p = sharedGridIndex(i);
            SCOPED_TRACE(::testing::Message() << "grid point " << p + 1);
            EXPECT_TRUE(samePoint(all, p, share, i));
            // The counts must agree before the warnings are paired up one by one in their order.
            ASSERT_EQ(allWarnings[p].size(), shareWarnings[i].size());
            for (std::size_t w = 0; w < allWarnings[p].size(); ++w) {
                EXPECT_TRUE(sameWarning(*allWarnings[p][w], *shareWarnings[i][w])) << "warning " << w;
            }
        }

        // The shared points cover settlements, both kinds of warning and late starts.
        const std::span<const float> totals = share.totalSettlements();
        // At least one shared point settles by more than 1, so the comparison is not only of
        // zeros.
        EXPECT_GT(*std::max_element(totals.begin(), totals.end()), 1.0f);
        const auto countKind = [&](DiagnosticKind kind) {
            return std::count_if(share.warnings.begin(), share.warnings.end(),
                                 [kind](const Diagnostic& warning) { return warning.kind == kind; });
        };
        EXPECT_GT(countKind(DiagnosticKind::StressAboveCurve), 0);
        EXPECT_GT(countKind(DiagnosticKind::StressBelowCurve), 0);
        // A shared point at (-3, 0) that starts at layer 2, below sublayer 4: nothing above it.
        const std::size_t lateStart = 5040;
        // The point must be one of the shared ones and start at layer 2 for the checks below to
        // mean anything.
        ASSERT_EQ(lateStart % kShareSpacing, 0u);
        ASSERT_EQ(grid[lateStart].startLayer, 2);
        // Sublayers 0 to 4 are the five 0.5 ft sublayers of layer 1, which lies above the point's
        // starting layer.
        for (std::size_t s = 0; s < 5; ++s) {
            EXPECT_EQ(all.averageIncrease(lateStart)[s], 0.0f);
            EXPECT_EQ(all.finalStrain(lateStart)[s], 0.0f);
            EXPECT_EQ(all.sublayerSettlement(lateStart)[s], 0.0f);
        }
        // Sublayer 5 is the first of layer 2, where the point's column starts taking load and
        // settling.
        EXPECT_GT(all.averageIncrease(lateStart)[5], 0.0f);
        EXPECT_GT(all.sublayerSettlement(lateStart)[5], 0.0f);
    }
}

// Points shared out among threads, on every instruction set this processor has: each point's
// rows and the warnings, in point order, are those of one thread on the scalar kernels.
TEST(Analysis, EveryThreadCountAndInstructionSetGivesTheSameBits) {
    // The legacy-sized point set keeps the runs small while still covering many points and both
    // kinds of warning.
    Problem problem = site(PileType::LoadTwoThirdsDown);
    problem.points = legacyShare(gridPoints());
    Options reference;
    reference.threads = 1;
    reference.instructionSet = InstructionSet::Scalar;
    const Results expected = analyse(problem, reference);
    ASSERT_TRUE(expected.completed());
    for (const InstructionSet set :
         {InstructionSet::Scalar, InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512}) {
        // Instruction sets this processor lacks are skipped rather than failed.
        if (!isSupported(set)) continue;
        for (const std::uint32_t threads : {1u, 2u, 3u, 8u, 0u}) {
            SCOPED_TRACE(::testing::Message() << instructionSetName(set) << ", threads " << threads);
            Options options;
            options.threads = threads;
            options.instructionSet = set;
            const Results actual = analyse(problem, options);
            ASSERT_EQ(actual.pointCount(), expected.pointCount());
            for (std::size_t p = 0; p < expected.pointCount(); ++p) {
                // ASSERT stops at the first differing point, so one mismatch does not flood the
                // output.
                ASSERT_TRUE(samePoint(expected, p, actual, p)) << "point " << p + 1;
            }
            ASSERT_EQ(actual.warnings.size(), expected.warnings.size());
            for (std::size_t w = 0; w < expected.warnings.size(); ++w) {
                // Warnings are compared in sequence, point included, so their order must not
                // depend on how points were shared among threads.
                EXPECT_EQ(actual.warnings[w].place.point, expected.warnings[w].place.point);
                EXPECT_TRUE(sameWarning(expected.warnings[w], actual.warnings[w])) << "warning " << w;
            }
        }
    }
}

TEST(Analysis, LegacyFrontEndComputesTheSameBits) {
    const std::vector<SettlementPoint> grid = gridPoints();
    for (const PileType pileType : kPileTypes) {
        SCOPED_TRACE(::testing::Message() << "pile type " << pileTypeCode(pileType));
        // The same problem goes both ways: straight into analyse(), and as an input data file
        // through the legacy front end.
        Problem problem = site(pileType);
        problem.points = legacyShare(grid);
        const Results analysis = analyse(problem);
        ASSERT_TRUE(analysis.completed());

        const LegacyRunOutcome run = runLegacy(problem);
        // On failure, the front end's message is shown alongside.
        ASSERT_EQ(run.status, RunStatus::Done) << run.message;
        ASSERT_EQ(run.results.pointCount(), kLegacyPoints);
        ASSERT_EQ(run.results.sublayerCount(), analysis.sublayerCount());
        for (std::size_t p = 0; p < kLegacyPoints; ++p) {
            EXPECT_TRUE(samePoint(analysis, p, run.results, p)) << "point " << p + 1;
        }
        ASSERT_EQ(run.results.warnings.size(), analysis.warnings.size());
        for (std::size_t w = 0; w < run.results.warnings.size(); ++w) {
            // Warnings must come in the same order, with the same points, from both routes.
            EXPECT_EQ(run.results.warnings[w].place.point, analysis.warnings[w].place.point);
            EXPECT_TRUE(sameWarning(analysis.warnings[w], run.results.warnings[w])) << "warning " << w;
        }
    }
}

TEST(Analysis, DataErrorsComeBackWithNothingComputed) {
    const struct {
        const char* name;
        void (*spoil)(Problem&);
        DiagnosticKind kind;
        const char* message;
        // For example, 0 when a layer names a missing curve or the profile is too deep, and 20
        // when only a table pressure is bad.
        std::int32_t sublayers;  // the profile is built only when every layer names a curve and it fits
    } cases[] = {
        {"a curve that is not there", [](Problem& p) { p.layers[1].curveNumber = 9; }, DiagnosticKind::BadReference,
         "SOIL LAYER 2: CURVE NUMBER = 9 IS OUTSIDE 1 TO 4", 0},
        {"a table pressure of 0", [](Problem& p) { p.curves[3].table[1].pressure = 0.0f; },
         DiagnosticKind::CurvePressure, "COMPRESSIBILITY CURVE 4, POINT 2: A PRESSURE OF 0.0 OR LESS", 20},
        {"a profile too deep to index", [](Problem& p) { p.layers[3].bottomDepth = 1e30f; },
         DiagnosticKind::ProfileTooDeep,
         "THE SOIL LAYERS NEED MORE THAN 1073741823 SUBLAYERS (A PROFILE DEEPER THAN 536870911.5 LENGTH UNITS)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problem problem = site(PileType::LoadTwoThirdsDown);
        // Two points, one starting at layer 2, so the cases are not about the points themselves.
        problem.points = {{1, 0.0f, 0.0f, 1}, {2, 3.0f, 3.0f, 2}};
        c.spoil(problem);
        const Results analysis = analyse(problem);
        EXPECT_EQ(analysis.outcome, Outcome::DataErrors);
        EXPECT_EQ(analysis.unitSystem, problem.unitSystem);
        // Data errors leave no points in the results and, below, no warnings; only the one error
        // comes back.
        EXPECT_EQ(analysis.pointCount(), 0u);
        EXPECT_EQ(analysis.profile.sublayerCount(), c.sublayers);
        EXPECT_TRUE(analysis.warnings.empty());
        ASSERT_EQ(analysis.errors.size(), 1u);
        const Diagnostic& error = analysis.errors[0];
        EXPECT_TRUE(error.isError());
        EXPECT_EQ(error.kind, c.kind);
        // The message is checked in the report style, as it would be printed.
        EXPECT_EQ(describe(error, DiagnosticStyle::Report), c.message);
    }
}

TEST(Analysis, WarningsComeInPointOrderThenSublayerOrder) {
    Problem problem;
    testing::setLayers(problem, {1.0f, 2.0f, 3.0f});  // 0.03 ksf per half sublayer
    problem.layers[1].curveNumber = 2;
    problem.layers[2].curveNumber = 3;
    problem.curves.resize(3);
    // This curve's table pressures lie above every final stress in layer 1, and the one below lies
    // under every final stress in layer 2.
    testing::setTableCurve(problem.curves[0], {{0.01f, 2.0f}, {0.02f, 3.0f}});     // every stress below
    testing::setTableCurve(problem.curves[1], {{0.01f, 0.001f}, {0.02f, 0.01f}});  // every stress above
    problem.curves[2].slope = 0.02f;                                               // no table to leave
    problem.areas = {{"C", kShapeCircle, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.5f, 0.0f}};
    //                  number  x       y      starting layer
    problem.points = {{1,   0.0f,   0.0f,  1},
                      {2, 100.0f, 100.0f,  3},
                      {3, 100.0f, 100.0f,  2}};
    const Results analysis = analyse(problem);
    ASSERT_TRUE(analysis.completed());
    const struct {
        std::int32_t point, sublayer;
        DiagnosticKind kind;
        std::int32_t curve;
        float pressure;
    } expected[] = {
        {1, 1, DiagnosticKind::StressBelowCurve, 1, 2.0f},
        {1, 2, DiagnosticKind::StressBelowCurve, 1, 2.0f},
        {1, 3, DiagnosticKind::StressAboveCurve, 2, 0.01f},
        {1, 4, DiagnosticKind::StressAboveCurve, 2, 0.01f},
        {3, 3, DiagnosticKind::StressAboveCurve, 2, 0.01f},
        {3, 4, DiagnosticKind::StressAboveCurve, 2, 0.01f},
    };
    // The exact count also proves that points 2 and 3 warn nowhere else, and that no layer-1
    // sublayer of point 3 is checked.
    ASSERT_EQ(analysis.warnings.size(), std::size(expected));
    for (std::size_t w = 0; w < std::size(expected); ++w) {
        SCOPED_TRACE(w);
        const Diagnostic& warning = analysis.warnings[w];
        EXPECT_FALSE(warning.isError());
        EXPECT_EQ(warning.place.point, expected[w].point);
        EXPECT_EQ(warning.place.sublayer, expected[w].sublayer);
        EXPECT_EQ(warning.kind, expected[w].kind);
        EXPECT_EQ(warning.place.curve, expected[w].curve);
        // The pressure is the table end that was passed: its first pressure for a stress below,
        // its last for a stress above.
        EXPECT_EQ(warning.pressure, expected[w].pressure);
        // the final stress: the overburden plus the point's average increase
        const auto p = static_cast<std::size_t>(warning.place.point - 1);
        const auto s = static_cast<std::size_t>(warning.place.sublayer - 1);
        // Exact float equality: the warning must carry the same single-precision sum that the
        // analysis formed.
        EXPECT_EQ(warning.stress, analysis.profile.sublayers[s].overburden + analysis.averageIncrease(p)[s]);
    }
    // the load reaches point 1's warned sublayers, so their stresses are more than the overburden
    EXPECT_GT(analysis.averageIncrease(0)[0], 0.0f);
    EXPECT_GT(analysis.averageIncrease(0)[3], 0.0f);
    // warnings do not stop the computation
    EXPECT_GT(analysis.totalSettlement(0), 0.0f);
}

}  // namespace
}  // namespace morvex
