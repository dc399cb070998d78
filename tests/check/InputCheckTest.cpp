/*
 * Tests of checkInputFile, which reads an input data file the way the run does and returns its
 * data errors and warnings, each with a kind, a 1-based line and column, and the text as typed.
 * Most cases start from the clean 19-line fixture in kBase, swap chosen lines through fixture(),
 * run the check, and compare kinds, places, quoted text and the Report-style message from
 * describe. Table-driven cases share the helpers kindsOf and messagesOf for their failure output.
 * Other cases require the golden inputs and bundled examples to stay free of warnings. The last
 * case feeds the fuzz corpus and mutated examples to both the check and runLegacyAnalysis,
 * requiring the same first error status and places that exist in the file.
 */
#include "check/InputCheck.h"

#include <algorithm>
#include <cfenv>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunSequence.h"
#include "support/FileBytes.h"
#include "support/ScratchDirectory.h"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

// Two layers, a slope curve declared with one point (the usual form), a table curve, two
// points and a square area: clean, so each case below shows its own warning alone.
const std::vector<std::string> kBase = {
    "CHECK FIXTURE",           //  1
    "TWO LAYERS",              //  2
    "1",                       //  3
    "2 2 2 1",                 //  4
    "1 5.0 120.0 1 1.0",       //  5
    "2 10.0 110.0 2 1.0",      //  6
    "1 1",                     //  7
    "SAND",                    //  8
    "0.5",                     //  9
    "2 2",                     // 10
    "CLAY",                    // 11
    "1.0 1.0",                 // 12
    "5.0 10.0",                // 13
    "1 0.0 0.0 1",             // 14
    "2 5.0 0.0 1",             // 15
    "A1",                      // 16
    "1 0.0 0.0 10.0 10.0 0.0 2.0 0.0",  // 17
    "0",                       // 18
    "1",                       // 19
};

// The fixture with each line named in `changes` replaced by its text, which may hold several
// lines or none.
std::string fixture(std::initializer_list<std::pair<std::size_t, std::string>> changes = {}) {
    // Builds the file one fixture line at a time, each ended by a newline, so a replacement
    // without a final newline still ends its line.
    std::string file;
    for (std::size_t i = 0; i < kBase.size(); ++i) {
        // Fixture lines count from 1, so a change keyed 0 matches nothing and leaves the fixture
        // clean. If a line is named twice, only the first entry is used.
        const auto change = std::find_if(changes.begin(), changes.end(), [i](const auto& c) { return c.first == i + 1; });
        // A line with no change is copied from kBase unchanged.
        if (change == changes.end()) {
            file += kBase[i] + "\n";
        } else if (!change->second.empty()) {
            // A replacement holding "\n" puts several lines in one slot, and every later line
            // moves down. Expected line numbers in the cases account for this.
            file += change->second + "\n";
        }
    }
    return file;
}

// Keeps only the kinds, in the order the check emitted them, so a whole warning set can be
// compared with one vector equality.
std::vector<DiagnosticKind> kindsOf(const InputCheck& check) {
    std::vector<DiagnosticKind> kinds;
    for (const Diagnostic& warning : check.warnings) kinds.push_back(warning.kind);
    return kinds;
}

// The Report style is the plain message without file name or kind tag, as the expected strings in
// the tables show.
std::string messageOf(const Diagnostic& warning) { return describe(warning, DiagnosticStyle::Report); }

// Every warning's message, one a line (none: an empty text), for a failure to show.
std::string messagesOf(const InputCheck& check) {
    // Built only for failure output, so an unexpected warning shows its full text next to the
    // mismatched kinds.
    std::string messages;
    for (const Diagnostic& warning : check.warnings) messages += messageOf(warning) + "\n";
    return messages;
}

// The kinds the lint of a problem (morvex/lint.hpp) gives, which no bundled example or golden
// input may set off.
bool isProblemLint(DiagnosticKind kind) { return kind >= DiagnosticKind::OffSublayerGrid; }

// Walks each subdirectory of tests/golden and checks every .dat in it.
TEST(InputCheck, TheGoldenInputsGiveNoneOfTheProblemsLintWarnings) {
    std::size_t inputs = 0;
    for (const fs::directory_entry& golden : fs::directory_iterator(fs::path(MORVEX_SOURCE_DIR) / "tests/golden")) {
        // Loose files at the top of tests/golden are skipped; only case directories hold inputs.
        if (!golden.is_directory()) continue;
        for (const fs::directory_entry& file : fs::directory_iterator(golden.path())) {
            // names.dat is the manifest that the legacy run reads, written by
            // testing::manifestText later in this file, not an input data file.
            if (file.path().extension() != ".dat" || file.path().filename() == "names.dat") continue;
            // SCOPED_TRACE attaches the file path to any failure, so a lint warning names the
            // golden case that set it off.
            SCOPED_TRACE(file.path().string());
            ++inputs;
            const InputCheck check = checkInputFile(testing::fileBytes(file.path()));
            for (const Diagnostic& warning : check.warnings) {
                // Other warnings, such as numbering or extra values, are allowed here; only kinds
                // from OffSublayerGrid onward must stay silent.
                EXPECT_FALSE(isProblemLint(warning.kind)) << messageOf(warning);
            }
        }
    }
    // Counting the inputs keeps an empty or moved golden directory from passing without checking
    // anything.
    EXPECT_GE(inputs, 6u);  // every golden case holds its input data file
}

TEST(InputCheck, TheBundledExamplesAndTheFixtureAreClean) {
    // The same three examples feed the legacy comparison in comparisonInputs, so their staying
    // clean is also checked here.
    for (const char* example : {"examples/warehouse-us/warehouse.dat", "examples/tanks-si/tanks.dat",
                                "examples/pier-us/pier.dat"}) {
        SCOPED_TRACE(example);
        const std::string text = testing::fileBytes(fs::path(MORVEX_SOURCE_DIR) / example);
        // An ASSERT here ends the test, rather than checking an empty text, if an example cannot
        // be read.
        ASSERT_FALSE(text.empty());
        const InputCheck check = checkInputFile(text);
        EXPECT_TRUE(check.errors.empty());
        // Examples must give neither errors nor warnings of any kind, which is stricter than the
        // golden-input test above.
        EXPECT_TRUE(check.warnings.empty()) << messagesOf(check);
    }
    // Every table case below relies on this: a clean fixture means the one warning a case expects
    // can only come from its own changed line.
    const InputCheck check = checkInputFile(fixture());
    EXPECT_TRUE(check.errors.empty());
    EXPECT_TRUE(check.warnings.empty());
}

