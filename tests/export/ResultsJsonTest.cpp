/*
 * Checks resultsJson, which writes a problem and its analysis results as one JSON document with a
 * "problem" item and a "results" item. Each test parses the text back with nlohmann's ordered_json
 * and compares what it finds with the Results it was made from. Floats are compared as bit
 * patterns, so any value written with lost digits fails. The tests cover the bundled runs, the
 * wording of warnings and errors, the time-analysis items, NaN and infinite values written as
 * null, and warnings kept beside time items.
 */
#include "export/ResultsJson.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/BundledInputs.h"
#include "support/TimedProblem.h"

namespace morvex {
namespace {

using Json = nlohmann::ordered_json;

// The float a JSON number stands for (written as the float's shortest digits).
std::uint32_t floatBits(const Json& number) {
    // Reads the number as a double and narrows it to float. The test relies on a float's shortest
    // digits landing back on that same float.
    return std::bit_cast<std::uint32_t>(static_cast<float>(number.get<double>()));
}
// Comparing bit patterns rather than floats asserts exact equality with no tolerance, and it tells
// -0 apart from 0.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(ResultsJson, EveryBundledRunHoldsItsProblemAndItsResultsToTheBit) {
    const std::vector<testing::BundledRun> runs = testing::bundledRuns();
    // Requiring at least three runs keeps the loop from passing with nothing checked.
    ASSERT_GE(runs.size(), 3u);
    for (const testing::BundledRun& run : runs) {
        SCOPED_TRACE(run.name);
        const std::string text = resultsJson(run.problem, run.results);
        // The writer must emit plain newlines only, on every platform.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const Json document = Json::parse(text);
        // Only the two items "problem" and "results" may appear at the top level.
        ASSERT_EQ(document.size(), 2u);

        // The problem reads back as the same problem (the problem format's own test holds
        // its writing to the bit, so equal text is an equal problem).
        const ProblemRead back = readProblemJson(document.at("problem").dump());
        ASSERT_TRUE(back.ok()) << describe(back.errors.front(), DiagnosticStyle::Report);
        EXPECT_EQ(writeProblemJson(back.problem), writeProblemJson(run.problem));

        const Json& results = document.at("results");
        // SI problems use mm and kPa; any other unit system expects in and ksf.
        const bool si = run.problem.unitSystem == kUnitSystemSI;
        EXPECT_EQ(results.at("units").at("settlement"), si ? "mm" : "in");
        EXPECT_EQ(results.at("units").at("pressure"), si ? "kPa" : "ksf");
        EXPECT_EQ(results.at("outcome"), "completed");
        EXPECT_EQ(results.at("computed"), true);
        const SoilProfile& profile = run.results.profile;
        ASSERT_EQ(results.at("profile").size(), profile.sublayers.size());
        for (std::size_t k = 0; k < profile.sublayers.size(); ++k) {
            const Json& row = results.at("profile")[k];
            // Sublayer numbers are 1-based, so row k = 0 is written as sublayer 1.
            EXPECT_EQ(row.at("sublayer"), k + 1);
            EXPECT_EQ(floatBits(row.at("midDepth")), bits(profile.midpointDepth(k)));
            EXPECT_EQ(floatBits(row.at("overburden")), bits(profile.sublayers[k].overburden));
            EXPECT_EQ(floatBits(row.at("initialStrain")), bits(profile.sublayers[k].initialStrain));
        }
        const Json& points = results.at("points");
        ASSERT_EQ(points.size(), run.results.pointCount());
        for (std::size_t p = 0; p < points.size(); ++p) {
            const Json& point = points[p];
            EXPECT_EQ(point.at("number"), run.problem.points[p].number);
            EXPECT_EQ(point.at("startLayer"), run.problem.points[p].startLayer);
            EXPECT_EQ(floatBits(point.at("total")), bits(run.results.totalSettlement(p)));
            const auto start = static_cast<std::size_t>(profile.startSublayer(run.problem.points[p].startLayer));
            // A point lists only the sublayers from its start down. With 3 sublayers and a start
            // index of 2, it has 3 - 2 = 1 row.
            ASSERT_EQ(point.at("sublayers").size(), run.results.sublayerCount() - start);
            for (const Json& row : point.at("sublayers")) {
                // Turns the written 1-based number back into an index, so each row is checked
                // against its own sublayer and not its position.
                const std::size_t k = row.at("sublayer").get<std::size_t>() - 1;
                EXPECT_EQ(floatBits(row.at("stressIncrease")), bits(run.results.averageIncrease(p)[k]));
                EXPECT_EQ(floatBits(row.at("finalStrain")), bits(run.results.finalStrain(p)[k]));
                EXPECT_EQ(floatBits(row.at("settlement")), bits(run.results.sublayerSettlement(p)[k]));
            }
        }
        EXPECT_EQ(results.at("warnings").size(), run.results.warnings.size());
        // A completed run writes an empty errors list.
        EXPECT_TRUE(results.at("errors").empty());
    }
}

TEST(ResultsJson, WarningsAreWordedAndErrorsNameWhatApplies) {
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    Results results;
    results.outcome = Outcome::Completed;
    Diagnostic warning;
    warning.kind = DiagnosticKind::StressBelowCurve;
    warning.place.point = 3;
    warning.place.sublayer = 7;
    warning.place.curve = 2;
    warning.stress = 12.5f;
    warning.pressure = 20.0f;
    results.warnings.push_back(warning);
    const Json first = Json::parse(resultsJson(problem, results)).at("results").at("warnings").at(0);
    // The fields come in a fixed order before the message. Pressure is dumped as 20.0 but worded
    // as 20 in the message, so the text drops trailing zeros.
    EXPECT_EQ(first.dump(),
              R"({"kind":"stressBelowCurve","point":3,"sublayer":7,"curve":2,"stress":12.5,"pressure":20.0,)"
              R"("message":"point 3, sublayer 7: the final stress 12.5 kPa is below the smallest pressure )"
              R"(20 kPa of curve 2; the curve's end strain was used"})");

    // A layer naming a curve the problem lacks: nothing computed, the error as the checks word it.
    problem.layers.push_back({1, 5.0f, 1800.0f, 4, 1.0f});
    problem.points.push_back({1, 0.0f, 0.0f, 1});
    // The bad reference makes analyse refuse, so the outcome is "data errors" and no points are
    // computed.
    const Results refused = analyse(problem);
    ASSERT_FALSE(refused.completed());
    const Json document = Json::parse(resultsJson(problem, refused)).at("results");
    EXPECT_EQ(document.at("outcome"), "data errors");
    EXPECT_EQ(document.at("computed"), false);
    EXPECT_TRUE(document.at("points").empty());
    ASSERT_EQ(document.at("errors").size(), refused.errors.size());
    const Json& error = document.at("errors").at(0);
    EXPECT_EQ(error.at("kind"), "badReference");
    // The message uses the same report-style wording that describe gives.
    EXPECT_EQ(error.at("message"), describe(refused.errors.front(), DiagnosticStyle::Report));
    // This error entry carries no stress item.
    EXPECT_FALSE(error.contains("stress"));
}

