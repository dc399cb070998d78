/*
 * Checks `lintProblem`, the advisory pass over a problem that has already been read. Each case
 * starts from a small legacy-text fixture with no warnings, read with `readLegacyProblemText`, and
 * changes one value. It then expects either silence or exactly one warning of a given kind, at the
 * changed item's pointer. Further tests check the numbers and sentences the warnings carry, how
 * repeated faults fold into one warning, and that every bundled example problem lints silently.
 */
#include "morvex/lint.hpp"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvex/problem_io.hpp"
#include "support/FileBytes.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

// Two layers on the sublayer grid, a slope curve and a table curve, two points and a square
// area: clean in either unit system. Read from an input data file, so the unit weights are
// held as the reader holds them whatever the unit system.
std::string fixtureText(bool si) {
    // The two unit systems differ only in the unit-system line and the two unit weights: 18.0 and
    // 17.5 kN/m3, or 120.0 and 110.0 lb/ft3. All four sit inside the plausible ranges the cases
    // probe, where 27.9 kN/m3 and 30 lb/ft3 pass but 28 kN/m3 and 29.9 lb/ft3 are warned.
    return std::string("LINT FIXTURE\n\n") + (si ? "2\n" : "1\n") +
           "2 2 2 1\n"
           "1 5.0 " + (si ? "18.0" : "120.0") + " 1 1.0\n"
           "2 10.0 " + (si ? "17.5" : "110.0") + " 2 1.0\n"
           "1 1\nSAND\n0.5\n"
           "2 2\nCLAY\n1.0 1.0\n5.0 10.0\n"
           "1 0.0 0.0 1\n2 5.0 0.0 1\n"
           "A1\n1 0.0 0.0 10.0 10.0 0.0 2.0 0.0\n0\n1\n";
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only return from a void
// function. A failed read is recorded, and the possibly empty problem is still returned, so the
// case goes on to report its own mismatches.
Problem fixture(bool si) {
    const ProblemRead read = readLegacyProblemText(fixtureText(si));
    EXPECT_TRUE(read.ok());
    return read.problem;
}

// 100 points in a square of 10 by 10, numbered 1 to 99 and then 1 again.
void hundredPoints(Problem& problem) {
    // For p from 0 to 98, p % 99 + 1 gives the numbers 1 to 99, and p = 99 gives 1 again. The
    // places, (p % 10, p / 10), are all different, so no duplicate-point warning joins the label
    // overflow. Popping the last point leaves 99 points and no warning.
    problem.points.clear();
    for (int p = 0; p < 100; ++p) {
        problem.points.push_back({p % 99 + 1, static_cast<float>(p % 10), static_cast<float>(p / 10), 1});
    }
}

// One row of the table-driven test: `change` edits a fresh fixture in place, and `pointer` is
// compared only when `kind` is set.
struct LintCase {
    const char* name;
    bool si;
    std::function<void(Problem&)> change;
    std::optional<DiagnosticKind> kind;  // the one warning expected (none: silent)
    const char* pointer;
};
using K = DiagnosticKind;
// Each side of a rule's limits, from model/PlausibleValues.h and the legacy tables' widths.
const LintCase kCases[] = {
    {"the clean fixture", false, [](Problem&) {}, std::nullopt, ""},
    {"the clean fixture in S.I. units", true, [](Problem&) {}, std::nullopt, ""},
    {"a last bottom off the grid", false, [](Problem& p) { p.layers[1].bottomDepth = 10.2f; }, K::OffSublayerGrid,
     "/layers/1/bottomDepth"},
    {"a last bottom at 10.5", false, [](Problem& p) { p.layers[1].bottomDepth = 10.5f; }, std::nullopt, ""},
    // A bottom not below the one above gets the check's layer-order warning instead.
    {"a bottom above the one before", false, [](Problem& p) { p.layers[1].bottomDepth = 4.2f; }, std::nullopt, ""},
    {"table pressures descending", false, [](Problem& p) { p.curves[1].table[1].pressure = 0.5f; }, K::PressureOrder,
     "/curves/1/table/1/pressure"},
    {"table pressures equal", false, [](Problem& p) { p.curves[1].table[1].pressure = 1.0f; }, K::PressureOrder,
     "/curves/1/table/1/pressure"},
    {"a table pressure of 0, a data error", false, [](Problem& p) { p.curves[1].table[1].pressure = 0.0f; },
     std::nullopt, ""},
    {"a density in kg/m3 in lb/ft3", false, [](Problem& p) { p.layers[0].unitWeight = 1835.0f; },
     K::ImplausibleUnitWeight, "/layers/0/unitWeight"},
    {"a density in kg/m3 typed in kN/m3", true, [](Problem& p) { p.layers[1].unitWeight = 1835.0f; },
     K::ImplausibleUnitWeight, "/layers/1/unitWeight"},
    {"a unit weight of 28 kN/m3", true, [](Problem& p) { p.layers[1].unitWeight = 28.0f; }, K::ImplausibleUnitWeight,
     "/layers/1/unitWeight"},
    {"a unit weight of 27.9 kN/m3", true, [](Problem& p) { p.layers[1].unitWeight = 27.9f; }, std::nullopt, ""},
    {"a unit weight of 30 lb/ft3", false, [](Problem& p) { p.layers[0].unitWeight = 30.0f; }, std::nullopt, ""},
    {"a unit weight of 29.9 lb/ft3", false, [](Problem& p) { p.layers[0].unitWeight = 29.9f; },
     K::ImplausibleUnitWeight, "/layers/0/unitWeight"},
    {"a unit weight of 0", false, [](Problem& p) { p.layers[1].unitWeight = 0.0f; }, K::ImplausibleUnitWeight,
     "/layers/1/unitWeight"},
    {"strains all below 1 percent", false, [](Problem& p) { p.curves[1].table[0].strain = 0.001f; p.curves[1].table[1].strain = 0.0099f; }, K::SmallStrains,
     "/curves/1/table/1/strain"},
    {"a largest strain of 1 percent", false, [](Problem& p) { p.curves[1].table[0].strain = 0.001f; p.curves[1].table[1].strain = 0.01f; }, std::nullopt,
     ""},
    {"a rectangle's slope of 3", false, [](Problem& p) { p.areas[0].slope = 3.0f; }, std::nullopt, ""},
    {"a rectangle's slope just beyond -3", false,
     [](Problem& p) { p.areas[0].slope = std::nextafter(-3.0f, -4.0f); }, K::RotationSlope, "/areas/0/slope"},
    {"a circle's slope, unused", false,
     [](Problem& p) { p.areas[0].shape = kShapeCircle; p.areas[0].slope = 45.0f; }, std::nullopt, ""},
    {"an F-log P slope typed negative (S.I.)", true, [](Problem& p) { p.curves[0].slope = -0.15f; }, K::SlopeSign,
     "/curves/0/slope"},
    {"an F-P slope of 1 percent per kPa", true, [](Problem& p) { p.curves[0].slope = -0.0099f; }, std::nullopt, ""},
    {"an F-P slope typed positive (S.I.)", true, [](Problem& p) { p.curves[0].slope = 0.0005f; }, K::SlopeSign,
     "/curves/0/slope"},
    {"an F-log P slope of 0", true, [](Problem& p) { p.curves[0].slope = 0.0f; }, std::nullopt, ""},
    // In U.S. units both ranges hold 0.25 to 50 percent: a slope there passes either way.
    {"a U.S. slope of either sign", false, [](Problem& p) { p.curves[0].slope = -0.15f; }, std::nullopt, ""},
    {"point number 99", false, [](Problem& p) { p.points[1].number = 99; }, std::nullopt, ""},
    {"point number 100", false, [](Problem& p) { p.points[1].number = 100; }, K::PointLabelOverflow,
     "/points/1/number"},
    {"point number -9", false, [](Problem& p) { p.points[1].number = -9; }, std::nullopt, ""},
    {"point number -10", false, [](Problem& p) { p.points[1].number = -10; }, K::PointLabelOverflow,
     "/points/1/number"},
    {"99 points", false, [](Problem& p) { hundredPoints(p); p.points.pop_back(); }, std::nullopt, ""},
    {"100 points", false, hundredPoints, K::PointLabelOverflow, "/points/99/number"},
    {"a point repeated at -0.0", false, [](Problem& p) { p.points[1] = {2, -0.0f, 0.0f, 1}; }, K::DuplicatePoint,
     "/points/1/x"},
    {"a point's place with another starting layer", false, [](Problem& p) { p.points[1] = {2, 0.0f, 0.0f, 2}; },
     std::nullopt, ""},
    {"two points at no place", false,
     [](Problem& p) { p.points[0].x = p.points[1].x = std::numeric_limits<float>::quiet_NaN(); }, std::nullopt, ""},
};

// Each row fixes a limit from both sides. The bottom 10.2 is warned while 10.5 is not, a strain of
// 0.0099 is warned while 0.01 is not, and point number 100 is warned while 99 is not. Several rows
// are expected to stay silent because another check owns the input: a bottom above the layer
// before it, a pressure of 0, or a circle's slope.
TEST(ProblemLint, EachRuleFiresBeyondItsLimitsAtItsItemsPointer) {
    for (const LintCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case keeps one case's change from leaking into the next.
        Problem problem = fixture(c.si);
        c.change(problem);
        const std::vector<Diagnostic> warnings = lintProblem(problem);
        std::string messages;
        // All warnings are rendered as sentences up front, so a failed count or emptiness check
        // prints everything `lintProblem` reported.
        for (const Diagnostic& warning : warnings) messages += describe(warning, DiagnosticStyle::Sentence) + "\n";
        if (!c.kind) {
            EXPECT_TRUE(warnings.empty()) << messages;
            continue;
        }
        // ASSERT returns from the whole test body, so a wrong count ends the loop at that case. It
        // also guards the `warnings[0]` reads below.
        ASSERT_EQ(warnings.size(), 1u) << messages;
        EXPECT_EQ(warnings[0].kind, *c.kind);
        EXPECT_EQ(warnings[0].place.pointer, c.pointer);
        EXPECT_EQ(warnings[0].place.line, 0u);
        EXPECT_EQ(severityOf(warnings[0].kind), Severity::Advice);
    }
}

// What the messages are built from: the unit a unit weight likely came from and what it
// would weigh, the depth a layer's sublayers end at, the first of several points.
TEST(ProblemLint, RecordsWhatTheMessagesQuote) {
    // Three faults at once show the order of the warnings for this input: grid, then unit weight,
    // then point label.
    Problem problem = fixture(false);
    // 0.115 lies below the lb/ft3 range. Read as kips per cubic foot, it is 0.115 × 1000 = 115.0
    // lb/ft3, and the message quotes that figure.
    problem.layers[0].unitWeight = 0.115f;         // kips per cubic foot
    problem.layers[1].bottomDepth = 10.2f;
    // Point 100 at index 1 and point 101 appended at index 2 give one warning. It sits at the
    // first of them, "SETTLEMENT POINT 2", so `place.point` counts from 1, and the message adds "1
    // MORE POINT" for the other.
    problem.points[1].number = 100;
    problem.points.push_back({101, 7.0f, 0.0f, 1});
    const std::vector<Diagnostic> warnings = lintProblem(problem);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0].kind, K::OffSublayerGrid);
    // `number` is the depth the layer's sublayers end at (10.0), and `secondNumber` is the bottom
    // as given (10.2).
    EXPECT_EQ(warnings[0].number, 10.0f);
    EXPECT_EQ(warnings[0].secondNumber, 10.2f);
    EXPECT_EQ(warnings[1].kind, K::ImplausibleUnitWeight);
    EXPECT_EQ(describe(warnings[1], DiagnosticStyle::Sentence),
              "SOIL LAYER 1: THE UNIT WEIGHT 0.115 LB/FT3 IS NOT A SOIL'S (ABOUT 30 TO 175 LB/FT3, MOIST, SATURATED OR "
              "SUBMERGED): IT LOOKS LIKE A UNIT WEIGHT IN KIPS PER CUBIC FOOT, WHICH WOULD BE 115.0 LB/FT3; THE "
              "OVERBURDEN PRESSURE OF EVERY SUBLAYER BELOW IS BUILT FROM IT: GIVE THE WEIGHT, 115.0 LB/FT3");
    EXPECT_EQ(warnings[2].kind, K::PointLabelOverflow);
    EXPECT_EQ(warnings[2].place.point, 2);
    EXPECT_EQ(describe(warnings[2], DiagnosticStyle::Sentence),
              "SETTLEMENT POINT 2 IS NUMBERED 100, WHICH TABLES 4, 6 AND 7 PRINT AS ** (THEY HOLD -9 TO 99), AS THEY "
              "DO THE NUMBERS OF 1 MORE POINT: THE RESULTS ARE COMPUTED, BUT THERE THE POINTS' LABELS ARE LOST; NUMBER "
              "THE POINTS FROM -9 TO 99");
}