// One row per suspicious single-line edit of the fixture that must set off exactly one warning.
struct LintCase {
    const char* name;
    // A 1-based fixture line number, passed straight to fixture(); 0 would match no line.
    std::size_t replaced;  // fixture line replaced (0: none)
    // The replacement text, which may hold "\n" to spread one record over two lines.
    const char* text;
    DiagnosticKind kind;   // the one warning expected
    std::size_t line, column;
    // The value the warning quotes, exactly as typed. Example: "5 1,2" for everything left after
    // the slope "0,5".
    const char* quoted;
    // When present, compared with the whole Report message, which pins down its wording, numbers
    // and units.
    const char* message;   // nullptr: not compared
};
// Each suspicious line gives exactly one warning, at the value concerned.
const LintCase kLintCases[] = {
    {"bottom above the one before", 6, "2 4.0 110.0 2 1.0", DiagnosticKind::LayerOrder, 6, 3, "4.0",
     "THE BOTTOM DEPTH OF SOIL LAYER 2 (4) IS NOT BELOW THAT OF SOIL LAYER 1 (5): THE LAYER GETS NO SUBLAYER"},
    {"bottom equal to the one before", 6, "2 5.0 110.0 2 1.0", DiagnosticKind::LayerOrder, 6, 3, "5.0", nullptr},
    {"first bottom at the surface", 5, "1 0.0 120.0 1 1.0", DiagnosticKind::LayerOrder, 5, 3, "0.0",
     "THE BOTTOM DEPTH OF SOIL LAYER 1 (0) IS NOT BELOW THE GROUND SURFACE: THE LAYER GETS NO SUBLAYER, AND THE "
     "THICKNESS OF SOIL LAYER 2 IS MEASURED FROM 0"},
    {"layer numbered 3 in place 2", 6, "3 10.0 110.0 2 1.0", DiagnosticKind::LayerNumber, 6, 1, "3",
     "SOIL LAYER 2 IS NUMBERED 3 AFTER 1, OUT OF THE SEQUENCE 1, 2, 3...: THE NUMBER IS ONLY A LABEL; THE READER "
     "TAKES THE LAYERS IN FILE ORDER (IS ONE MISSING OR REPEATED?)"},
    // The second layer, numbered 1 after 0, follows on: one warning where the run breaks.
    {"layers numbered from 0", 5, "0 5.0 120.0 1 1.0", DiagnosticKind::LayerNumber, 5, 1, "0",
     "SOIL LAYER 1 IS NUMBERED 0, OUT OF THE SEQUENCE 1, 2, 3...: THE NUMBER IS ONLY A LABEL; THE READER TAKES THE "
     "LAYERS IN FILE ORDER (IS ONE MISSING OR REPEATED?)"},
    {"curve numbered 3 in place 2", 10, "3 2", DiagnosticKind::CurveNumber, 10, 1, "3",
     "COMPRESSIBILITY CURVE 2 IS NUMBERED 3 AFTER 1, OUT OF THE SEQUENCE 1, 2, 3...: LAYERS NAME CURVES BY THEIR "
     "POSITION IN THE FILE, NOT BY THIS NUMBER"},
    {"point numbered 7 in place 2", 15, "7 5.0 0.0 1", DiagnosticKind::PointNumber, 15, 1, "7",
     "SETTLEMENT POINT 2 IS NUMBERED 7 AFTER 1, OUT OF THE SEQUENCE 1, 2, 3...: THE NUMBER IS ONLY A LABEL IN THE "
     "TABLES; THE READER TAKES THE POINTS IN FILE ORDER"},
    {"fifth value on a point record", 14, "1 0.0 0.0 1 7", DiagnosticKind::ExtraValues, 14, 13, "7",
     "THE REST OF THE LINE AFTER THE STARTING LAYER OF SETTLEMENT POINT 1 IS IGNORED: '7'"},
    {"second table point on one line", 12, "1.0 1.0  , 3.0 5.0 ", DiagnosticKind::ExtraValues, 12, 12, "3.0 5.0", nullptr},
    {"pile type beside the pile count", 18, "0 1", DiagnosticKind::ExtraValues, 18, 3, "1",
     "THE REST OF THE LINE AFTER THE NUMBER OF PILE GROUPS OF THE PILE BLOCK IS IGNORED: '1'; THE PILE TYPE IS READ "
     "FROM THE NEXT LINE"},
    // Not a table of one point: the comma explains the value left over.
    {"decimal comma in a slope", 9, "0,5", DiagnosticKind::ExtraValues, 9, 3, "5",
     "THE REST OF THE LINE AFTER THE SLOPE OF COMPRESSIBILITY CURVE 1 IS IGNORED: '5'; '0,5' LOOKS LIKE A DECIMAL "
     "COMMA"},
    {"decimal commas in a slope and after it", 9, "0,5 1,2", DiagnosticKind::ExtraValues, 9, 3, "5 1,2",
     "THE REST OF THE LINE AFTER THE SLOPE OF COMPRESSIBILITY CURVE 1 IS IGNORED: '5 1,2'; '0,5' LOOKS LIKE A "
     "DECIMAL COMMA; '1,2' LOOKS LIKE A DECIMAL COMMA"},
    {"record split over two lines", 5, "1 5.0\n  120.0 1 1.0", DiagnosticKind::ContinuedRecord, 5, 6, "120.0 1 1.0",
     "SOIL LAYER 1 DOES NOT END ON LINE 5: THE READER TOOK THE UNIT WEIGHT ('120.0') FROM LINE 6, THE CURVE NUMBER "
     "('1') FROM LINE 6, THE THICKNESS FACTOR ('1.0') FROM LINE 6; IF A VALUE IS MISSING ON LINE 5, EVERY LATER "
     "RECORD IS READ FROM THE WRONG LINE"},
    {"decimal comma in a table point", 13, "5.0 10,5", DiagnosticKind::ExtraValues, 13, 8, "5",
     "THE REST OF THE LINE AFTER THE PRESSURE OF POINT 2 OF COMPRESSIBILITY CURVE 2 IS IGNORED: '5'; '10,5' LOOKS "
     "LIKE A DECIMAL COMMA"},
    // The y coordinate forgotten and a decimal comma put in: the record reads without a fault.
    {"decimal comma among blank-separated values", 15, "2 5,5 1", DiagnosticKind::DecimalComma, 15, 3, "5,5",
     "'5,5' LOOKS LIKE A DECIMAL COMMA: IT IS READ AS THE TWO VALUES 5 AND 5 (THE X COORDINATE AND THE Y COORDINATE "
     "OF SETTLEMENT POINT 2); WRITE 5.5 FOR ONE VALUE"},
    {"point far from every load", 15, "2 500.0 0.0 1", DiagnosticKind::NoInfluence, 15, 3, "500.0",
     "SETTLEMENT POINT 2 (X = 500, Y = 0) RECEIVES NO STRESS FROM ANY LOAD AT ANY LEVEL: ITS SETTLEMENT IS 0"},
};

