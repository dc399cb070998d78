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

// The engineer's slips in a JSON problem (version 1, where an S.I. unit weight is a mass
// density in kg/m3): each warning at the pointer of the item typed, with the check's name.
TEST(JsonProblemFile, TheCheckListsTheLintOfAProblemReadWhole) {
    const ProblemRead read = readProblemJson(R"({"format": "morvex-problem", "version": 1, "unitSystem": "SI",
        "layers": [{"bottomDepth": 1.5, "unitWeight": 18.0, "curve": 1},
                   {"bottomDepth": 3.2, "unitWeight": 1700, "curve": 2}],
        "curves": [{"slope": -0.15},
                   {"table": [{"strain": 0.02, "pressure": 100}, {"strain": 0.04, "pressure": 50}]}],
        "points": [{"x": 0, "y": 0}, {"x": 0, "y": 0, "startLayer": 2}],
        "areas": [{"shape": "rectangle", "x": 0, "y": 0, "xLength": 30, "yLength": 60, "slope": 30, "loading": 25}]})");
    ASSERT_TRUE(read.ok());
    const std::vector<Diagnostic> warnings = lintJsonProblem(read);
    std::string listing = formatJsonCheck("slab.json", read.errors, warnings);
    const char* expected[] = {
        "slab.json: warning: /layers/1/bottomDepth: THE SUBLAYERS OF SOIL LAYER 2 END AT 3 M, 0.2 M ABOVE",
        "slab.json: warning: /layers/0/unitWeight: SOIL LAYER 1: THE UNIT WEIGHT 0.1765 KN/M3 IS NOT A SOIL'S (ABOUT "
        "2.5 TO 28 KN/M3, MOIST, SATURATED OR SUBMERGED): IT LOOKS LIKE A WEIGHT IN KN/M3 READ AS A MASS DENSITY IN "
        "KG/M3, WHICH WOULD BE 18.0 KN/M3; THE OVERBURDEN PRESSURE OF EVERY SUBLAYER BELOW IS BUILT FROM IT: GIVE THE "
        "MASS DENSITY IN KG/M3, OR MAKE THE DOCUMENT VERSION 2, WHOSE UNIT WEIGHTS ARE WEIGHTS [implausible-unit-weight]",
        "slab.json: warning: /curves/0/slope: COMPRESSIBILITY CURVE 1: THE SLOPE -0.15 IS NEGATIVE",
        "slab.json: warning: /curves/1/table/1/pressure: POINT 2 OF COMPRESSIBILITY CURVE 2: THE PRESSURE 50 IS NOT "
        "ABOVE THAT OF POINT 1 (100)",
        "slab.json: warning: /areas/0/slope: LOADED AREA 1 (''): THE SLOPE 30 IS THE TANGENT",
        "slab.json: no data errors, 5 warnings\n",
    };
    std::size_t at = 0;
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        const std::size_t found = listing.find(line, at);
        ASSERT_NE(found, std::string::npos) << listing;
        EXPECT_TRUE(found == 0 || listing[found - 1] == '\n');
        at = found;
    }
    EXPECT_NE(listing.find("[off-sublayer-grid]\n"), std::string::npos);
    EXPECT_NE(listing.find("[implausible-unit-weight]\n"), std::string::npos);

    // A rule of the problem broken: the problem was read whole and is linted beside its error.
    const ProblemRead badCurve = readProblemJson(R"({"unitSystem": 1, "curves": [],
        "layers": [{"bottomDepth": 10.2, "unitWeight": 120, "curve": 1}]})");
    ASSERT_EQ(badCurve.errors.size(), 1u);
    ASSERT_EQ(lintJsonProblem(badCurve).size(), 1u);
    EXPECT_EQ(lintJsonProblem(badCurve)[0].place.pointer, "/layers/0/bottomDepth");
    // A rule of the format broken: the items are unknown, and nothing is linted.
    const ProblemRead unknown = readProblemJson(R"({"unitSystem": 1, "curves": [],
        "layers": [{"bottomDepth": 10.2, "unitWeight": 120, "curve": 1, "colour": "red"}]})");
    EXPECT_TRUE(lintJsonProblem(unknown).empty());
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
