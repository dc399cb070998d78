#include "check/CheckListing.h"

#include <cstddef>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace morvex {
namespace {

TEST(CheckListing, QuotesEachFindingUnderItsLineWithACaret) {
    const std::string text = "T\nT\n1\n1 1 0 0\n1 14,5 115.0 1 1.0\n";
    EXPECT_EQ(formatCheck("soil.dat", text, checkInputFile(text)),
              "soil.dat:5:3: warning: '14,5' LOOKS LIKE A DECIMAL COMMA: IT IS READ AS THE TWO VALUES 14 AND 5 (THE "
              "BOTTOM DEPTH AND THE UNIT WEIGHT OF SOIL LAYER 1); WRITE 14.5 FOR ONE VALUE [decimal-comma]\n"
              "1 14,5 115.0 1 1.0\n"
              "  ^~~~\n"
              "soil.dat:5:8: error: LINE 5 OF THE INPUT DATA FILE: THE CURVE NUMBER OF SOIL LAYER 1 IS NOT A VALID "
              "INTEGER: '115.0'\n"
              "1 14,5 115.0 1 1.0\n"
              "       ^~~~~\n"
              "soil.dat: 1 data error, 1 warning\n");
}

TEST(CheckListing, SummarisesAFileWithoutFindings) {
    EXPECT_EQ(formatCheck("clean.dat", "", InputCheck{}), "clean.dat: no data errors, no warnings\n");
    const std::string empty;
    EXPECT_EQ(formatCheck("empty.dat", empty, checkInputFile(empty)),
              "empty.dat: error: THE INPUT DATA FILE ENDS AFTER LINE 0 BEFORE THE TITLE\n"
              "empty.dat: 1 data error, no warnings\n");
}

// Input bytes reach the terminal harmless and in measure: an escape sequence in a value, a
// file name or a line shows as \xNN or '?', never as the bytes that would retitle or clear
// the terminal; a value of 5,000 bytes is quoted by its first 80 and its length, its line by
// its first 240.
TEST(CheckListing, QuotesHostileBytesEscapedAndLongValuesCut) {
    const std::string escapes = "\x1b]0;owned\x07\x1b[2J";
    const std::string text = "T\nT\n1\n1 1 0 0\n1 10 120 " + escapes + " 1.0\n";
    const std::string listing = formatCheck("in\x1b[31m.dat", text, checkInputFile(text));
    EXPECT_EQ(listing.find('\x1b'), std::string::npos) << listing;
    EXPECT_EQ(listing.find('\x07'), std::string::npos) << listing;
    EXPECT_NE(listing.find("in\\x1b[31m.dat:5:10: error:"), std::string::npos) << listing;
    EXPECT_NE(listing.find("'\\x1b]0;owned\\x07\\x1b[2J'"), std::string::npos) << listing;
    EXPECT_NE(listing.find("1 10 120 ?]0;owned??[2J 1.0\n"), std::string::npos) << listing;

    const std::string huge(5000, '7');
    const std::string long_text = "T\nT\n1\n1 1 0 0\n1 10 120 1" + huge + ".5 1.0\n";
    const std::string cut = formatCheck("long.dat", long_text, checkInputFile(long_text));
    EXPECT_LT(cut.size(), 1000u) << cut.substr(0, 2000);
    EXPECT_NE(cut.find("'1" + huge.substr(0, 79) + "... (5003 bytes)'"), std::string::npos) << cut;
    EXPECT_NE(cut.find("1 10 120 1" + huge.substr(0, 230) + "... (5016 bytes)\n"), std::string::npos) << cut;
}

// Tabs stay tabs under the quote and a character of several UTF-8 bytes takes one blank, so
// the caret stands under its column on a terminal; control characters show as '?'; an early
// end points past the line's end; without a column the line is quoted alone; a data error
// comes before a warning at the same place.
TEST(CheckListing, KeepsTheCaretUnderItsColumn) {
    const std::string text = "\t1\t2\n\xC3\xA9t\xC3\xA9 7\n1\r2 \x01 3\n4 5\n";  // the \r makes "1" and "2 ..." two lines
    InputCheck check;
    Diagnostic early;
    early.kind = DiagnosticKind::EndOfInput;
    early.place.line = 5;
    early.place.column = 4;
    early.text = "4 5";
    early.place.item = "POINT 1";
    check.errors.push_back(early);
    Diagnostic bad;
    bad.kind = DiagnosticKind::BadValue;
    bad.place.line = 2;
    bad.place.column = 7;
    bad.text = "7";
    bad.place.item = "THE X OF POINT 1";
    bad.detail = "NUMBER";
    check.errors.push_back(bad);
    const auto ignored = [](std::size_t line, std::size_t column, std::string value) {
        Diagnostic warning;
        warning.kind = DiagnosticKind::ExtraValues;
        warning.place.line = line;
        warning.place.column = column;
        warning.place.item = "THE X OF POINT 1";
        warning.text = std::move(value);
        return warning;
    };
    check.warnings = {ignored(2, 7, "7"), ignored(1, 4, "2"), ignored(4, 0, ""), ignored(4, 5, "3")};
    EXPECT_EQ(formatCheck("x.dat", text, check),
              "x.dat:1:4: warning: THE REST OF THE LINE AFTER THE X OF POINT 1 IS IGNORED: '2' [extra-values]\n"
              "\t1\t2\n"
              "\t \t^\n"
              "x.dat:2:7: error: LINE 2 OF THE INPUT DATA FILE: THE X OF POINT 1 IS NOT A VALID NUMBER: '7'\n"
              "\xC3\xA9t\xC3\xA9 7\n"
              "    ^\n"
              "x.dat:2:7: warning: THE REST OF THE LINE AFTER THE X OF POINT 1 IS IGNORED: '7' [extra-values]\n"
              "\xC3\xA9t\xC3\xA9 7\n"
              "    ^\n"
              "x.dat:4: warning: THE REST OF THE LINE AFTER THE X OF POINT 1 IS IGNORED: '' [extra-values]\n"
              "2 ? 3\n"
              "x.dat:4:5: warning: THE REST OF THE LINE AFTER THE X OF POINT 1 IS IGNORED: '3' [extra-values]\n"
              "2 ? 3\n"
              "    ^\n"
              "x.dat:5:4: error: THE INPUT DATA FILE ENDS AFTER LINE 5 BEFORE POINT 1: '4 5'\n"
              "4 5\n"
              "   ^\n"
              "x.dat: 2 data errors, 4 warnings\n");
}

}  // namespace
}  // namespace morvex

