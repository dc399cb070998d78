/*
 * Checks the two kinds of log text written while stresses are computed. writeStressProgress takes
 * an area count, a pile-group count and a point count. It writes the two counts as one record,
 * then a line for every area at every point, then one for every pile group at every point.
 * writeStressWarning turns a stress-outside-curve Diagnostic into a framed warning that names the
 * end of the curve it missed. It writes nothing for other kinds.
 */
#include "legacy/RunLog.h"

#include <gtest/gtest.h>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// The counts record, then every area at every point, then every pile group at every point.
TEST(RunLog, ProgressLinesAreasFirstThenPilesPerPoint) {
    StringSink log;
    // Two areas, one pile group and two points give 2×2 + 1×2 = 6 progress lines after the counts
    // record.
    writeStressProgress(log, 2, 1, 2);
    EXPECT_EQ(log.bytes(), lines({
        "           2           1",
        "     COMPUTING AREA   1 AT POINT   1",
        "     COMPUTING AREA   1 AT POINT   2",
        "     COMPUTING AREA   2 AT POINT   1",
        "     COMPUTING AREA   2 AT POINT   2",
        "     COMPUTING PILE   1 AT POINT   1",
        "     COMPUTING PILE   1 AT POINT   2",
    }));
}

// Without loads, or without points, only the counts record.
TEST(RunLog, ProgressWithoutLoadsOrPointsIsTheCountsRecord) {
    StringSink noLoads;
    // The counts record still shows both counts in fields 12 wide, even when nothing follows it.
    writeStressProgress(noLoads, 0, 0, 3);
    EXPECT_EQ(noLoads.bytes(), lines({"           0           0"}));
    StringSink noPoints;
    writeStressProgress(noPoints, 1, 2, 0);
    EXPECT_EQ(noPoints.bytes(), lines({"           1           2"}));
}

// Builds a Diagnostic that carries only what the warning prints: its kind, the two values and the
// curve number. Every other field keeps its default.
Diagnostic warning(DiagnosticKind kind, float stress, float pressure, std::int32_t curve) {
    Diagnostic result;
    result.kind = kind;
    result.stress = stress;
    result.pressure = pressure;
    result.place.curve = curve;
    return result;
}

TEST(RunLog, StressWarningNamesTheEndOfTheCurveItMissed) {
    StringSink above;
    // Above the curve, the warning compares the stress with the largest pressure. Values print
    // with four decimals and the curve number right-aligned in five columns.
    writeStressWarning(above, warning(DiagnosticKind::StressAboveCurve, 150.0f, 100.0f, 1));
    EXPECT_EQ(above.bytes(), lines({
        "",
        "",
        "*********** WARNING *************",
        " THE CALCULATED STRESS   150.0000",
        " IS HIGHER THAN THE LARGEST PRESSURE  100.0000",
        " ON THE SOIL COMPRESSIBILITY CURVE NUMBER    1",
        " ADD NEW PRESSURE DATA.",
        "",
    }));
    StringSink below;
    // Below the curve, the wording switches to the smallest pressure. A two-digit curve, 12, shows
    // the number's field.
    writeStressWarning(below, warning(DiagnosticKind::StressBelowCurve, 0.5f, 1.0f, 12));
    EXPECT_EQ(below.bytes(), lines({
        "",
        "",
        "*********** WARNING *************",
        " THE CALCULATED STRESS     0.5000",
        " IS SMALLER THAN THE SMALLEST PRESSURE    1.0000",
        " ON THE SOIL COMPRESSIBILITY CURVE NUMBER   12",
        " ADD NEW PRESSURE DATA.",
        "",
    }));
}

// Only the two warnings have a text here; a data error passed along writes nothing.
TEST(RunLog, StressWarningIgnoresDataErrors) {
    StringSink out;
    // BadShape is a data error, not a stress warning, so the sink stays empty.
    writeStressWarning(out, warning(DiagnosticKind::BadShape, 150.0f, 100.0f, 1));
    EXPECT_EQ(out.bytes(), "");
}

}  // namespace
}  // namespace morvex