// Every lint row runs through the same checks on kind, place, quoted text and, where given, the
// message.
TEST(InputCheck, EachLintWarningFiresOnItsSuspiciousInput) {
    for (const LintCase& c : kLintCases) {
        SCOPED_TRACE(c.name);
        const InputCheck check = checkInputFile(fixture({{c.replaced, c.text}}));
        // gtest evaluates a streamed message only when the expectation fails, so front() is
        // reached only when at least one error exists.
        EXPECT_TRUE(check.errors.empty()) << describe(check.errors.front(), DiagnosticStyle::Report);
        // An ASSERT inside the loop ends the whole test at the first row whose warning set
        // differs, because front() below needs exactly one warning.
        ASSERT_EQ(kindsOf(check), std::vector<DiagnosticKind>{c.kind}) << messagesOf(check);
        const Diagnostic& warning = check.warnings.front();
        // A warning must never count as an error; only errors stop the run.
        EXPECT_FALSE(warning.isError());
        EXPECT_EQ(warning.place.line, c.line);
        EXPECT_EQ(warning.place.column, c.column);
        EXPECT_EQ(warning.text, c.quoted);
        if (c.message != nullptr) {
            EXPECT_EQ(messageOf(warning), c.message);
        }
    }
}

// The slips of an engineer's own job, each on the clean fixture: the warnings expected in file
// order, and where the one named first stands, as typed. The S.I. rows change the unit system
// and give both layers S.I. unit weights.
struct SlipCase {
    // Names the case in SCOPED_TRACE output.
    const char* name;
    // Several line changes per case, as (1-based fixture line, replacement) pairs. The replacement
    // may hold several lines.
    std::vector<std::pair<std::size_t, std::string>> changes;
    // Compared whole and in order, so a slip that also sets off an unexpected second warning
    // fails.
    std::vector<DiagnosticKind> kinds;  // every warning, in file order
    // Must appear in kinds; only this warning's place, quote and message are checked.
    DiagnosticKind kind;                // the one placed below
    std::size_t line, column;
    const char* quoted;
    const char* message;                // nullptr: not compared
};
const std::pair<std::size_t, std::string> kSi = {3, "2"};
// Layer weights of 18.0 and 17.5 are plausible in kN/m3. Without them the U.S. weights 120.0 and
// 110.0 would set off ImplausibleUnitWeight in every S.I. case.
const std::pair<std::size_t, std::string> kSiLayer1 = {5, "1 5.0 18.0 1 1.0"};
const std::pair<std::size_t, std::string> kSiLayer2 = {6, "2 10.0 17.5 2 1.0"};
using K = DiagnosticKind;
const SlipCase kSlipCases[] = {
    {"the last layer's bottom off the grid", {{6, "2 10.2 110.0 2 1.0"}}, {K::OffSublayerGrid}, K::OffSublayerGrid, 6, 3,
     "10.2",
     "THE SUBLAYERS OF SOIL LAYER 2 END AT 10 FT, 0.2 FT ABOVE ITS BOTTOM AT '10.2' FT (THE SOIL IS CUT INTO 0.5 FT "
     "SUBLAYERS ON ONE GRID FROM THE GROUND SURFACE; A LAYER GETS THE WHOLE 0.5 FT STEPS OF ITS THICKNESS); THE SOIL "
     "COLUMN ENDS THERE: GIVE LAYER BOTTOMS AT MULTIPLES OF 0.5 FT"},
    {"a layer thinner than a sublayer", {{5, "1 0.3 120.0 1 1.0"}, {6, "2 10.3 110.0 2 1.0"}},
     {K::OffSublayerGrid}, K::OffSublayerGrid, 5, 3, "0.3",
     "SOIL LAYER 1 IS THINNER THAN 0.5 FT AND GETS NO SUBLAYER: THE SUBLAYERS ABOVE ITS BOTTOM AT '0.3' FT END AT 0 "
     "FT, 0.3 FT ABOVE IT (THE SOIL IS CUT INTO 0.5 FT SUBLAYERS ON ONE GRID FROM THE GROUND SURFACE; A LAYER GETS "
     "THE WHOLE 0.5 FT STEPS OF ITS THICKNESS); THE LAYERS BELOW START 0.3 FT HIGHER: GIVE LAYER BOTTOMS AT "
     "MULTIPLES OF 0.5 FT"},
    {"a table typed from the largest pressure down", {{10, "2 3"}, {12, "5.0 10.0"}, {13, "3.0 5.0\n1.0 1.0"}},
     {K::PressureOrder}, K::PressureOrder, 13, 5, "5.0",
     "POINT 2 OF COMPRESSIBILITY CURVE 2: THE PRESSURE '5.0' IS NOT ABOVE THAT OF POINT 1 (10), AND NO PRESSURE OF THE "
     "TABLE RISES FROM ONE POINT TO THE NEXT: THE STRAIN IS LOOKED UP AT THE FIRST POINT, IN THE ORDER GIVEN, WHOSE "
     "PRESSURE IS NOT BELOW THE STRESS, SO STRAINS ARE TAKEN FROM THE WRONG POINTS; GIVE THE POINTS FROM THE SMALLEST "
     "PRESSURE UP"},
    {"a pressure repeated", {{13, "5.0 1.0"}}, {K::PressureOrder}, K::PressureOrder, 13, 5, "1.0", nullptr},
    {"a density in kg/m3 typed in lb/ft3", {{5, "1 5.0 1835 1 1.0"}}, {K::ImplausibleUnitWeight},
     K::ImplausibleUnitWeight, 5, 7, "1835",
     "SOIL LAYER 1: THE UNIT WEIGHT '1835' LB/FT3 IS NOT A SOIL'S (ABOUT 30 TO 175 LB/FT3, MOIST, SATURATED OR "
     "SUBMERGED): IT LOOKS LIKE A MASS DENSITY IN KG/M3, WHICH WOULD BE 114.6 LB/FT3; THE OVERBURDEN PRESSURE OF "
     "EVERY SUBLAYER BELOW IS BUILT FROM IT: GIVE THE WEIGHT, 114.6 LB/FT3"},
    {"kN/m3 typed in lb/ft3", {{5, "1 5.0 18.5 1 1.0"}}, {K::ImplausibleUnitWeight}, K::ImplausibleUnitWeight, 5, 7,
     "18.5", nullptr},
    {"kips per cubic foot typed in lb/ft3", {{6, "2 10.0 0.11 2 1.0"}}, {K::ImplausibleUnitWeight},
     K::ImplausibleUnitWeight, 6, 8, "0.11", nullptr},
    {"a density in kg/m3 typed in kN/m3", {kSi, {5, "1 5.0 1835 1 1.0"}, kSiLayer2}, {K::ImplausibleUnitWeight},
     K::ImplausibleUnitWeight, 5, 7, "1835",
     "SOIL LAYER 1: THE UNIT WEIGHT '1835' KN/M3 IS NOT A SOIL'S (ABOUT 2.5 TO 28 KN/M3, MOIST, SATURATED OR "
     "SUBMERGED): IT LOOKS LIKE A MASS DENSITY IN KG/M3, WHICH WOULD BE 18.0 KN/M3; THE OVERBURDEN PRESSURE OF EVERY "
     "SUBLAYER BELOW IS BUILT FROM IT: GIVE THE WEIGHT, 18.0 KN/M3"},
    {"lb/ft3 typed in kN/m3", {kSi, kSiLayer1, {6, "2 10.0 110.0 2 1.0"}}, {K::ImplausibleUnitWeight},
     K::ImplausibleUnitWeight, 6, 8, "110.0", nullptr},
    {"strains typed as fractions", {{12, "0.002 1.0"}, {13, "0.05 10.0"}}, {K::SmallStrains}, K::SmallStrains, 13, 1,
     "0.05",
     "COMPRESSIBILITY CURVE 2: EVERY STRAIN OF THE TABLE IS BELOW 1 PERCENT, THE LARGEST '0.05' (POINT 2): STRAINS ARE "
     "READ IN PERCENT, SO THIS IS 0.05 PERCENT; WERE FRACTIONS TYPED? A STRAIN OF 5 PERCENT IS TYPED 5, NOT 0.05"},
    {"a rectangle's angle typed in degrees", {{17, "1 0.0 0.0 10.0 10.0 30.0 2.0 0.0"}}, {K::RotationSlope},
     K::RotationSlope, 17, 21, "30.0",
     "LOADED AREA 1 ('A1'): THE SLOPE '30.0' IS THE TANGENT OF THE RECTANGLE'S ANGLE AND TURNS IT BY 88.1 DEGREES: "
     "WAS AN ANGLE IN DEGREES TYPED? 30 DEGREES IS A SLOPE OF 0.577 AND 45 DEGREES ONE OF 1; A RECTANGLE TURNED BY 90 "
     "DEGREES IS GIVEN BY EXCHANGING XLEN AND YLEN"},
    {"a negative angle in degrees", {{17, "1 0.0 0.0 10.0 10.0 -3.5 2.0 0.0"}}, {K::RotationSlope}, K::RotationSlope,
     17, 21, "-3.5", nullptr},
    {"an F-log P slope typed negative", {kSi, kSiLayer1, kSiLayer2, {9, "-15"}}, {K::SlopeSign}, K::SlopeSign, 9, 1,
     "-15",
     "COMPRESSIBILITY CURVE 1: THE SLOPE '-15' IS NEGATIVE AND SELECTS AN F-P CURVE OF 15 PERCENT PER KPA, BEYOND A "
     "SOIL'S COMPRESSIBILITY (ABOUT 0.005 TO 1 PERCENT PER KPA) BUT TYPICAL OF AN F-LOG P CURVE (ABOUT 0.2 TO 60 "
     "PERCENT PER TENFOLD PRESSURE): WAS THE SIGN TYPED THE OTHER WAY? A POSITIVE SLOPE SELECTS THE F-LOG P CURVE"},
    {"an F-P slope typed positive", {kSi, kSiLayer1, kSiLayer2, {9, "0.05"}}, {K::SlopeSign}, K::SlopeSign, 9, 1,
     "0.05",
     "COMPRESSIBILITY CURVE 1: THE SLOPE '0.05' IS POSITIVE AND SELECTS AN F-LOG P CURVE OF 0.05 PERCENT PER TENFOLD "
     "PRESSURE, BELOW A SOIL'S (ABOUT 0.2 TO 60 PERCENT PER TENFOLD PRESSURE) BUT TYPICAL OF AN F-P CURVE (ABOUT "
     "0.005 TO 1 PERCENT PER KPA): WAS THE SIGN TYPED THE OTHER WAY? A NEGATIVE SLOPE SELECTS THE F-P CURVE"},
    // Numbered out of the sequence as well.
    {"a point number the tables print as **", {{15, "100 5.0 0.0 1"}}, {K::PointNumber, K::PointLabelOverflow},
     K::PointLabelOverflow, 15, 1, "100",
     "SETTLEMENT POINT 2 IS NUMBERED 100, WHICH TABLES 4, 6 AND 7 PRINT AS ** (THEY HOLD -9 TO 99): THE RESULTS ARE "
     "COMPUTED, BUT THERE THE POINTS' LABELS ARE LOST; NUMBER THE POINTS FROM -9 TO 99"},
    {"a point repeated", {{15, "2 0.0 0.0 1"}}, {K::DuplicatePoint}, K::DuplicatePoint, 15, 3, "0.0",
     "SETTLEMENT POINT 2 (X = 0, Y = 0, STARTING LAYER 1) REPEATS SETTLEMENT POINT 1: ITS RESULTS ARE THE SAME; WAS A "
     "COORDINATE TYPED WRONG?"},
    {"a point repeated as -0.0", {{15, "2 -0.0 0 1"}}, {K::DuplicatePoint}, K::DuplicatePoint, 15, 3, "-0.0", nullptr},
};

