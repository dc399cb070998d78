// Shared pieces of the report tests: a problem with a known title, the expected page start
// for it, and sinks that show the report and the plot file in the order they were written.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "input/ProblemData.h"
#include "textio/RecordSink.h"

namespace morvex::reportfixture {

inline constexpr std::string_view kTitleLine1 = "TANK FARM SETTLEMENT STUDY";
inline constexpr std::string_view kTitleLine2 = "EAST SITE, STAGE 2";

// Both title lines as the reader keeps them: 68 characters each, in 17 words of four.
inline void setTitle(ProblemData& problem, std::string_view line1, std::string_view line2) {
    std::string text(line1);
    text.resize(68, ' ');
    text += line2;
    text.resize(136, ' ');
    for (std::size_t w = 0; w < problem.title.size(); ++w) {
        problem.title[w] = TextWord::fromText(std::string_view(text).substr(4 * w, 4));
    }
}

// A curve title as read with 30A2: two characters per word, padded to four.
inline void setCurveTitle(CompressibilityCurve& curve, std::string_view line) {
    std::string text(line);
    text.resize(60, ' ');
    for (std::size_t w = 0; w < curve.title.size(); ++w) {
        curve.title[w] = TextWord::fromText(std::string_view(text).substr(2 * w, 2));
    }
}

// ProblemData is several megabytes: always on the heap.
inline std::unique_ptr<ProblemData> makeProblem(std::int32_t unitSystem) {
    auto problem = std::make_unique<ProblemData>();
    problem->unitSystem = unitSystem;
    setTitle(*problem, kTitleLine1, kTitleLine2);
    return problem;
}

// Result-table problems: points p = 1..pointCount numbered firstNumber + p - 1 at (p, 0),
// sublayers 0.5 thick, so sublayer k's midpoint (level 2k) lies at 0.5k - 0.25.
inline std::unique_ptr<ProblemData> makeResultProblem(std::int32_t unitSystem, std::int32_t pointCount,
                                                      std::int32_t sublayerCount, std::int32_t firstNumber) {
    auto problem = makeProblem(unitSystem);
    problem->pointCount = pointCount;
    for (std::int32_t p = 1; p <= pointCount; ++p) {
        problem->points[static_cast<std::size_t>(p)] = {firstNumber + p - 1, static_cast<float>(p), 0.0f, 1, 1};
    }
    problem->sublayerCount = sublayerCount;
    problem->levelCount = 2 * sublayerCount + 1;
    for (std::int32_t level = 1; level <= problem->levelCount; ++level) {
        problem->grid.levelDepth[static_cast<std::size_t>(level)] = 0.25f * static_cast<float>(level - 1);
    }
    return problem;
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