// Two points over three sublayers at two output times, the second point starting at the
// third sublayer; values exact in float.
Results timedResults(bool porePressures) {
    Results results(2, 3, 7);
    results.points = {{4, 0.0f, 0.0f, 1}, {9, 5.0f, 0.0f, 2}};
    results.outcome = Outcome::Completed;
    // Point 1 starts at sublayer index 0 and point 2 at index 2, the third sublayer.
    results.profile.firstSublayer = {0, 2};
    results.allocateTimes({1.0f, 100.0f}, porePressures);
    for (std::size_t p = 0; p < 2; ++p) {
        for (std::size_t i = 0; i < 2; ++i) {
            // Point 0 gives 0.25, 0.5 and point 1 gives 0.5, 1.0; both are exact in float.
            results.settlementAt(p)[i] = 0.25f * static_cast<float>(p + 1) * static_cast<float>(i + 1);
            results.degreeAt(p)[i] = 0.5f * static_cast<float>(i + 1);
            if (!porePressures) continue;
            for (std::size_t k = 0; k < 3; ++k) {
                // The value 100 p + 10 i + k encodes the point, time and sublayer. For example,
                // point 1 at time 1, sublayer 2 gives 112.
                results.porePressure(p, i)[k] = static_cast<float>(100 * p + 10 * i + k);
            }
        }
    }
    results.time50(0) = 1.0f;
    results.time90(0) = 62.5f;
    results.time50(1) = 1.0f;
    // An infinite t90 means 90 % is never reached, and it must be written as null.
    results.time90(1) = std::numeric_limits<float>::infinity();
    return results;
}

