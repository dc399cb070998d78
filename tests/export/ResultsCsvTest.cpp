/*
 * Checks the CSV writers for points, sublayers and time series in two ways: exact text for a small
 * hand-filled run, and, for analysed runs, parsing each number back and comparing it with the
 * computed float bit for bit. readCsv turns the writers' text back into a table of fields.
 * floatBits parses one field and bits reinterprets a float, so the two sides of each comparison
 * are 32-bit patterns. smallRun builds two points over three sublayers, and addTimes must follow
 * it on the same run because it allocates the time arrays it then fills.
 */
#include "export/ResultsCsv.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/BundledInputs.h"
#include "support/TimedProblem.h"

namespace morvex {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Records of LF-ended CSV text, fields unquoted as RFC 4180 quotes them.
Table readCsv(std::string_view csv) {
    Table table;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        // Inside quotes, a doubled quote gives one literal quote and skips its partner, a lone
        // quote closes the quoting, and commas and line ends are kept as text; for example
        // "a""b",c followed by LF reads as the record {a"b, c}.
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            record.push_back(std::move(field));
            field.clear();
            table.push_back(std::move(record));
            record.clear();
        } else {
            field += c;
        }
    }
    // Text that does not end in LF leaves a pending record, which is reported here and then left
    // out of the returned table. Empty input gives an empty table.
    EXPECT_TRUE(record.empty() && field.empty()) << "the last record has no line end";
    return table;
}

std::uint32_t floatBits(const std::string& text) {
    float value = 0.0f;
    // The check requires the whole field to be consumed, so trailing text such as a unit or a
    // space fails. from_chars also accepts "inf", which the t90 column relies on.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "'" << text << "' is no float";
    // Comparing bit patterns instead of values means that a field printed too short to round-trip
    // fails even if it is close, and that 0 and -0 are told apart.
    return std::bit_cast<std::uint32_t>(value);
}

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Two points, the second starting at layer 2 (the profile's third sublayer), over three
// sublayers 0.5 thick; values chosen to show the shortest forms (1e-07, -2.25, 0.1).
struct SmallRun {
    Problem problem;
    Results results;
};

SmallRun smallRun(std::int32_t unitSystem) {
    SmallRun run;
    run.problem.unitSystem = unitSystem;
    // Each point is number, x, y and start layer, as the expected rows "7,10.5,-2.25,1" and
    // "8,0.1,3,2" show.
    run.problem.points = {{7, 10.5f, -2.25f, 1}, {8, 0.1f, 3.0f, 2}};
    // Sized for the two points and three sublayers filled below; the third argument matches the
    // seven level depths pushed next.
    run.results = Results(2, 3, 7);
    run.results.points = run.problem.points;
    run.results.outcome = Outcome::Completed;
    SoilProfile& profile = run.results.profile;
    for (int level = 0; level < 7; ++level) profile.levelDepth.push_back(0.25f * static_cast<float>(level));
    // The first value is the sublayer's bottom and the second its thickness. The expected rows
    // derive top = 0.5 - 0.5 = 0 and mid depth = 0.25 for the first sublayer, then take overburden
    // (0.03) and initial strain (0.01) from the last two values.
    profile.sublayers = {{0.5f, 0.5f, 120.0f, 1, 1.0f, 0.03f, 0.01f},
                         {1.0f, 0.5f, 120.0f, 1, 1.0f, 0.09f, 0.02f},
                         {1.5f, 0.5f, 120.0f, 1, 1.0f, 0.15f, 0.0f}};
    // Start layer 1 maps to sublayer index 0 and start layer 2 to index 2, so point 8 writes only
    // sublayer 3.
    profile.firstSublayer = {0, 2};
    const float average[2][3] = {{1.5f, 1.25f, 1.0f}, {0.0f, 0.0f, 0.75f}};
    const float strain[2][3] = {{0.02f, 0.025f, 0.005f}, {0.0f, 0.0f, 0.004f}};
    // Point 8's values at indices 0 and 1 lie above its start sublayer and never appear in the
    // output.
    const float settlement[2][3] = {{0.06f, 0.03f, 0.03f}, {0.0f, 0.0f, 1e-7f}};
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t k = 0; k < 3; ++k) {
            run.results.averageIncrease(p)[k] = average[p][k];
            run.results.finalStrain(p)[k] = strain[p][k];
            run.results.sublayerSettlement(p)[k] = settlement[p][k];
        }
    }
    // Equal to the sum of point 7's sublayer settlements, 0.06 + 0.03 + 0.03.
    run.results.totalSettlement(0) = 0.12f;
    run.results.totalSettlement(1) = 1e-7f;
    return run;
}

