#include "legacy/SublayerTable.h"

#include <gtest/gtest.h>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

const std::string kTitle = lines({"", "", "", "      TABLE 2 - SOIL AND LAYER INFORMATION", ""});

struct HeadingCase { std::int32_t unitSystem; const char* line1; const char* line2; const char* line3; };
// The heading's labels sit in fixed columns; S.I. labels keep their blanks ("M ", " KG/M**3").
const HeadingCase kHeadingCases[] = {
    { kUnitSystemUS,
      "      SOIL  DEPTH TO   LAYER   LAYER    UNIT   SOIL OVERBURDEN INIT VERTICAL",
      "   SUBLAYER  CENTER  THICKNESS THICK.  WEIGHT  COMP  PRESSURE   STRAIN (F0)",
      "       NO.     FT        FT    FACTOR LB/FT**3  NO.    KSF           %" },
    { kUnitSystemSI,
      "      SOIL  DEPTH TO   LAYER   LAYER    MASS   SOIL OVERBURDEN INIT VERTICAL",
      "   SUBLAYER  CENTER  THICKNESS THICK.  DENSITY COMP  PRESSURE   STRAIN (F0)",
      "       NO.     M         M     FACTOR  KG/M**3  NO.    KPA           %" },
};

// With no sublayers only the title and the heading are written.
TEST(SublayerTable, HeadingTakesTheUnitSystemsLabels) {
    for (const HeadingCase& c : kHeadingCases) {
        SCOPED_TRACE(c.unitSystem);
        const auto problem = reportfixture::makeProblem(c.unitSystem);
        const SoilProfile surfaceOnly{{}, {0.0f}, {}};
        StringSink out;
        writeSublayerTable(out, problem, surfaceOnly);
        EXPECT_EQ(out.bytes(), kTitle + lines({c.line1, c.line2, c.line3, ""}));
    }
}

// The last column is the initial strain fraction in percent through the scale factor:
// 0.0123 prints 1.230. The depth is the midpoint level 2s+1, not the sublayer's bottom; the
// number is the sublayer's position from the top.
TEST(SublayerTable, WritesOneRowPerSublayer) {
    const auto problem = reportfixture::makeProblem(kUnitSystemUS);
    SoilProfile profile;
    profile.sublayers.push_back({0.5f, 0.5f, 120.0f, 1, 1.0f, 0.015625f, 0.0123f});
    profile.sublayers.push_back({1.0f, 0.5f, 115.5f, 12, 0.5f, 1.875f, 0.0f});
    profile.levelDepth = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    StringSink out;
    writeSublayerTable(out, problem, profile);
    EXPECT_EQ(out.bytes(), kTitle + lines({
        kHeadingCases[0].line1, kHeadingCases[0].line2, kHeadingCases[0].line3, "",
        "        1      0.25      0.50   1.00    120.00   1     0.016       1.230",
        "        2      0.75      0.50   0.50    115.50  12     1.875       0.000",
    }));
}

}  // namespace
}  // namespace morvex