// Takes the stored vectors of SlipCase; braced lists of changes elsewhere bind to the
// initializer_list overload above. Here an empty replacement keeps its line as a blank one rather
// than dropping it.
std::string fixture(const std::vector<std::pair<std::size_t, std::string>>& changes) {
    std::string file;
    for (std::size_t i = 0; i < kBase.size(); ++i) {
        const auto change = std::find_if(changes.begin(), changes.end(), [i](const auto& c) { return c.first == i + 1; });
        file += (change == changes.end() ? kBase[i] : change->second) + "\n";
    }
    return file;
}

// Unlike the lint rows, a slip may set off several warnings, as in the point number 100, which is
// also out of sequence.
TEST(InputCheck, EachSlipGivesItsWarningAtTheValueTyped) {
    for (const SlipCase& c : kSlipCases) {
        SCOPED_TRACE(c.name);
        const InputCheck check = checkInputFile(fixture(c.changes));
        EXPECT_TRUE(check.errors.empty()) << describe(check.errors.front(), DiagnosticStyle::Report);
        ASSERT_EQ(kindsOf(check), c.kinds) << messagesOf(check);
        // The ASSERT above has matched c.kinds, and each row lists its kind there, so this search
        // finds a warning.
        const auto warning = std::find_if(check.warnings.begin(), check.warnings.end(),
                                          [&c](const Diagnostic& w) { return w.kind == c.kind; });
        EXPECT_EQ(warning->place.line, c.line);
        EXPECT_EQ(warning->place.column, c.column);
        EXPECT_EQ(warning->text, c.quoted);
        // A finding on a text input file is placed by line and column only, never by pointer.
        EXPECT_TRUE(warning->place.pointer.empty());
        if (c.message != nullptr) {
            EXPECT_EQ(messageOf(*warning), c.message);
        }
    }
}