TEST(ResultsCsv, PointsHaveAHeaderWithUnitsAndARowPerPoint) {
    const SmallRun us = smallRun(kUnitSystemUS);
    // US units give ft for coordinates and in for settlement. Floats print in their shortest
    // round-trip form: 3.0f as "3" and 1e-7f as "1e-07".
    EXPECT_EQ(pointsCsv(us.problem, us.results),
              "point,x [ft],y [ft],start layer,total settlement [in],unit\n"
              "7,10.5,-2.25,1,0.12,in\n"
              "8,0.1,3,2,1e-07,in\n");
    const SmallRun si = smallRun(kUnitSystemSI);
    EXPECT_EQ(readCsv(pointsCsv(si.problem, si.results)).front(),
              (std::vector<std::string>{"point", "x [m]", "y [m]", "start layer", "total settlement [mm]", "unit"}));
}

TEST(ResultsCsv, SublayersRunFromEachPointsStartingLayerDown) {
    const SmallRun us = smallRun(kUnitSystemUS);
    // Rows are grouped by point and run from each point's start sublayer to the last one;
    // sublayers are numbered from 1.
    EXPECT_EQ(sublayersCsv(us.problem, us.results),
              "point,sublayer,top [ft],bottom [ft],mid depth [ft],overburden [ksf],stress increase [ksf],"
              "initial strain [-],final strain [-],settlement [in]\n"
              "7,1,0,0.5,0.25,0.03,1.5,0.01,0.02,0.06\n"
              "7,2,0.5,1,0.75,0.09,1.25,0.02,0.025,0.03\n"
              "7,3,1,1.5,1.25,0.15,1,0,0.005,0.03\n"
              "8,3,1,1.5,1.25,0.15,0.75,0,0.004,1e-07\n");
    const SmallRun si = smallRun(kUnitSystemSI);
    const Table table = readCsv(sublayersCsv(si.problem, si.results));
    EXPECT_EQ(table.front()[5], "overburden [kPa]");
    EXPECT_EQ(table.front()[9], "settlement [mm]");
}

// The small run with a time analysis at three output times: point 8 never reaches 90 %.
void addTimes(SmallRun& run) {
    run.results.allocateTimes({0.5f, 10.0f, 1000.0f}, false);
    const float settlement[2][3] = {{0.01f, 0.06f, 0.125f}, {0.0f, 2.5e-08f, 5e-08f}};
    const float degree[2][3] = {{0.0625f, 0.5f, 1.0f}, {0.0f, 0.25f, 0.5f}};
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t i = 0; i < 3; ++i) {
            run.results.settlementAt(p)[i] = settlement[p][i];
            run.results.degreeAt(p)[i] = degree[p][i];
        }
    }
    run.results.time50(0) = 10.0f;
    run.results.time90(0) = 212.5f;
    run.results.time50(1) = 1000.0f;
    // An infinite t90 is written as "inf".
    run.results.time90(1) = std::numeric_limits<float>::infinity();
}

TEST(ResultsCsv, TimesGiveARowPerPointAndTimeAndTheirMarksInThePointsTable) {
    SmallRun us = smallRun(kUnitSystemUS);
    addTimes(us);
    EXPECT_EQ(timeCsv(us.problem, us.results),
              "point,x [ft],y [ft],time [days],settlement [in],degree [-]\n"
              "7,10.5,-2.25,0.5,0.01,0.0625\n"
              "7,10.5,-2.25,10,0.06,0.5\n"
              "7,10.5,-2.25,1000,0.125,1\n"
              "8,0.1,3,0.5,0,0\n"
              "8,0.1,3,10,2.5e-08,0.25\n"
              "8,0.1,3,1000,5e-08,0.5\n");
    // Once times are allocated, pointsCsv inserts t50 and t90 columns before the unit, giving
    // eight fields instead of six.
    EXPECT_EQ(pointsCsv(us.problem, us.results),
              "point,x [ft],y [ft],start layer,total settlement [in],t50 [days],t90 [days],unit\n"
              "7,10.5,-2.25,1,0.12,10,212.5,in\n"
              "8,0.1,3,2,1e-07,1000,inf,in\n");
    SmallRun si = smallRun(kUnitSystemSI);
    addTimes(si);
    EXPECT_EQ(readCsv(timeCsv(si.problem, si.results)).front(),
              (std::vector<std::string>{"point", "x [m]", "y [m]", "time [days]", "settlement [mm]", "degree [-]"}));
    // Without times: the header alone.
    const SmallRun plain = smallRun(kUnitSystemUS);
    // A run with no times still gets the header, so the table has exactly one record.
    EXPECT_EQ(readCsv(timeCsv(plain.problem, plain.results)).size(), 1u);
}

