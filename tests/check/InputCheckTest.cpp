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
    std::string file;
    for (std::size_t i = 0; i < kBase.size(); ++i) {
        const auto change = std::find_if(changes.begin(), changes.end(), [i](const auto& c) { return c.first == i + 1; });
        if (change == changes.end()) {
            file += kBase[i] + "\n";
        } else if (!change->second.empty()) {
            file += change->second + "\n";
        }
    }
    return file;
}

std::vector<DiagnosticKind> kindsOf(const InputCheck& check) {
    std::vector<DiagnosticKind> kinds;
    for (const Diagnostic& warning : check.warnings) kinds.push_back(warning.kind);
    return kinds;
}

std::string messageOf(const Diagnostic& warning) { return describe(warning, DiagnosticStyle::Report); }

// Every warning's message, one a line (none: an empty text), for a failure to show.
std::string messagesOf(const InputCheck& check) {
    std::string messages;
    for (const Diagnostic& warning : check.warnings) messages += messageOf(warning) + "\n";
    return messages;
}

TEST(InputCheck, TheBundledExamplesAndTheFixtureAreClean) {
    for (const char* example : {"examples/warehouse-us/warehouse.dat", "examples/tanks-si/tanks.dat",
                                "examples/pier-us/pier.dat"}) {
        SCOPED_TRACE(example);
        const std::string text = testing::fileBytes(fs::path(MORVEX_SOURCE_DIR) / example);
        ASSERT_FALSE(text.empty());
        const InputCheck check = checkInputFile(text);
        EXPECT_TRUE(check.errors.empty());
        EXPECT_TRUE(check.warnings.empty()) << messagesOf(check);
    }
    const InputCheck check = checkInputFile(fixture());
    EXPECT_TRUE(check.errors.empty());
    EXPECT_TRUE(check.warnings.empty());
}

