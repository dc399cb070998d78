#include "cli/JsonProblemFile.h"

#include <gtest/gtest.h>

#include "cli/CommandLine.h"
#include "cli/InputList.h"
#include "morvex/morvex.hpp"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

TEST(JsonProblemFile, IsNamedJsonAndNeverChosenByContent) {
    const struct { const char* path; bool json; } cases[] = {
        {"site.json", true},  {"jobs/site.JSON", true}, {"a.b.Json", true}, {"site.dat", false},
        {"site.json.dat", false}, {"json", false},      {".json", false},   {"site.jsonl", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isJsonProblemName(c.path), c.json) << c.path;
    EXPECT_TRUE(looksLikeJson("\xEF\xBB\xBF \r\n\t{\"format\""));
    EXPECT_FALSE(looksLikeJson("WAREHOUSE {B}\n"));
    EXPECT_FALSE(looksLikeJson(""));
}

TEST(JsonProblemFile, FoldersHoldInputDataFilesAloneAndANamedJsonProblemIsAJob) {
    testing::ScratchDirectory scratch;
    scratch.write("jobs/a.dat", "x");
    scratch.write("jobs/b.json", "{}");
    CommandLineError lineError;
    InputListError error;
    const std::vector<InputJob> folder = listInputs(*parseCommandLine({"jobs"}, lineError), error);
    ASSERT_EQ(folder.size(), 1u) << error.message;
    EXPECT_FALSE(folder[0].jsonProblem);
    const std::vector<InputJob> named = listInputs(*parseCommandLine({"jobs/b.json"}, lineError), error);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_TRUE(named[0].jsonProblem);
    EXPECT_EQ(named[0].report, "jobs/b.out");
    // An input data file and a JSON problem of one name would write the same outputs.
    EXPECT_TRUE(listInputs(*parseCommandLine({"jobs/a.dat", "jobs/a.json"}, lineError), error).empty());
    EXPECT_NE(error.message.find("would overwrite"), std::string::npos);
}

// A rule of the format names its item in its words; a rule of the problem is given its pointer.
TEST(JsonProblemFile, EachErrorNamesItsPointerOnce) {
    const ProblemRead unknown = readProblemJson(R"({"format": "morvex-problem", "version": 1, "layerz": []})");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(jsonErrorLine(unknown.errors.front()), "/layerz: unknown item 'layerz'");

    Problem problem;
    problem.layers.push_back({1, 5.0f, 120.0f, 3, 1.0f});  // curve 3 of none
    const ProblemRead reference = readProblemJson(writeProblemJson(problem));
    ASSERT_FALSE(reference.ok());
    EXPECT_EQ(jsonErrorLine(reference.errors.front()), "/layers/0/curve: SOIL LAYER 1: CURVE NUMBER = 3 IS OUTSIDE 1 TO 0");
    EXPECT_EQ(formatJsonCheck("site\x1b.json", reference.errors),
              "site\\x1b.json: error: /layers/0/curve: SOIL LAYER 1: CURVE NUMBER = 3 IS OUTSIDE 1 TO 0\n"
              "site\\x1b.json: 1 data error, no warnings\n");
    EXPECT_EQ(formatJsonCheck("site.json", {}), "site.json: no data errors, no warnings\n");
}

// A water table between grid lines is a warning of the check, named and counted; the details
// (the soil as the engine takes it) stand before the closing line.
TEST(JsonProblemFile, AWaterTableOffTheGridIsAWarning) {
    Diagnostic note;
    note.kind = DiagnosticKind::WaterTableOffGrid;
    note.place.pointer = "/waterTableDepth";
    note.number = 2.2f;
    note.secondNumber = 2.0f;
    EXPECT_EQ(formatJsonCheck("site.json", {}, {note}, "  details\n"),
              "site.json: warning: /waterTableDepth: THE WATER TABLE AT DEPTH 2.2 IS NOT ON THE SUBLAYERS' 0.5 GRID: "
              "THE SOIL BELOW DEPTH 2 TAKES BUOYANT UNIT WEIGHTS [water-table-off-grid]\n"
              "  details\n"
              "site.json: no data errors, 1 warning\n");
}

}  // namespace
}  // namespace morvex