// Layers 1.2 and 1.8 thick: layer 1 gets 2 sublayers (to 1.0 m), layer 2 gets 3 (to 2.5 m); the
// soil from 2.5 to 3.0 m is lost and the layer below would start 0.5 m higher.
TEST(InputCheck, ABottomOffTheGridCutsEveryLayerBelowIt) {
    const InputCheck check = checkInputFile(fixture({kSi, {4, "3 2 2 1"}, {5, "1 1.2 18.0 1 1.0\n2 3.0 17.5 2 1.0"},
                                                     {6, "3 10.0 17.5 2 1.0"}}));
    EXPECT_TRUE(check.errors.empty());
    ASSERT_EQ(kindsOf(check), (std::vector<DiagnosticKind>{K::OffSublayerGrid, K::OffSublayerGrid})) << messagesOf(check);
    EXPECT_EQ(check.warnings[0].place.line, 5u);
    EXPECT_EQ(check.warnings[1].place.line, 6u);
    // The quote is the bottom "3.0" as typed, while the message gives where its sublayers actually
    // end, at 2.5 m.
    EXPECT_EQ(check.warnings[1].text, "3.0");
    EXPECT_EQ(messageOf(check.warnings[1]),
              "THE SUBLAYERS OF SOIL LAYER 2 END AT 2.5 M, 0.5 M ABOVE ITS BOTTOM AT '3.0' M (THE SOIL IS CUT INTO 0.5 M "
              "SUBLAYERS ON ONE GRID FROM THE GROUND SURFACE; A LAYER GETS THE WHOLE 0.5 M STEPS OF ITS THICKNESS); THE "
              "LAYERS BELOW START 0.5 M HIGHER: GIVE LAYER BOTTOMS AT MULTIPLES OF 0.5 M");
}

// 102 points numbered 1 to 102: the tables print numbers 100 to 102 as **, and the plot file,
// which marks points by position, does the same to the last three. One warning says both.
TEST(InputCheck, PointsBeyondTheTablesWidthsGiveOneWarning) {
    std::string points;
    for (int p = 1; p <= 102; ++p) {
        // Point p gets x = p % 10 and y = p / 10. Example: 23 is "23 3.0 2.0 1" and 100 is "100
        // 0.0 10.0 1". No two points coincide, so DuplicatePoint stays silent.
        points += std::to_string(p) + " " + std::to_string(p % 10) + ".0 " + std::to_string(p / 10) + ".0 1\n";
    }
    // fixture() adds the final newline itself, so dropping it here avoids a blank line after point
    // 102.
    points.pop_back();
    const InputCheck check = checkInputFile(fixture({{4, "2 2 102 1"}, {14, points}, {15, ""}}));
    EXPECT_TRUE(check.errors.empty());
    ASSERT_EQ(kindsOf(check), std::vector<DiagnosticKind>{K::PointLabelOverflow}) << messagesOf(check);
    EXPECT_EQ(check.warnings[0].place.line, 14u + 99u);
    EXPECT_EQ(check.warnings[0].place.column, 1u);
    EXPECT_EQ(check.warnings[0].text, "100");
    // The one warning covers points 101 and 102 as well ("2 MORE POINTS"), so the warning set
    // stays a single PointLabelOverflow.
    EXPECT_EQ(messageOf(check.warnings[0]),
              "SETTLEMENT POINT 100 IS NUMBERED 100, WHICH TABLES 4, 6 AND 7 PRINT AS ** (THEY HOLD -9 TO 99), AS THEY "
              "DO THE NUMBERS OF 2 MORE POINTS; THE PLOT FILE MARKS POINTS BY POSITION AND MARKS POINTS 100 TO 102 AS "
              "**: THE RESULTS ARE COMPUTED, BUT THERE THE POINTS' LABELS ARE LOST; NUMBER THE POINTS FROM -9 TO 99; "
              "A PROBLEM WHOSE PLOT FILE IS READ TAKES AT MOST 99 POINTS");
}

