#include "export/ResultsJson.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/BundledInputs.h"

namespace morvex {
namespace {

using Json = nlohmann::ordered_json;

// The float a JSON number stands for (written as the float's shortest digits).
std::uint32_t floatBits(const Json& number) {
    return std::bit_cast<std::uint32_t>(static_cast<float>(number.get<double>()));
}
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(ResultsJson, EveryBundledRunHoldsItsProblemAndItsResultsToTheBit) {
    const std::vector<testing::BundledRun> runs = testing::bundledRuns();
    ASSERT_GE(runs.size(), 3u);
    for (const testing::BundledRun& run : runs) {
        SCOPED_TRACE(run.name);
        const std::string text = resultsJson(run.problem, run.results);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const Json document = Json::parse(text);
        ASSERT_EQ(document.size(), 2u);

        // The problem reads back as the same problem (the problem format's own test holds
        // its writing to the bit, so equal text is an equal problem).
        const ProblemRead back = readProblemJson(document.at("problem").dump());
        ASSERT_TRUE(back.ok()) << describe(back.errors.front(), DiagnosticStyle::Report);
        EXPECT_EQ(writeProblemJson(back.problem), writeProblemJson(run.problem));

        const Json& results = document.at("results");
        const bool si = run.problem.unitSystem == kUnitSystemSI;
        EXPECT_EQ(results.at("units").at("settlement"), si ? "mm" : "in");
        EXPECT_EQ(results.at("units").at("pressure"), si ? "kPa" : "ksf");
        EXPECT_EQ(results.at("outcome"), "completed");
        EXPECT_EQ(results.at("computed"), true);
        const SoilProfile& profile = run.results.profile;
        ASSERT_EQ(results.at("profile").size(), profile.sublayers.size());
        for (std::size_t k = 0; k < profile.sublayers.size(); ++k) {
            const Json& row = results.at("profile")[k];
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
            ASSERT_EQ(point.at("sublayers").size(), run.results.sublayerCount() - start);
            for (const Json& row : point.at("sublayers")) {
                const std::size_t k = row.at("sublayer").get<std::size_t>() - 1;
                EXPECT_EQ(floatBits(row.at("stressIncrease")), bits(run.results.averageIncrease(p)[k]));
                EXPECT_EQ(floatBits(row.at("finalStrain")), bits(run.results.finalStrain(p)[k]));
                EXPECT_EQ(floatBits(row.at("settlement")), bits(run.results.sublayerSettlement(p)[k]));
            }
        }
        EXPECT_EQ(results.at("warnings").size(), run.results.warnings.size());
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
    EXPECT_EQ(first.dump(),
              R"({"kind":"stressBelowCurve","point":3,"sublayer":7,"curve":2,"stress":12.5,"pressure":20.0,)"
              R"("message":"point 3, sublayer 7: the final stress 12.5 kPa is below the smallest pressure )"
              R"(20 kPa of curve 2; the curve's end strain was used"})");

    // A layer naming a curve the problem lacks: nothing computed, the error as the checks word it.
    problem.layers.push_back({1, 5.0f, 1800.0f, 4, 1.0f});
    problem.points.push_back({1, 0.0f, 0.0f, 1});
    const Results refused = analyse(problem);
    ASSERT_FALSE(refused.completed());
    const Json document = Json::parse(resultsJson(problem, refused)).at("results");
    EXPECT_EQ(document.at("outcome"), "data errors");
    EXPECT_EQ(document.at("computed"), false);
    EXPECT_TRUE(document.at("points").empty());
    ASSERT_EQ(document.at("errors").size(), refused.errors.size());
    const Json& error = document.at("errors").at(0);
    EXPECT_EQ(error.at("kind"), "badReference");
    EXPECT_EQ(error.at("message"), describe(refused.errors.front(), DiagnosticStyle::Report));
    EXPECT_FALSE(error.contains("stress"));
}

TEST(ResultsJson, ANumberThatIsNoNumberIsNull) {
    Problem problem;
    problem.points.push_back({1, 0.0f, 0.0f, 1});
    Results results(1, 0, 1);
    results.points = problem.points;
    results.outcome = Outcome::Completed;
    results.totalSettlement(0) = std::numeric_limits<float>::quiet_NaN();
    const Json point = Json::parse(resultsJson(problem, results)).at("results").at("points").at(0);
    EXPECT_TRUE(point.at("total").is_null());
}

}  // namespace
}  // namespace morvex