TEST(ResultsJson, TimesGiveEachPointItsSeriesAndMarksNullWhenNeverReached) {
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    const Json results = Json::parse(resultsJson(problem, timedResults(false))).at("results");
    EXPECT_EQ(results.at("units").at("time"), "days");
    // ordered_json dumps floating values with a decimal point, so 1 is written as 1.0.
    EXPECT_EQ(results.at("times").dump(), "[1.0,100.0]");
    const Json& first = results.at("points").at(0);
    EXPECT_EQ(first.at("settlementAt").dump(), "[0.25,0.5]");
    EXPECT_EQ(first.at("degreeAt").dump(), "[0.5,1.0]");
    EXPECT_EQ(first.at("t50"), 1.0);
    EXPECT_EQ(first.at("t90"), 62.5);
    const Json& second = results.at("points").at(1);
    EXPECT_EQ(second.at("settlementAt").dump(), "[0.5,1.0]");
    EXPECT_TRUE(second.at("t90").is_null());
    EXPECT_FALSE(second.at("sublayers").at(0).contains("porePressure"));

    // Pore pressures kept: each of a point's sublayer rows, from its first sublayer down,
    // holds its pressure at every output time.
    const Json kept = Json::parse(resultsJson(problem, timedResults(true))).at("results").at("points");
    EXPECT_EQ(kept.at(0).at("sublayers").at(0).at("porePressure").dump(), "[0.0,10.0]");
    // The third row of point 0 holds k = 2 at both times: 2 and 12.
    EXPECT_EQ(kept.at(0).at("sublayers").at(2).at("porePressure").dump(), "[2.0,12.0]");
    // Point 2 starts at the third sublayer, so it has a single row.
    ASSERT_EQ(kept.at(1).at("sublayers").size(), 1u);
    EXPECT_EQ(kept.at(1).at("sublayers").at(0).at("sublayer"), 3);
    EXPECT_EQ(kept.at(1).at("sublayers").at(0).at("porePressure").dump(), "[102.0,112.0]");

    // Without a time analysis none of these items is written.
    Results plain(1, 0, 1);
    plain.points = {{1, 0.0f, 0.0f, 1}};
    const Json untimed = Json::parse(resultsJson(problem, plain)).at("results");
    EXPECT_FALSE(untimed.contains("times"));
    EXPECT_FALSE(untimed.at("units").contains("time"));
    EXPECT_FALSE(untimed.at("points").at(0).contains("settlementAt"));
    EXPECT_FALSE(untimed.at("points").at(0).contains("t50"));
}

TEST(ResultsJson, ANumberThatIsNoNumberIsNull) {
    Problem problem;
    problem.points.push_back({1, 0.0f, 0.0f, 1});
    Results results(1, 0, 1);
    results.points = problem.points;
    results.outcome = Outcome::Completed;
    // JSON has no NaN, so the total must be written as null.
    results.totalSettlement(0) = std::numeric_limits<float>::quiet_NaN();
    const Json point = Json::parse(resultsJson(problem, results)).at("results").at("points").at(0);
    EXPECT_TRUE(point.at("total").is_null());
}

// A time analysis with warnings: the document has every item of both (its warnings are added
// after the time items, which once left them written through a stale reference).
TEST(ResultsJson, ATimeAnalysisKeepsEveryWarning) {
    Problem problem = testing::timedProblem(false);
    // A higher loading pushes the final stresses past the curve's last pressure, which should
    // raise stressAboveCurve warnings.
    problem.areas[0].loading = 400.0f;  // final stresses beyond the table's last pressure
    const Results results = analyse(problem);
    ASSERT_TRUE(results.completed() && results.hasTimes());
    ASSERT_FALSE(results.warnings.empty());
    const Json document = Json::parse(resultsJson(problem, results)).at("results");
    // The counts must match, so no warning is lost when warnings are written after the time items.
    ASSERT_EQ(document.at("warnings").size(), results.warnings.size());
    EXPECT_EQ(document.at("warnings")[0].at("kind"), "stressAboveCurve");
    EXPECT_TRUE(document.at("errors").empty());
    EXPECT_EQ(document.at("times").size(), results.times.size());
}

// The time analysis of a problem, written and read back: every series and pressure the
// computed bits, each sublayer row's pressures its own sublayer's.
TEST(ResultsJson, AnAnalysedTimeSeriesReadsBackToTheSameBits) {
    const Problem problem = testing::timedProblem(true);
    const Results results = analyse(problem);
    ASSERT_TRUE(results.completed() && results.hasPorePressures());
    const Json document = Json::parse(resultsJson(problem, results)).at("results");
    ASSERT_EQ(document.at("times").size(), results.times.size());
    for (std::size_t i = 0; i < results.times.size(); ++i) {
        EXPECT_EQ(floatBits(document.at("times")[i]), bits(results.times[i]));
    }
    const Json& points = document.at("points");
    ASSERT_EQ(points.size(), results.pointCount());
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        const Json& point = points[p];
        for (std::size_t i = 0; i < results.times.size(); ++i) {
            EXPECT_EQ(floatBits(point.at("settlementAt")[i]), bits(results.settlementAt(p)[i]));
            EXPECT_EQ(floatBits(point.at("degreeAt")[i]), bits(results.degreeAt(p)[i]));
        }
        for (const char* mark : {"t50", "t90"}) {
            // The second character tells the two marks apart: '5' picks t50, anything else t90.
            const float expected = mark[1] == '5' ? results.time50(p) : results.time90(p);
            // A non-finite mark is expected as null, not as a number.
            if (std::isfinite(expected)) {
                EXPECT_EQ(floatBits(point.at(mark)), bits(expected));
            } else {
                EXPECT_TRUE(point.at(mark).is_null());
            }
        }
        for (const Json& row : point.at("sublayers")) {
            const std::size_t k = row.at("sublayer").get<std::size_t>() - 1;
            // Each row has one pore pressure per output time.
            ASSERT_EQ(row.at("porePressure").size(), results.times.size());
            for (std::size_t i = 0; i < results.times.size(); ++i) {
                EXPECT_EQ(floatBits(row.at("porePressure")[i]), bits(results.porePressure(p, i)[k]));
            }
        }
    }
}

}  // namespace
}  // namespace morvex