TEST(InputCheck, LegalFormsOfTheSameRecordsStaySilent) {
    // Each row is a legal variant of one fixture line that must give neither an error nor a
    // warning, as the counterpart of the lint and slip tables.
    const struct { const char* name; std::size_t replaced; const char* text; } cases[] = {
        {"a comment after a slash", 14, "1 0.0 0.0 1 / CENTRE OF A1, 2,5 M DEEP"},
        {"commas throughout", 5, "1,5.0,120.0,1,1.0,"},
        {"commas and blanks", 4, "2, 2, 2, 1"},
        {"blank lines between records", 14, "\n\n1 0.0 0.0 1"},
        {"repeat counts", 12, "2*1.0"},
        {"a slope curve declared with no point", 7, "1 0"},
        {"trailing blanks and tabs", 6, "2\t10.0 110.0 2 1.0 \t "},
        {"bottoms on the sublayer grid", 6, "2 10.5 110.0 2 1.0"},
        {"a point at another's place with another starting layer", 15, "2 0.0 0.0 2"},
        {"a rectangle's slope of 3", 17, "1 0.0 0.0 10.0 10.0 3.0 2.0 0.0"},
        {"a circle, whose slope is not used", 17, "2 0.0 0.0 10.0 0.0 45.0 2.0 0.0"},
        {"an F-log P slope of 0", 9, "0.0"},
        {"an F-P slope", 9, "-0.35"},
        {"a largest strain of 1 percent", 13, "1.0 10.0"},
    };
    // Unlike the lint loop, a failure here shows every warning through messagesOf and moves on to
    // the next row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InputCheck check = checkInputFile(fixture({{c.replaced, c.text}}));
        EXPECT_TRUE(check.errors.empty());
        EXPECT_TRUE(check.warnings.empty()) << messagesOf(check);
    }
    // Without loads no point has an influence to lack.
    const InputCheck check = checkInputFile(fixture({{4, "2 2 2 0"}, {16, ""}, {17, ""}}));
    EXPECT_TRUE(check.errors.empty());
    EXPECT_TRUE(check.warnings.empty());
}

TEST(InputCheck, OnePointCurveWithAStrainAndAPressureIsReadAsASlope) {
    const InputCheck check = checkInputFile(fixture({{9, "0.5 1.0"}}));
    EXPECT_TRUE(check.errors.empty());
    ASSERT_EQ(kindsOf(check), (std::vector<DiagnosticKind>{DiagnosticKind::OnePointCurve, DiagnosticKind::ExtraValues}));
    const Diagnostic& warning = check.warnings[0];
    EXPECT_EQ(warning.place.line, 7u);
    EXPECT_EQ(warning.place.column, 3u);
    // The quote is the declared point count "1" at column 3 of "1 1", the value that makes the
    // curve a slope curve.
    EXPECT_EQ(warning.text, "1");
    EXPECT_EQ(messageOf(warning),
              "COMPRESSIBILITY CURVE 1 DECLARES ONE POINT: IT IS READ AS A SLOPE CURVE WHOSE SLOPE IS THE FIRST VALUE "
              "OF LINE 9 ('0.5'); A TABLE NEEDS AT LEAST TWO POINTS");
    EXPECT_EQ(check.warnings[1].place.line, 9u);
    // The pressure "1.0" is the value left over after the slope "0.5".
    EXPECT_EQ(check.warnings[1].text, "1.0");
}

TEST(InputCheck, DecimalCommaShiftsTheRecordIntoADataErrorQuotedWhereItStands) {
    // "2 14,5 115.0 2 1.0": the comma splits 14,5 into the bottom 14 and a unit weight of 5, so
    // 115.0 is read as the curve number.
    const InputCheck check = checkInputFile(fixture({{6, "2 14,5 115.0 2 1.0"}}));
    ASSERT_EQ(check.errors.size(), 1u);
    const Diagnostic& error = check.errors[0];
    EXPECT_EQ(error.kind, DiagnosticKind::BadValue);
    EXPECT_EQ(error.place.line, 6u);
    // The error is placed at "115.0", column 8, where the shift makes the read fail, not at the
    // comma that caused it.
    EXPECT_EQ(error.place.column, 8u);
    EXPECT_EQ(error.text, "115.0");
    EXPECT_EQ(describe(error, DiagnosticStyle::Report), "LINE 6 OF THE INPUT DATA FILE: THE CURVE NUMBER OF SOIL LAYER 2 IS NOT A VALID INTEGER");
    // The decimal-comma warning comes with the error, so the listing explains the data error.
    ASSERT_EQ(kindsOf(check), std::vector<DiagnosticKind>{DiagnosticKind::DecimalComma});
    const Diagnostic& warning = check.warnings[0];
    EXPECT_EQ(warning.place.line, 6u);
    EXPECT_EQ(warning.place.column, 3u);
    EXPECT_EQ(warning.text, "14,5");
    EXPECT_EQ(messageOf(warning),
              "'14,5' LOOKS LIKE A DECIMAL COMMA: IT IS READ AS THE TWO VALUES 14 AND 5 (THE BOTTOM DEPTH AND THE UNIT "
              "WEIGHT OF SOIL LAYER 2); WRITE 14.5 FOR ONE VALUE");
}

