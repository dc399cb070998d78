/*
 * Checks the advisory diagnostic kinds. Each maps through checkName to its hyphenated listing name
 * and has Advice severity through severityOf. A Diagnostic of that kind reports isError() as
 * false. For these kinds, describe gives the same text in the Sentence and Report styles. Two
 * kinds outside the advice list are checked for their names too.
 */
#include "morvex/diagnostic.hpp"

#include <gtest/gtest.h>

namespace morvex {
namespace {

// The names of the check's warnings are a user-facing format (listings are filtered by them);
// each is the kind's JSON name with hyphens between its words.
TEST(Diagnostic, TheChecksWarningsAreAdviceUnderTheirListingNames) {
    // Each advisory kind with the listing name it must keep.
    const struct { DiagnosticKind kind; const char* name; } cases[] = {
        {DiagnosticKind::LayerOrder,      "layer-order"},
        {DiagnosticKind::LayerNumber,     "layer-number"},
        {DiagnosticKind::CurveNumber,     "curve-number"},
        {DiagnosticKind::PointNumber,     "point-number"},
        {DiagnosticKind::ExtraValues,     "extra-values"},
        {DiagnosticKind::ContinuedRecord, "continued-record"},
        {DiagnosticKind::OnePointCurve,   "one-point-curve"},
        {DiagnosticKind::DecimalComma,    "decimal-comma"},
        {DiagnosticKind::NoInfluence,     "no-influence"},
        {DiagnosticKind::OffSublayerGrid, "off-sublayer-grid"},
        {DiagnosticKind::PressureOrder,   "pressure-order"},
        {DiagnosticKind::ImplausibleUnitWeight, "implausible-unit-weight"},
        {DiagnosticKind::SmallStrains,    "small-strains"},
        {DiagnosticKind::RotationSlope,   "rotation-slope"},
        {DiagnosticKind::SlopeSign,       "slope-sign"},
        {DiagnosticKind::PointLabelOverflow, "point-label-overflow"},
        {DiagnosticKind::DuplicatePoint,  "duplicate-point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkName(c.kind), c.name);
        EXPECT_EQ(severityOf(c.kind), Severity::Advice);
        // A diagnostic with a record, an item and a text filled in, so describe has something to
        // word in both styles.
        Diagnostic warning;
        warning.kind = c.kind;
        warning.place.record = "SETTLEMENT POINT 2";
        warning.place.item = "THE X COORDINATE OF SETTLEMENT POINT 2";
        warning.text = "500.0";
        EXPECT_FALSE(warning.isError());
        // For advice, the two styles must produce the same words.
        EXPECT_EQ(describe(warning, DiagnosticStyle::Sentence), describe(warning, DiagnosticStyle::Report));
    }
    // Names exist beyond advice as well: a stress warning and a file that is not JSON.
    EXPECT_EQ(checkName(DiagnosticKind::StressAboveCurve), "stress-above-curve");
    EXPECT_EQ(checkName(DiagnosticKind::NotJson), "not-json");
}

}  // namespace
}  // namespace morvex