TEST(ResultsCsv, NothingComputedLeavesTheHeadersAlone) {
    SmallRun run = smallRun(kUnitSystemUS);
    // A default-constructed Results stands for nothing computed; both tables keep only their
    // header.
    run.results = Results();
    run.results.points = run.problem.points;
    EXPECT_EQ(readCsv(pointsCsv(run.problem, run.results)).size(), 1u);
    EXPECT_EQ(readCsv(sublayersCsv(run.problem, run.results)).size(), 1u);
}

// Every value read back from the text is the computed float, bit for bit.
TEST(ResultsCsv, EveryBundledRunReadsBackToTheSameBits) {
    const std::vector<testing::BundledRun> runs = testing::bundledRuns();
    ASSERT_GE(runs.size(), 3u);
    for (const testing::BundledRun& run : runs) {
        SCOPED_TRACE(run.name);
        ASSERT_TRUE(run.results.completed());
        const Results& results = run.results;
        const Table points = readCsv(pointsCsv(run.problem, results));
        ASSERT_EQ(points.size(), results.pointCount() + 1);
        for (std::size_t p = 0; p < results.pointCount(); ++p) {
            const std::vector<std::string>& row = points[p + 1];
            // Six fields means the bundled runs carry no times, so there are no t50 or t90
            // columns.
            ASSERT_EQ(row.size(), 6u);
            EXPECT_EQ(row[0], std::to_string(run.problem.points[p].number));
            EXPECT_EQ(floatBits(row[1]), bits(run.problem.points[p].x));
            EXPECT_EQ(floatBits(row[2]), bits(run.problem.points[p].y));
            EXPECT_EQ(floatBits(row[4]), bits(results.totalSettlement(p)));
        }

        const Table sublayers = readCsv(sublayersCsv(run.problem, results));
        std::size_t row = 1;
        for (std::size_t p = 0; p < results.pointCount(); ++p) {
            // row counts across all points, so a missing or extra sublayer row in any point shifts
            // every later comparison. The check after the loop also rejects trailing rows.
            const auto start = static_cast<std::size_t>(results.profile.startSublayer(results.points[p].startLayer));
            for (std::size_t k = start; k < results.sublayerCount(); ++k, ++row) {
                ASSERT_LT(row, sublayers.size());
                const std::vector<std::string>& fields = sublayers[row];
                ASSERT_EQ(fields.size(), 10u);
                EXPECT_EQ(fields[1], std::to_string(k + 1));
                EXPECT_EQ(floatBits(fields[5]), bits(results.profile.sublayers[k].overburden));
                EXPECT_EQ(floatBits(fields[6]), bits(results.averageIncrease(p)[k]));
                EXPECT_EQ(floatBits(fields[8]), bits(results.finalStrain(p)[k]));
                EXPECT_EQ(floatBits(fields[9]), bits(results.sublayerSettlement(p)[k]));
            }
        }
        EXPECT_EQ(row, sublayers.size());
    }
}

// The time analysis of a problem, written and read back: every row the computed bits.
TEST(ResultsCsv, AnAnalysedTimeSeriesReadsBackToTheSameBits) {
    const Problem problem = testing::timedProblem(false);
    const Results results = analyse(problem);
    ASSERT_TRUE(results.completed() && results.hasTimes());
    const Table rows = readCsv(timeCsv(problem, results));
    // One header plus one row per point per output time, with all of one point's times together.
    ASSERT_EQ(rows.size(), 1 + results.pointCount() * results.times.size());
    std::size_t row = 1;
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        for (std::size_t i = 0; i < results.times.size(); ++i, ++row) {
            ASSERT_EQ(rows[row].size(), 6u);
            EXPECT_EQ(rows[row][0], std::to_string(problem.points[p].number));
            EXPECT_EQ(floatBits(rows[row][3]), bits(results.times[i]));
            EXPECT_EQ(floatBits(rows[row][4]), bits(results.settlementAt(p)[i]));
            EXPECT_EQ(floatBits(rows[row][5]), bits(results.degreeAt(p)[i]));
        }
    }
    const Table points = readCsv(pointsCsv(problem, results));
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        ASSERT_EQ(points[p + 1].size(), 8u);
        EXPECT_EQ(floatBits(points[p + 1][5]), bits(results.time50(p)));
        EXPECT_EQ(floatBits(points[p + 1][6]), bits(results.time90(p)));
        // The test expects the timed problem's unit column to read mm, the SI unit.
        EXPECT_EQ(points[p + 1][7], "mm");
    }
}

}  // namespace
}  // namespace morvex