// The thickness factor of layer 1 is missing: the reader takes it from line 6, ignores the rest
// of that line, reads layer 2 from the curve header and stops at the curve's title.
TEST(InputCheck, MissingValueIsShownWhereTheRecordEndedEarly) {
    const InputCheck check = checkInputFile(fixture({{5, "1 5.0 120.0 1"}}));
    ASSERT_EQ(check.errors.size(), 1u);
    EXPECT_EQ(describe(check.errors[0], DiagnosticStyle::Report),
              "LINE 8 OF THE INPUT DATA FILE: THE UNIT WEIGHT OF SOIL LAYER 2 IS NOT A VALID NUMBER");
    EXPECT_EQ(check.errors[0].text, "SAND");
    const struct { DiagnosticKind kind; std::size_t line, column; const char* quoted; } expected[] = {
        {DiagnosticKind::ContinuedRecord, 5, 14, "2"},
        {DiagnosticKind::ExtraValues,     6, 3,  "10.0 110.0 2 1.0"},
        {DiagnosticKind::ContinuedRecord, 7, 4,  "SAND"},
    };
    ASSERT_EQ(check.warnings.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(check.warnings[i].kind, expected[i].kind);
        EXPECT_EQ(check.warnings[i].place.line, expected[i].line);
        EXPECT_EQ(check.warnings[i].place.column, expected[i].column);
        EXPECT_EQ(check.warnings[i].text, expected[i].quoted);
    }
    // Only the one borrowed value is listed, here the thickness factor, unlike the three listed
    // when a record is split on purpose.
    EXPECT_EQ(messageOf(check.warnings[0]),
              "SOIL LAYER 1 DOES NOT END ON LINE 5: THE READER TOOK THE THICKNESS FACTOR ('2') FROM LINE 6; IF A VALUE "
              "IS MISSING ON LINE 5, EVERY LATER RECORD IS READ FROM THE WRONG LINE");
}