// One warning per table, at its first pressure out of order, counting the others.
TEST(ProblemLint, APressureOutOfOrderIsWarnedOnceForItsTable) {
    // The pressures 1.0, 0.5, 2.0, 1.5, 1.5 fail at indexes 1 (0.5 < 1.0), 3 (1.5 < 2.0) and 4
    // (1.5 equals 1.5). The warning sits at index 1 and counts the other two as "2 MORE".
    Problem problem = fixture(false);
    problem.curves[1].table = {{0.01f, 1.0f}, {0.02f, 0.5f}, {0.03f, 2.0f}, {0.04f, 1.5f}, {0.05f, 1.5f}};
    const std::vector<Diagnostic> warnings = lintProblem(problem);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].place.pointer, "/curves/1/table/1/pressure");
    EXPECT_EQ(describe(warnings[0], DiagnosticStyle::Sentence),
              "POINT 2 OF COMPRESSIBILITY CURVE 2: THE PRESSURE 0.5 IS NOT ABOVE THAT OF POINT 1 (1), AND 2 MORE "
              "PRESSURES OF THE TABLE ARE NOT ABOVE THE ONES BEFORE THEM: THE STRAIN IS LOOKED UP AT THE FIRST POINT, "
              "IN THE ORDER GIVEN, WHOSE PRESSURE IS NOT BELOW THE STRESS, SO STRAINS ARE TAKEN FROM THE WRONG POINTS; "
              "GIVE THE POINTS FROM THE SMALLEST PRESSURE UP");
}

