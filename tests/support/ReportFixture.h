// Shared pieces of the report tests: a problem with a known title, the expected page start
// for it, and sinks that show the report and the plot file in the order they were written.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "morvex/soil_profile.hpp"
#include "textio/RecordSink.h"

namespace morvex::reportfixture {

inline constexpr std::string_view kTitleLine1 = "TANK FARM SETTLEMENT STUDY";
inline constexpr std::string_view kTitleLine2 = "EAST SITE, STAGE 2";

inline Problem makeProblem(std::int32_t unitSystem) {
    Problem problem;
    problem.unitSystem = unitSystem;
    problem.title = {std::string(kTitleLine1), std::string(kTitleLine2)};
    return problem;
}

// What the result tables are written from.
struct ResultFixture {
    Problem problem;
    SoilProfile profile;
    Results results;
};

// Result-table problems: points p = 1..pointCount numbered firstNumber + p - 1 at (p, 0),
// sublayers 0.5 thick, so sublayer k's midpoint (level 2k) lies at 0.5k - 0.25. Results all
// zero, to be filled by the test.
inline ResultFixture makeResultProblem(std::int32_t unitSystem, std::int32_t pointCount, std::int32_t sublayerCount,
                                       std::int32_t firstNumber) {
    ResultFixture fixture{makeProblem(unitSystem), {}, {}};
    for (std::int32_t p = 1; p <= pointCount; ++p) {
        fixture.problem.points.push_back({firstNumber + p - 1, static_cast<float>(p), 0.0f, 1});
    }
    fixture.profile.sublayers.resize(static_cast<std::size_t>(sublayerCount));
    for (std::int32_t level = 1; level <= 2 * sublayerCount + 1; ++level) {
        fixture.profile.levelDepth.push_back(0.25f * static_cast<float>(level - 1));
    }
    fixture.results = Results(static_cast<std::size_t>(pointCount), static_cast<std::size_t>(sublayerCount),
                              fixture.profile.levelDepth.size());
    return fixture;
}

// Each record followed by CR LF, as the sinks store them.
inline std::string lines(std::initializer_list<std::string_view> records) {
    std::string text;
    for (const std::string_view record : records) {
        text += record;
        text += "\r\n";
    }
    return text;
}

// The page start of a problem from makeProblem: page eject, "1" on Table 5 and 6 pages,
// the box and the two title lines padded to 68 characters.
inline std::string expectedPageStart(bool table5Or6) {
    std::string title1 = "      " + std::string(kTitleLine1);
    title1.resize(6 + 68, ' ');
    std::string title2 = "        " + std::string(kTitleLine2);
    title2.resize(8 + 68, ' ');
    return lines({"\f"}) + (table5Or6 ? lines({"1"}) : std::string()) +
           lines({"                  ******************************************",
                  "                  *                                        *",
                  "                  *     FOUNDATION SETTLEMENT ANALYSIS     *",
                  "                  *                                        *",
                  "                  ******************************************",
                  "",
                  "",
                  title1,
                  title2,
                  "",
                  ""});
}

// Report and plot records in one text, in the order written; plot records carry "plot> ".
class MergedSinks {
public:
    RecordSink& report() { return report_; }
    RecordSink& plot() { return plot_; }
    const std::string& text() const { return text_; }

private:
    class Tagged final : public RecordSink {
    public:
        Tagged(std::string& text, std::string_view tag) : text_(text), tag_(tag) {}
        void writeRecord(std::string_view record) override {
            text_ += tag_;
            text_ += record;
            text_ += "\r\n";
        }

    private:
        std::string& text_;
        std::string_view tag_;
    };

    std::string text_;
    Tagged report_{text_, ""};
    Tagged plot_{text_, "plot> "};
};

}  // namespace morvex::reportfixture