struct LintCase {
    const char* name;
    std::size_t replaced;  // fixture line replaced (0: none)
    const char* text;
    DiagnosticKind kind;   // the one warning expected
    std::size_t line, column;
    const char* quoted;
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

TEST(InputCheck, EachLintWarningFiresOnItsSuspiciousInput) {
    for (const LintCase& c : kLintCases) {
        SCOPED_TRACE(c.name);
        const InputCheck check = checkInputFile(fixture({{c.replaced, c.text}}));
        EXPECT_TRUE(check.errors.empty()) << describe(check.errors.front(), DiagnosticStyle::Report);
        ASSERT_EQ(kindsOf(check), std::vector<DiagnosticKind>{c.kind}) << messagesOf(check);
        const Diagnostic& warning = check.warnings.front();
        EXPECT_FALSE(warning.isError());
        EXPECT_EQ(warning.place.line, c.line);
        EXPECT_EQ(warning.place.column, c.column);
        EXPECT_EQ(warning.text, c.quoted);
        if (c.message != nullptr) {
            EXPECT_EQ(messageOf(warning), c.message);
        }
    }
}

TEST(InputCheck, LegalFormsOfTheSameRecordsStaySilent) {
    const struct { const char* name; std::size_t replaced; const char* text; } cases[] = {
        {"a comment after a slash", 14, "1 0.0 0.0 1 / CENTRE OF A1, 2,5 M DEEP"},
        {"commas throughout", 5, "1,5.0,120.0,1,1.0,"},
        {"commas and blanks", 4, "2, 2, 2, 1"},
        {"blank lines between records", 14, "\n\n1 0.0 0.0 1"},
        {"repeat counts", 12, "2*1.0"},
        {"a slope curve declared with no point", 7, "1 0"},
        {"trailing blanks and tabs", 6, "2\t10.0 110.0 2 1.0 \t "},
    };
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
    EXPECT_EQ(warning.text, "1");
    EXPECT_EQ(messageOf(warning),
              "COMPRESSIBILITY CURVE 1 DECLARES ONE POINT: IT IS READ AS A SLOPE CURVE WHOSE SLOPE IS THE FIRST VALUE "
              "OF LINE 9 ('0.5'); A TABLE NEEDS AT LEAST TWO POINTS");
    EXPECT_EQ(check.warnings[1].place.line, 9u);
    EXPECT_EQ(check.warnings[1].text, "1.0");
}

TEST(InputCheck, DecimalCommaShiftsTheRecordIntoADataErrorQuotedWhereItStands) {
    const InputCheck check = checkInputFile(fixture({{6, "2 14,5 115.0 2 1.0"}}));
    ASSERT_EQ(check.errors.size(), 1u);
    const Diagnostic& error = check.errors[0];
    EXPECT_EQ(error.kind, DiagnosticKind::BadValue);
    EXPECT_EQ(error.place.line, 6u);
    EXPECT_EQ(error.place.column, 8u);
    EXPECT_EQ(error.text, "115.0");
    EXPECT_EQ(describe(error, DiagnosticStyle::Report), "LINE 6 OF THE INPUT DATA FILE: THE CURVE NUMBER OF SOIL LAYER 2 IS NOT A VALID INTEGER");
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
    EXPECT_EQ(messageOf(check.warnings[0]),
              "SOIL LAYER 1 DOES NOT END ON LINE 5: THE READER TOOK THE THICKNESS FACTOR ('2') FROM LINE 6; IF A VALUE "
              "IS MISSING ON LINE 5, EVERY LATER RECORD IS READ FROM THE WRONG LINE");
}

// The checks after reading name no line; the check places each at its value, in the run's order.
TEST(InputCheck, ErrorsOfTheChecksArePlacedAtTheirValuesInTheRunsOrder) {
    std::string text = fixture();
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
    const std::string text = fixture({{12, "100 1.0"}});
    const int callerRounding = std::fegetround();
    std::fesetround(FE_DOWNWARD);
    const InputCheck check = checkInputFile(text);
    const int roundingAfter = std::fegetround();
    std::fesetround(callerRounding);
    EXPECT_EQ(roundingAfter, FE_DOWNWARD);
    ASSERT_EQ(check.errors.size(), 1u);
    EXPECT_EQ(check.errors[0].kind, DiagnosticKind::StrainTooLarge);
}

// The legacy run's status for the first error of a check.
RunStatus statusOf(const InputCheck& check) {
    return check.errors.empty() ? RunStatus::Done : runStatusOf(check.errors.front().kind);
}

// Inputs for the comparison with the legacy run: the fuzz corpus of the input reader and the
// bundled examples, each also with one line dropped, doubled, or a token cut out or given a
// decimal comma (a fixed seed).
std::vector<std::string> comparisonInputs() {
    std::vector<std::string> inputs;
    for (const auto& entry : fs::directory_iterator(fs::path(MORVEX_SOURCE_DIR) / "fuzz" / "corpus" / "InputReader")) {
        inputs.push_back(testing::fileBytes(entry.path()));
    }
    std::sort(inputs.begin(), inputs.end());
    std::mt19937 random(20250611u);
    for (const char* example : {"examples/warehouse-us/warehouse.dat", "examples/tanks-si/tanks.dat",
                                "examples/pier-us/pier.dat"}) {
        const std::string text = testing::fileBytes(fs::path(MORVEX_SOURCE_DIR) / example);
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (int variant = 0; variant < 40; ++variant) {
            std::vector<std::string> changed = lines;
            std::string& line = changed[2 + random() % (changed.size() - 2)];
            switch (variant % 4) {
                case 0: line.clear(); break;                 // a blank line in its place
                case 1: line += "\n" + line; break;          // doubled
                case 2:                                      // a token cut out
                    if (const std::size_t blank = line.find(' ', random() % (line.size() + 1));
                        blank != std::string::npos) {
                        line.erase(blank, line.find(' ', blank + 1) - blank);
                    }
                    break;
                case 3:                                      // a decimal point made a comma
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
    testing::ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"));
    std::size_t withErrors = 0;
    std::size_t withWarnings = 0;
    for (const std::string& input : comparisonInputs()) {
        SCOPED_TRACE(input);
        dir.write("in.dat", input);
        LegacyState state;
        StringSink console;
        const LegacyRunOutcome run = runLegacyAnalysis(state, console, ManifestSource::NamesFile);
        const InputCheck check = checkInputFile(input);
        ASSERT_EQ(statusOf(check), run.status);
        const auto status = toInt(run.status);
        if (status >= 23 && status <= 27) {
            EXPECT_EQ(describe(check.errors.front(), DiagnosticStyle::Report), run.message);
        }
        withErrors += check.errors.empty() ? 0u : 1u;
        withWarnings += check.warnings.empty() ? 0u : 1u;

        RecordSource source(input);
        std::vector<std::string_view> lines;
        for (std::string_view line; source.next(line);) lines.push_back(line);
        const auto pointsIntoTheFile = [&lines](std::size_t line, std::size_t column, const std::string& text) {
            if (line == 0) return column == 0;
            if (line > lines.size()) return false;
            if (column == 0) return true;
            return lines[line - 1].substr(std::min(column - 1, lines[line - 1].size()), text.size()) == text;
        };
        for (const Diagnostic& error : check.errors) {
            if (error.kind == DiagnosticKind::EndOfInput && error.place.column != 0) {
                EXPECT_EQ(error.place.column, error.text.size() + 1);  // just past the last line's text
                EXPECT_TRUE(pointsIntoTheFile(error.place.line, 1, error.text));
            } else {
                EXPECT_TRUE(pointsIntoTheFile(error.place.line, error.place.column, error.text)) << describe(error, DiagnosticStyle::Report);
            }
        }
        for (const Diagnostic& warning : check.warnings) {
            if (warning.kind == DiagnosticKind::ContinuedRecord) continue;  // quotes values of later lines
            EXPECT_TRUE(pointsIntoTheFile(warning.place.line, warning.place.column, warning.text)) << messageOf(warning);
        }
        EXPECT_TRUE(std::is_sorted(check.warnings.begin(), check.warnings.end(), [](const auto& a, const auto& b) {
            return a.place.line != b.place.line ? a.place.line < b.place.line : a.place.column < b.place.column;
        }));
    }
    // The variants exercise both sides.
    EXPECT_GE(withErrors, 40u);
    EXPECT_GE(withWarnings, 40u);
}

}  // namespace
}  // namespace morvex