// Each repeat names the first point at its place, in the order of the points.
TEST(ProblemLint, EveryRepeatNamesTheFirstPointAtItsPlace) {
    // The place (2, 3) recurs at indexes 2 and 4, and both repeats name point 1 through `low`, not
    // the nearer repeat. The place (5, 0) at index 3 has starting layer 2, unlike index 1, so it
    // is not a repeat.
    Problem problem = fixture(false);
    problem.points = {{1, 2.0f, 3.0f, 1}, {2, 5.0f, 0.0f, 1}, {3, 2.0f, 3.0f, 1}, {4, 5.0f, 0.0f, 2}, {5, 2.0f, 3.0f, 1}};
    const std::vector<Diagnostic> warnings = lintProblem(problem);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].place.pointer, "/points/2/x");
    EXPECT_EQ(warnings[1].place.pointer, "/points/4/x");
    EXPECT_EQ(warnings[0].low, 1);
    EXPECT_EQ(warnings[1].low, 1);
}

// Every bundled problem, input data file or JSON problem (a study document is none), is what
// an engineer would type.
TEST(ProblemLint, TheBundledProblemsGiveNoWarning) {
    // Walks only one level of subfolders under the source tree's examples folder. Requiring at
    // least 5 problems keeps a moved or emptied folder from passing with nothing checked.
    std::size_t problems = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(fs::path(MORVEX_SOURCE_DIR) / "examples")) {
        if (!folder.is_directory()) continue;
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            const fs::path& path = file.path();
            // A study document such as "site.study.json" has the stem "site.study", so it is
            // skipped. Any other ".json" file is read as a JSON problem and any ".dat" file as
            // legacy input.
            const bool json = path.extension() == ".json" && !path.stem().string().ends_with(".study");
            if (path.extension() != ".dat" && !json) continue;
            SCOPED_TRACE(path.string());
            ++problems;
            const ProblemRead read = json ? readProblemJsonFile(path) : readLegacyProblem(path);
            ASSERT_TRUE(read.ok());
            for (const Diagnostic& warning : lintProblem(read.problem)) {
                // Each warning fails the test on its own, with its sentence, so one run lists
                // every offending example.
                ADD_FAILURE() << describe(warning, DiagnosticStyle::Sentence);
            }
        }
    }
    EXPECT_GE(problems, 5u);  // three input data files and two JSON problems at least
}

}  // namespace
}  // namespace morvex