// The checks after reading name no line; the check places each at its value, in the run's order.
TEST(InputCheck, ErrorsOfTheChecksArePlacedAtTheirValuesInTheRunsOrder) {
    // The checks after reading (references, strains, depth, pressures) place their errors through
    // the values they judge, so several can fire in one file.
    std::string text = fixture();
    // Replaces the first occurrence only, so each pattern must first appear on the intended
    // fixture line.
    const auto replace = [&text](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    replace("2 10.0 110.0 2 1.0", "2 400.0 110.0 3 1.0");  // no curve 3, and too deep
    replace("5.0 10.0", "5.0 -1.0");                       // a pressure below 0
    replace("1.0 1.0", "100 1.0");                          // a strain of 100 percent
    replace("2 5.0 0.0 1", "2,5.0,0.0,,");                  // a null starting layer: 0
    const InputCheck check = checkInputFile(text);
    const struct {
        DiagnosticKind kind;
        std::size_t line, column;
        const char* quoted;
        const char* field;
        const char* message;
    } expected[] = {
        {DiagnosticKind::BadReference, 6, 15, "3", "THE CURVE NUMBER OF SOIL LAYER 2",
         "SOIL LAYER 2: CURVE NUMBER = 3 IS OUTSIDE 1 TO 2"},
        {DiagnosticKind::BadReference, 15, 0, "", "THE STARTING LAYER OF SETTLEMENT POINT 2",
         "SETTLEMENT POINT 2: STARTING LAYER = 0 IS OUTSIDE 1 TO 2"},
        {DiagnosticKind::StrainTooLarge, 12, 1, "100", "THE STRAIN OF POINT 1 OF COMPRESSIBILITY CURVE 2",
         "COMPRESSIBILITY CURVE 2, POINT 1: A STRAIN OF 100 PERCENT OR MORE"},
        {DiagnosticKind::ProfileTooDeep, 6, 3, "400.0", "THE BOTTOM DEPTH OF SOIL LAYER 2",
         "THE SOIL LAYERS NEED MORE THAN 775 SUBLAYERS (A PROFILE DEEPER THAN 387.5 LENGTH UNITS)"},
        {DiagnosticKind::CurvePressure, 13, 5, "-1.0", "THE PRESSURE OF POINT 2 OF COMPRESSIBILITY CURVE 2",
         "COMPRESSIBILITY CURVE 2, POINT 2: A PRESSURE OF 0.0 OR LESS"},
    };
    ASSERT_EQ(check.errors.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Diagnostic& error = check.errors[i];
        EXPECT_EQ(error.kind, expected[i].kind);
        EXPECT_EQ(error.place.line, expected[i].line);
        EXPECT_EQ(error.place.column, expected[i].column);
        EXPECT_EQ(error.text, expected[i].quoted);
        EXPECT_EQ(error.place.itemText(), expected[i].field);
        EXPECT_EQ(describe(error, DiagnosticStyle::Report), expected[i].message);
    }
    EXPECT_TRUE(check.warnings.empty());  // no analysis, so no influence to judge
}

// 100 percent is 100 * 0.01f: 1.0 rounded to nearest, just below it rounded down.
TEST(InputCheck, ReadsAsTheRunDoesWhateverTheCallersRoundingMode) {
    // A first strain of "100" percent on curve 2 must reach 1.0 exactly, and so give
    // StrainTooLarge, even under downward rounding.
    const std::string text = fixture({{12, "100 1.0"}});
    // The caller's mode is saved and restored after the call, so this test leaves the
    // floating-point environment unchanged for later tests.
    const int callerRounding = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    const InputCheck check = checkInputFile(text);
    const int roundingAfter = std::fegetround();
    std::fesetround(callerRounding);
    // The check must leave the caller's mode as it found it, here FE_DOWNWARD, rather than
    // resetting it.
    EXPECT_EQ(roundingAfter, FE_DOWNWARD);
    ASSERT_EQ(check.errors.size(), 1u);
    EXPECT_EQ(check.errors[0].kind, DiagnosticKind::StrainTooLarge);
}

// The legacy run's status for the first error of a check.
RunStatus statusOf(const InputCheck& check) {
    // An empty error list maps to RunStatus::Done; otherwise the first error's kind decides the
    // status, as the run stops at its first data error.
    return check.errors.empty() ? RunStatus::Done : runStatusOf(check.errors.front().kind);
}

// Inputs for the comparison with the legacy run: the fuzz corpus of the input reader and the
// bundled examples, each also with one line dropped, doubled, or a token cut out or given a
// decimal comma (a fixed seed).
std::vector<std::string> comparisonInputs() {
    // Builds the shared input list for the legacy comparison; every entry is a whole file text.
    std::vector<std::string> inputs;
    for (const auto& entry : fs::directory_iterator(fs::path(MORVEX_SOURCE_DIR) / "fuzz" / "corpus" / "InputReader")) {
        inputs.push_back(testing::fileBytes(entry.path()));
    }
    // directory_iterator gives no set order, so sorting keeps the inputs, and any failure trace,
    // the same from run to run.
    std::sort(inputs.begin(), inputs.end());
    // A fixed seed makes the mutated variants the same on every run, so a failure can be
    // reproduced.
    std::mt19937 random(20250611u);
    for (const char* example : {"examples/warehouse-us/warehouse.dat", "examples/tanks-si/tanks.dat",
                                "examples/pier-us/pier.dat"}) {
        const std::string text = testing::fileBytes(fs::path(MORVEX_SOURCE_DIR) / example);
        std::vector<std::string> lines;
        std::istringstream in(text);
        // Splits on "\n" only; each line is written back with "\n", so a final line without a
        // newline gains one.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // 40 variants per example, ten of each mutation kind, since the kind cycles with variant %
        // 4.
        for (int variant = 0; variant < 40; ++variant) {
            std::vector<std::string> changed = lines;
            // The index runs from 2 to size - 1, so the first two lines are never changed.
            std::string& line = changed[2 + random() % (changed.size() - 2)];
            switch (variant % 4) {
                case 0: line.clear(); break;                 // a blank line in its place
                // The copy stays inside one vector element, so the joined file has the line twice,
                // and the file has one more line than the vector.
                case 1: line += "\n" + line; break;          // doubled
                case 2:                                      // a token cut out
                    // Searches for a blank from a random start and erases it with the token after
                    // it. Example: "1 5.0 120.0" with the blank at index 1 becomes "1 120.0". With
                    // no later blank, the erase runs to the end of the line.
                    if (const std::size_t blank = line.find(' ', random() % (line.size() + 1));
                        blank != std::string::npos) {
                        line.erase(blank, line.find(' ', blank + 1) - blank);
                    }
                    break;
                case 3:                                      // a decimal point made a comma
                    // Only the first '.' of the line becomes ','.
                    if (const std::size_t point = line.find('.'); point != std::string::npos) line[point] = ',';
                    break;
            }
            std::string file;
            for (const std::string& each : changed) file += each + "\n";
            inputs.push_back(file);
        }
    }
    return inputs;
}

// Whatever the file holds, the check reports the legacy run's first data error (with its
// message where the run writes one), and every finding points at a place the file has.
TEST(InputCheck, ReportsWhatTheLegacyRunReportsAndPointsIntoTheFile) {
    // The scratch directory holds the files the legacy run reads and writes, with names.dat naming
    // in.dat as its input.
    testing::ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"));
    std::size_t withErrors = 0;
    std::size_t withWarnings = 0;
    for (const std::string& input : comparisonInputs()) {
        SCOPED_TRACE(input);
        // Each input overwrites in.dat, so every run reads the current variant.
        dir.write("in.dat", input);
        LegacyState state;
        StringSink console;
        // The state and console are fresh for each input, so nothing carries over from one run to
        // the next.
        const LegacyRunOutcome run = runLegacyAnalysis(state, console, ManifestSource::NamesFile);
        const InputCheck check = checkInputFile(input);
        // An ASSERT: a status mismatch ends the test with this input traced, since the checks
        // below assume the two agree.
        ASSERT_EQ(statusOf(check), run.status);
        const auto status = toInt(run.status);
        // Only run statuses 23 to 27 have their message compared with the check's first error.
        if (status >= 23 && status <= 27) {
            EXPECT_EQ(describe(check.errors.front(), DiagnosticStyle::Report), run.message);
        }
        withErrors += check.errors.empty() ? 0u : 1u;
        withWarnings += check.warnings.empty() ? 0u : 1u;

        // Splits the input the way the reader counts lines, so places are checked against the same
        // line numbering the check uses.
        RecordSource source(input);
        std::vector<std::string_view> lines;
        for (std::string_view line; source.next(line);) lines.push_back(line);
        const auto pointsIntoTheFile = [&lines](std::size_t line, std::size_t column, const std::string& text) {
            if (line == 0) return column == 0;
            if (line > lines.size()) return false;
            if (column == 0) return true;
            // min clamps a column past the end to an empty substring, which matches only an empty
            // quote.
            return lines[line - 1].substr(std::min(column - 1, lines[line - 1].size()), text.size()) == text;
        };
        for (const Diagnostic& error : check.errors) {
            // An early end quotes the last line and points one past its text, as "4 5" at column
            // 4. So the quote is checked from column 1.
            if (error.kind == DiagnosticKind::EndOfInput && error.place.column != 0) {
                EXPECT_EQ(error.place.column, error.text.size() + 1);  // just past the last line's text
                EXPECT_TRUE(pointsIntoTheFile(error.place.line, 1, error.text));
            } else {
                EXPECT_TRUE(pointsIntoTheFile(error.place.line, error.place.column, error.text)) << describe(error, DiagnosticStyle::Report);
            }
        }
        for (const Diagnostic& warning : check.warnings) {
            // A continued-record warning is placed at the end of the record's first line but
            // quotes values taken from later lines, so its text is not at its column.
            if (warning.kind == DiagnosticKind::ContinuedRecord) continue;  // quotes values of later lines
            EXPECT_TRUE(pointsIntoTheFile(warning.place.line, warning.place.column, warning.text)) << messageOf(warning);
        }
        // Warnings must come in (line, column) order, so a listing reads down the file.
        EXPECT_TRUE(std::is_sorted(check.warnings.begin(), check.warnings.end(), [](const auto& a, const auto& b) {
            return a.place.line != b.place.line ? a.place.line < b.place.line : a.place.column < b.place.column;
        }));
    }
    // The variants exercise both sides.
    EXPECT_GE(withErrors, 40u);
    // Each side needs at least 40 inputs, so the comparison cannot pass on inputs that never set
    // off an error or a warning.
    EXPECT_GE(withWarnings, 40u);
}

}  // namespace
}  // namespace morvex