namespace morvex {
namespace {

// The check of a JSON problem lists what its soil parameters and water table become. U.S.
// units, water table at 2 ft: sand 0-3 ft split there; a clay 3-4 ft with OCR 2, a curve a
// sublayer (sigma'v0 = (2 x 120 + 57.6 + 0.25 x 47.6) / 1000 = 0.3095 ksf at 3.25 ft); a
// normally consolidated clay 4-5 ft, a slope curve of 0.2 / 1.8 per log cycle.
TEST(CheckListing, ListsTheSoilAsTheEngineTakesIt) {
    Problem given;
    given.waterTableDepth = 2.0f;
    given.layers = {SoilLayer{1, 3.0f, 120.0f, 1, 1.0f}, SoilLayer{2, 4.0f, 110.0f, 0, 1.0f},
                    SoilLayer{3, 5.0f, 105.0f, 0, 1.0f}};
    given.layers[1].compressionIndex = 0.3f;
    given.layers[1].recompressionIndex = 0.03f;
    given.layers[1].voidRatio = 1.0f;
    given.layers[1].overconsolidationRatio = 2.0f;
    given.layers[2].compressionIndex = 0.2f;
    given.layers[2].voidRatio = 0.8f;
    given.curves = {CompressibilityCurve{1, "SAND", 0.005f, {}}};
    EXPECT_EQ(formatEngineProblem("site.json", given, engineProblem(given)),
              "site.json: the soil as the engine takes it (water 62.4 lb/ft3 below the water table at 2 ft):\n"
              "  layer 1 from 0 to 2 ft: 120 lb/ft3, curve 1\n"
              "  layer 1 from 2 to 3 ft: 57.6 lb/ft3 buoyant, curve 1\n"
              "  layer 2 from 3 to 4 ft: 47.6 lb/ft3 buoyant, curves 2 to 3, one a sublayer\n"
              "  layer 3 from 4 to 5 ft: 42.6 lb/ft3 buoyant, curve 4\n"
              "  curve 2: LAYER 2 SUBLAYER 7: SIGMA'V0 0.3095, SIGMA'P 0.619: strain -0.015, 0, 0.004515, 0.04967 "
              "at 0.03095, 0.3095, 0.619, 1.238 ksf\n"
              "  curve 3: LAYER 2 SUBLAYER 8: SIGMA'V0 0.3333, SIGMA'P 0.6666: strain -0.015, 0, 0.004515, 0.04967 "
              "at 0.03333, 0.3333, 0.6666, 1.333 ksf\n"
              "  curve 4: LAYER 3: Cc/(1+e0) = 0.1111 PER LOG CYCLE\n");
    // A water table off the grid is listed with the grid line it is taken at.
    Problem offGrid = given;
    offGrid.waterTableDepth = 2.2f;
    EXPECT_TRUE(formatEngineProblem("site.json", offGrid, engineProblem(offGrid))
                    .starts_with("site.json: the soil as the engine takes it (water 62.4 lb/ft3 below the water table "
                                 "at 2.2 ft, taken at 2 ft):\n"));
    // A problem without them lists nothing.
    Problem plain = given;
    plain.waterTableDepth.reset();
    plain.layers = {SoilLayer{1, 3.0f, 120.0f, 1, 1.0f}};
    EXPECT_EQ(formatEngineProblem("site.json", plain, engineProblem(plain)), "");
}

}  // namespace
}  // namespace morvex
