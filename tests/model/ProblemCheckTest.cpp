/*
 * Checks the rules of problem validation. isValidShape and isOnLayerBoundary are tested directly,
 * and checkProblem is tested through a problem that passes every rule. Each case gets a fresh copy
 * from validProblem or validTimedProblem and spoils one item. It then expects exactly the listed
 * diagnostics, with their kinds, positions, JSON pointers and Report text, or none when the change
 * is allowed. Two ordering tests break many rules at once to fix the order in which checkProblem
 * lists errors. All time-analysis errors come after the other rules.
 */
#include "model/ProblemCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

TEST(ProblemCheck, ShapeMustBeRectangleOrCircle) {
    // Only shapes 1 and 2 pass; zero, negative and larger values are refused.
    const struct { std::int32_t shape; bool passes; } cases[] = {
        {1, true}, {2, true}, {3, false}, {0, false}, {-1, false}, {9, false},
    };
    for (const auto& c : cases) {
        LoadedArea area;
        area.shape = c.shape;
        EXPECT_EQ(isValidShape(area), c.passes) << c.shape;
    }
}

TEST(ProblemCheck, ElevationMustEqualALayerBottomExactly) {
    Problem problem;
    // Layer bottoms at 3 and 5, plus the ground surface at 0.
    testing::setLayers(problem, {3.0f, 5.0f});
    // The comparison is exact. 2.9999998 is one float below 3 and fails. -0.0 equals 0.0 under
    // float comparison and passes.
    const struct { float elevation; bool passes; } cases[] = {
        {0.0f, true}, {3.0f, true}, {5.0f, true}, {4.0f, false}, {2.9999998f, false}, {-0.0f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isOnLayerBoundary(problem, c.elevation), c.passes) << c.elevation;
    // With no layers, the surface at 0 is the only boundary.
    problem.layers.clear();  // the ground surface alone
    EXPECT_TRUE(isOnLayerBoundary(problem, 0.0f));
    EXPECT_FALSE(isOnLayerBoundary(problem, 3.0f));
}

// Two layers on curves 1 and 2, a table curve and a one-point (slope) curve, a point starting
// at layer 2, a rectangle on the first layer's bottom and a pile group of type 1: nothing to
// refuse.
Problem validProblem() {
    // The layers start on curve 1; layer 2 is moved to curve 2 so that both curves are referenced.
    Problem problem;
    testing::setLayers(problem, {3.0f, 5.0f});
    problem.layers[1].curveNumber = 2;
    problem.curves.resize(2);
    // Each pair is a strain fraction and a pressure: strains 0.01 and 0.99 stay below 1, and
    // pressures 1 and 10 are above 0.
    testing::setTableCurve(problem.curves[0], {{0.01f, 1.0f}, {0.99f, 10.0f}});
    // A one-point table makes curve 2 a slope curve, whose single entry is not checked as a strain
    // and pressure.
    testing::setTableCurve(problem.curves[1], {{0.02f, 1.0f}});
    // Point 1 at (0, 0), starting at layer 2, the last layer there is.
    problem.points.push_back({1, 0.0f, 0.0f, 2});
    LoadedArea area;
    area.id = "A1";
    area.shape = kShapeRectangle;
    // The elevation sits exactly on the first layer's bottom, 3.
    area.elevation = 3.0f;
    problem.areas.push_back(area);
    // A pile group exists, so the pile type must be 1, 2 or 3.
    problem.pileType = PileType::LoadAtUpperDepth;
    problem.pileGroups.emplace_back();
    return problem;
}

TEST(ProblemCheck, EachRuleGivesItsKindAndMessage) {
    struct Case {
        const char* name;
        // Changes one item of a valid problem to break a rule, or leaves it allowed.
        void (*spoil)(Problem&);
        DiagnosticKind kind;
        const char* message;  // empty: the problem passes
    };
    const Case cases[] = {
        {"valid", [](Problem&) {}, DiagnosticKind::BadReference, ""},
        {"curve 0", [](Problem& p) { p.layers[1].curveNumber = 0; }, DiagnosticKind::BadReference,
         "SOIL LAYER 2: CURVE NUMBER = 0 IS OUTSIDE 1 TO 2"},
        {"curve 3", [](Problem& p) { p.layers[0].curveNumber = 3; }, DiagnosticKind::BadReference,
         "SOIL LAYER 1: CURVE NUMBER = 3 IS OUTSIDE 1 TO 2"},
        {"start layer 3", [](Problem& p) { p.points[0].startLayer = 3; }, DiagnosticKind::BadReference,
         "SETTLEMENT POINT 1: STARTING LAYER = 3 IS OUTSIDE 1 TO 2"},
        {"start layer 0", [](Problem& p) { p.points[0].startLayer = 0; }, DiagnosticKind::BadReference,
         "SETTLEMENT POINT 1: STARTING LAYER = 0 IS OUTSIDE 1 TO 2"},
        {"strain 100 %", [](Problem& p) { p.curves[0].table[1].strain = 100.0f * 0.01f; },
         DiagnosticKind::StrainTooLarge, "COMPRESSIBILITY CURVE 1, POINT 2: A STRAIN OF 100 PERCENT OR MORE"},
        {"strain just below 100 %", [](Problem& p) { p.curves[0].table[1].strain = 0.99999994f; },
         DiagnosticKind::StrainTooLarge, ""},
        {"pressure 0.0", [](Problem& p) { p.curves[0].table[0].pressure = 0.0f; }, DiagnosticKind::CurvePressure,
         "COMPRESSIBILITY CURVE 1, POINT 1: A PRESSURE OF 0.0 OR LESS"},
        {"pressure below 0.0", [](Problem& p) { p.curves[0].table[1].pressure = -5.0f; },
         DiagnosticKind::CurvePressure, "COMPRESSIBILITY CURVE 1, POINT 2: A PRESSURE OF 0.0 OR LESS"},
        {"slope curves hold no table", [](Problem& p) { p.curves[1].table = {{5.0f, -1.0f}}; },
         DiagnosticKind::StrainTooLarge, ""},
        {"shape 3", [](Problem& p) { p.areas[0].shape = 3; }, DiagnosticKind::BadShape,
         "LOADED AREA 1 ('A1'): SHAPE = 3 IS NOT 1 OR 2"},
        // The elevation is shown to the last digit that tells it from the bottom depth.
        {"off a boundary", [](Problem& p) { p.areas[0].elevation = 2.9999998f; }, DiagnosticKind::OffBoundary,
         "LOADED AREA 1 ('A1'): ELEVATION = 2.9999998 IS NOT A LAYER BOUNDARY DEPTH"},
        {"pile type 4", [](Problem& p) { p.pileType = PileType{4}; }, DiagnosticKind::BadPileType,
         "PILE TYPE = 4 IS NOT 1, 2 OR 3"},
        {"pile type 0", [](Problem& p) { p.pileType = PileType{0}; }, DiagnosticKind::BadPileType,
         "PILE TYPE = 0 IS NOT 1, 2 OR 3"},
        {"no pile type without pile groups",
         [](Problem& p) {
             // Without pile groups the pile type is not checked, so 0 passes.
             p.pileGroups.clear();
             p.pileType = PileType{0};
         },
         DiagnosticKind::BadPileType, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh valid problem each time, so no earlier case's change leaks into this one.
        Problem problem = validProblem();
        c.spoil(problem);
        const std::vector<Diagnostic> errors = checkProblem(problem);
        if (std::string_view(c.message).empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // ASSERT stops this case before indexing an empty vector.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].kind, c.kind);
        // The Report text shows the item and its value against the allowed range, e.g. curve 0
        // against 1 to 2.
        EXPECT_EQ(describe(errors[0], DiagnosticStyle::Report), c.message);
        EXPECT_TRUE(errors[0].isError());
    }
}

// Every rule broken is listed: areas (shape, then boundary), the pile type, layers, points,
// then every table strain before any table pressure, whatever their curves.
TEST(ProblemCheck, ListsEveryErrorInRuleOrderWithItsPosition) {
    Problem problem = validProblem();
    LoadedArea second;
    second.id = "B";
    second.shape = 0;
    // Area 2 breaks two rules: shape 0, and an elevation of 4, which lies between the bottoms 3
    // and 5.
    second.elevation = 4.0f;
    problem.areas.push_back(second);
    problem.pileType = PileType{5};
    // Curve 9 is outside 1 to 2.
    problem.layers[0].curveNumber = 9;
    problem.points[0].startLayer = 0;
    problem.curves[0].table[0].pressure = 0.0f;
    // Curve 2 now holds a table, so its strain of 1.5 is checked. That gives one strain error on
    // curve 2, listed before curve 1's pressure error.
    testing::setTableCurve(problem.curves[1], {{1.5f, 1.0f}, {0.5f, 2.0f}});

    struct Expected { DiagnosticKind kind; std::int32_t area, point, curve; };
    // The expected order: area 2's shape, then its boundary, the pile type, layer 1's curve, point
    // 1's start layer, then strains before pressures. Position fields not named stay 0.
    const Expected expected[] = {
        {DiagnosticKind::BadShape,       2, 0, 0},
        {DiagnosticKind::OffBoundary,    2, 0, 0},
        {DiagnosticKind::BadPileType,    0, 0, 0},
        {DiagnosticKind::BadReference,   0, 0, 0},
        {DiagnosticKind::BadReference,   0, 1, 0},
        {DiagnosticKind::StrainTooLarge, 0, 0, 2},
        {DiagnosticKind::CurvePressure,  0, 0, 1},
    };
    const std::vector<Diagnostic> errors = checkProblem(problem);
    ASSERT_EQ(errors.size(), std::size(expected));
    for (std::size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(describe(errors[i], DiagnosticStyle::Report));
        EXPECT_EQ(errors[i].kind, expected[i].kind);
        EXPECT_EQ(errors[i].place.area, expected[i].area);
        EXPECT_EQ(errors[i].place.point, expected[i].point);
        EXPECT_EQ(errors[i].place.curve, expected[i].curve);
    }
    // An elevation that is a whole number prints with no decimals: 4, not 4.0.
    EXPECT_EQ(describe(errors[1], DiagnosticStyle::Report), "LOADED AREA 2 ('B'): ELEVATION = 4 IS NOT A LAYER BOUNDARY DEPTH");
}


// validProblem with a time analysis that breaks no rule: two output times after day 0, layer 2
// free draining (no cv), drains on a square grid whose smeared zone fits, the area placed on
// day 30 over 10 days.
Problem validTimedProblem() {
    Problem problem = validProblem();
    Consolidation consolidation;
    // Day 0 is allowed and the times increase: 0, 10, 100.
    consolidation.times = {0.0f, 10.0f, 100.0f};
    // The first entry lists soil layer 2 as free draining; the second lists layer 1 with its
    // consolidation values. Together they list every layer once.
    consolidation.layers = {{2, 0.0f, 0.0f, 0.0f, true}, {1, 0.5f, 1.0f, 0.004f, false}};
    // Spacing 1.5 on a square grid with drain diameter 0.066 and smear ratio 2. The smeared zone,
    // 2 × 0.066 = 0.132, fits inside 1.128 × 1.5 = 1.692.
    consolidation.verticalDrains = VerticalDrains{1.5f, DrainPattern::Square, 0.066f, 2.0f, 2.0f, 12.0f};
    problem.consolidation = consolidation;
    // The area is placed on day 30 and ramped over 10 days; both values are 0 or more and finite.
    problem.areas[0].appliedAt = 30.0f;
    problem.areas[0].rampDays = 10.0f;
    return problem;
}

// Dereferences both optional layers, so the problem must already have a time analysis with
// vertical drains, as validTimedProblem gives it.
VerticalDrains& drains(Problem& problem) { return *problem.consolidation->verticalDrains; }

// Each rule of the time analysis, both sides of its boundary, with the item's path (its JSON
// pointer) and its words. The drain cases use diameter 0.5 and spacing 1 so that the smeared
// zone (smear ratio x 0.5, exact) meets the zone of influence (1.128f or 1.050f) exactly, or
// falls one float short of it (the smear ratio one float below twice the factor).
TEST(ProblemCheck, TheTimeAnalysisRulesNameTheirItem) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // Each error's kind, its JSON pointer, and the text that both describe styles must produce.
    struct Expected { DiagnosticKind kind; const char* pointer; const char* message; };
    struct Case {
        const char* name;
        void (*spoil)(Problem&);
        // An empty list means the changed problem passes.
        std::vector<Expected> errors;  // none: the problem passes
    };
    using K = DiagnosticKind;
    const Case cases[] = {
        {"valid", [](Problem&) {}, {}},
        {"no time", [](Problem& p) { p.consolidation->times.clear(); },
         {{K::BadTime, "/consolidation/times", "THE TIME ANALYSIS HAS NO OUTPUT TIME"}}},
        {"a negative time", [](Problem& p) { p.consolidation->times[1] = -1.0f; },
         {{K::BadTime, "/consolidation/times/1", "OUTPUT TIME 2 = -1 IS NOT 0 OR MORE"}}},
        {"an infinite time", [](Problem& p) { p.consolidation->times[2] = kInf; },
         {{K::BadTime, "/consolidation/times/2", "OUTPUT TIME 3 = inf IS NOT A FINITE NUMBER OF DAYS"}}},
        {"day 0 and -0", [](Problem& p) { p.consolidation->times = {-0.0f}; }, {}},
        // The first time not after the one before alone: the 5 after it is not named.
        {"a time repeated", [](Problem& p) { p.consolidation->times = {1.0f, 10.0f, 10.0f, 5.0f}; },
         {{K::BadTime, "/consolidation/times/2",
           "OUTPUT TIME 3 = 10 IS NOT AFTER OUTPUT TIME 2 = 10: THE TIMES MUST INCREASE"}}},
        {"a time just after", [](Problem& p) { p.consolidation->times = {10.0f, 10.000001f}; }, {}},
        {"top drainage 3", [](Problem& p) { p.consolidation->top = Drainage{3}; },
         {{K::OutOfRange, "/consolidation/top", "THE TIME ANALYSIS: TOP = 3 IS NOT 1 (DRAINED) OR 2 (UNDRAINED)"}}},
        {"bottom drainage 0", [](Problem& p) { p.consolidation->bottom = Drainage{0}; },
         {{K::OutOfRange, "/consolidation/bottom", "THE TIME ANALYSIS: BOTTOM = 0 IS NOT 1 (DRAINED) OR 2 (UNDRAINED)"}}},
        // A layer that is none, or one listed twice, leaves the layer meant unlisted.
        {"layer 3 of 2", [](Problem& p) { p.consolidation->layers[0].layer = 3; },
         {{K::LayerListing, "/consolidation/layers/0/layer", "CONSOLIDATION LAYER 1: LAYER = 3 IS OUTSIDE 1 TO 2"},
          {K::LayerListing, "/consolidation/layers",
           "SOIL LAYER 2 IS NOT AMONG THE CONSOLIDATION LAYERS: THE TIME ANALYSIS NEEDS THE PROPERTIES OF EVERY "
           "LAYER (A SAND OR GRAVEL IS LISTED AS FREE DRAINING)"}}},
        {"layer 0", [](Problem& p) { p.consolidation->layers[1].layer = 0; },
         {{K::LayerListing, "/consolidation/layers/1/layer", "CONSOLIDATION LAYER 2: LAYER = 0 IS OUTSIDE 1 TO 2"},
          {K::LayerListing, "/consolidation/layers",
           "SOIL LAYER 1 IS NOT AMONG THE CONSOLIDATION LAYERS: THE TIME ANALYSIS NEEDS THE PROPERTIES OF EVERY "
           "LAYER (A SAND OR GRAVEL IS LISTED AS FREE DRAINING)"}}},
        {"layer listed twice", [](Problem& p) { p.consolidation->layers[1].layer = 2; },
         {{K::LayerListing, "/consolidation/layers/1/layer", "CONSOLIDATION LAYER 2 LISTS SOIL LAYER 2 A SECOND TIME"},
          {K::LayerListing, "/consolidation/layers",
           "SOIL LAYER 1 IS NOT AMONG THE CONSOLIDATION LAYERS: THE TIME ANALYSIS NEEDS THE PROPERTIES OF EVERY "
           "LAYER (A SAND OR GRAVEL IS LISTED AS FREE DRAINING)"}}},
        {"no layers", [](Problem& p) { p.consolidation->layers.clear(); },
         {{K::LayerListing, "/consolidation/layers",
           "SOIL LAYER 1 IS NOT AMONG THE CONSOLIDATION LAYERS: THE TIME ANALYSIS NEEDS THE PROPERTIES OF EVERY "
           "LAYER (A SAND OR GRAVEL IS LISTED AS FREE DRAINING)"},
          {K::LayerListing, "/consolidation/layers",
           "SOIL LAYER 2 IS NOT AMONG THE CONSOLIDATION LAYERS: THE TIME ANALYSIS NEEDS THE PROPERTIES OF EVERY "
           "LAYER (A SAND OR GRAVEL IS LISTED AS FREE DRAINING)"}}},
        {"cv 0", [](Problem& p) { p.consolidation->layers[1].cv = 0.0f; },
         {{K::OutOfRange, "/consolidation/layers/1/cv", "CONSOLIDATION LAYER 2: CV = 0 IS NOT ABOVE 0"}}},
        {"cv not a number", [](Problem& p) { p.consolidation->layers[1].cv = kNaN; },
         {{K::OutOfRange, "/consolidation/layers/1/cv", "CONSOLIDATION LAYER 2: CV = nan IS NOT A FINITE NUMBER"}}},
        {"cv of a free-draining layer unused", [](Problem& p) { p.consolidation->layers[0].cv = -1.0f; }, {}},
        {"ch below 0", [](Problem& p) { p.consolidation->layers[0].ch = -0.5f; },
         {{K::OutOfRange, "/consolidation/layers/0/ch", "CONSOLIDATION LAYER 1: CH = -0.5 IS NOT 0 OR MORE"}}},
        {"secondary compression 1", [](Problem& p) { p.consolidation->layers[1].secondaryCompression = 1.0f; },
         {{K::OutOfRange, "/consolidation/layers/1/secondaryCompression",
           "CONSOLIDATION LAYER 2: SECONDARY COMPRESSION = 1 IS NOT 0 OR MORE AND BELOW 1"}}},
        {"secondary compression just below 1",
         [](Problem& p) { p.consolidation->layers[1].secondaryCompression = 0.99999994f; }, {}},
        {"spacing 0", [](Problem& p) { drains(p).spacing = 0.0f; },
         {{K::OutOfRange, "/consolidation/verticalDrains/spacing", "THE VERTICAL DRAINS: SPACING = 0 IS NOT ABOVE 0"}}},
        {"pattern 0", [](Problem& p) { drains(p).pattern = DrainPattern{0}; },
         {{K::OutOfRange, "/consolidation/verticalDrains/pattern",
           "THE VERTICAL DRAINS: PATTERN = 0 IS NOT 1 (SQUARE) OR 2 (TRIANGULAR)"}}},
        {"diameter below 0", [](Problem& p) { drains(p).diameter = -0.066f; },
         {{K::OutOfRange, "/consolidation/verticalDrains/diameter",
           "THE VERTICAL DRAINS: DIAMETER = -0.066 IS NOT ABOVE 0"}}},
        {"smear ratio below 1", [](Problem& p) { drains(p).smearRatio = 0.99999994f; },
         {{K::OutOfRange, "/consolidation/verticalDrains/smearRatio",
           "THE VERTICAL DRAINS: SMEAR RATIO = 0.99999994 IS NOT 1 OR MORE"}}},
        {"permeability ratio 0", [](Problem& p) { drains(p).permeabilityRatio = 0.0f; },
         {{K::OutOfRange, "/consolidation/verticalDrains/permeabilityRatio",
           "THE VERTICAL DRAINS: PERMEABILITY RATIO = 0 IS NOT ABOVE 0"}}},
        {"depth infinite", [](Problem& p) { drains(p).depth = kInf; },
         {{K::OutOfRange, "/consolidation/verticalDrains/depth", "THE VERTICAL DRAINS: DEPTH = inf IS NOT A FINITE NUMBER"}}},
        {"spacing below the diameter", [](Problem& p) { drains(p).spacing = 0.05f; },
         {{K::DrainsOverlap, "/consolidation/verticalDrains",
           "THE VERTICAL DRAINS: SPACING = 0.05 IS BELOW THE DRAIN DIAMETER 0.066, SO THE DRAINS WOULD OVERLAP"}}},
        {"spacing equal to the diameter",
         [](Problem& p) { drains(p) = {0.066f, DrainPattern::Square, 0.066f, 1.0f, 1.0f, 12.0f}; }, {}},
        {"smeared zone just inside, square",
         [](Problem& p) { drains(p) = {1.0f, DrainPattern::Square, 0.5f, 2.2559998f, 1.0f, 12.0f}; }, {}},
        {"smeared zone as wide as the zone of influence, square",
         [](Problem& p) { drains(p) = {1.0f, DrainPattern::Square, 0.5f, 2.256f, 1.0f, 12.0f}; },
         {{K::SmearZoneTooWide, "/consolidation/verticalDrains",
           "THE VERTICAL DRAINS: THE SMEARED ZONE, 1.128 ACROSS (SMEAR RATIO x DIAMETER), DOES NOT FIT INSIDE THE "
           "ZONE OF INFLUENCE, 1.128 ACROSS (1.128 x SPACING, SQUARE PATTERN)"}}},
        {"smeared zone just inside, triangular",
         [](Problem& p) { drains(p) = {1.0f, DrainPattern::Triangular, 0.5f, 2.0999997f, 1.0f, 12.0f}; }, {}},
        {"smeared zone as wide as the zone of influence, triangular",
         [](Problem& p) { drains(p) = {1.0f, DrainPattern::Triangular, 0.5f, 2.1f, 1.0f, 12.0f}; },
         {{K::SmearZoneTooWide, "/consolidation/verticalDrains",
           "THE VERTICAL DRAINS: THE SMEARED ZONE, 1.05 ACROSS (SMEAR RATIO x DIAMETER), DOES NOT FIT INSIDE THE "
           "ZONE OF INFLUENCE, 1.05 ACROSS (1.050 x SPACING, TRIANGULAR PATTERN)"}}},
        {"applied at day -1", [](Problem& p) { p.areas[0].appliedAt = -1.0f; },
         {{K::OutOfRange, "/areas/0/appliedAt", "LOADED AREA 1 ('A1'): APPLIED AT = -1 IS NOT 0 OR MORE"}}},
        {"applied at -0 and ramped at once",
         [](Problem& p) {
             // -0.0 counts as day 0, and a ramp of 0 days means the load is applied at once; both
             // pass.
             p.areas[0].appliedAt = -0.0f;
             p.areas[0].rampDays = 0.0f;
         },
         {}},
        {"pile group ramped forever", [](Problem& p) { p.pileGroups[0].rampDays = kInf; },
         {{K::OutOfRange, "/pileGroups/0/rampDays", "PILE GROUP 1: RAMP DAYS = inf IS NOT A FINITE NUMBER"}}},
        {"pile group applied before day 0", [](Problem& p) { p.pileGroups[0].appliedAt = -2.5f; },
         {{K::OutOfRange, "/pileGroups/0/appliedAt", "PILE GROUP 1: APPLIED AT = -2.5 IS NOT 0 OR MORE"}}},
        // The timing of loads is checked with or without a time analysis.
        {"timing without a time analysis",
         [](Problem& p) {
             // With the time analysis removed, a negative ramp on the area is still an error.
             p.consolidation.reset();
             p.areas[0].rampDays = -1.0f;
         },
         {{K::OutOfRange, "/areas/0/rampDays", "LOADED AREA 1 ('A1'): RAMP DAYS = -1 IS NOT 0 OR MORE"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Problem problem = validTimedProblem();
        c.spoil(problem);
        const std::vector<Diagnostic> errors = checkProblem(problem);
        // When the count is wrong, the first error's text is printed to show what was found
        // instead.
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : describe(errors[0], DiagnosticStyle::Report));
        for (std::size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].kind, c.errors[i].kind);
            EXPECT_EQ(errors[i].place.pointer, c.errors[i].pointer);
            // itemText gives the pointer for these time-analysis errors, and both describe styles
            // give the same words.
            EXPECT_EQ(errors[i].place.itemText(), c.errors[i].pointer);
            EXPECT_EQ(describe(errors[i], DiagnosticStyle::Report), c.errors[i].message);
            EXPECT_EQ(describe(errors[i], DiagnosticStyle::Sentence), c.errors[i].message);
            EXPECT_TRUE(errors[i].isError());
        }
    }
}

// The time analysis's errors come after every other rule's, in the order of the problem: the
// loads' timing, then the times, the drainage, each listed layer, the layers left out and the
// drains; each names its area or soil layer as well as its path.
TEST(ProblemCheck, TimeAnalysisErrorsFollowTheOtherRulesInTheProblemsOrder) {
    Problem problem = validTimedProblem();
    // A rule outside the time analysis, so its error must come first.
    problem.layers[0].curveNumber = 9;
    problem.pileGroups[0].appliedAt = -1.0f;
    problem.areas[0].rampDays = -1.0f;
    Consolidation& consolidation = *problem.consolidation;
    // The second time, 1, does not follow 5, so times/1 is reported.
    consolidation.times = {5.0f, 1.0f};
    consolidation.bottom = Drainage{7};
    // Entry 1 has a negative ch. Entry 2 lists soil layer 1 a second time, which leaves soil layer
    // 2 unlisted.
    consolidation.layers = {{1, 0.5f, -1.0f, 0.0f, false}, {1, 0.5f, 0.0f, 0.0f, false}};
    // A spacing of 0.01, below the 0.066 diameter, makes the drains overlap; this comes last.
    drains(problem).spacing = 0.01f;

    struct Expected { DiagnosticKind kind; const char* pointer; std::int32_t area, layer; };
    // The order: the curve error (no pointer, layer 1), the area's ramp, the pile group's start,
    // the times, the drainage, the listed layers in turn, the layer left out (layer 2), then the
    // drains.
    const Expected expected[] = {
        {DiagnosticKind::BadReference,  "",                                 0, 1},
        {DiagnosticKind::OutOfRange,    "/areas/0/rampDays",                1, 0},
        {DiagnosticKind::OutOfRange,    "/pileGroups/0/appliedAt",          0, 0},
        {DiagnosticKind::BadTime,       "/consolidation/times/1",           0, 0},
        {DiagnosticKind::OutOfRange,    "/consolidation/bottom",            0, 0},
        {DiagnosticKind::OutOfRange,    "/consolidation/layers/0/ch",       0, 1},
        {DiagnosticKind::LayerListing,  "/consolidation/layers/1/layer",    0, 1},
        {DiagnosticKind::LayerListing,  "/consolidation/layers",            0, 2},
        {DiagnosticKind::DrainsOverlap, "/consolidation/verticalDrains",    0, 0},
    };
    const std::vector<Diagnostic> errors = checkProblem(problem);
    ASSERT_EQ(errors.size(), std::size(expected));
    for (std::size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE(describe(errors[i], DiagnosticStyle::Report));
        EXPECT_EQ(errors[i].kind, expected[i].kind);
        EXPECT_EQ(errors[i].place.pointer, expected[i].pointer);
        EXPECT_EQ(errors[i].place.area, expected[i].area);
        EXPECT_EQ(errors[i].place.layer, expected[i].layer);
    }
    // Besides its position, the area's error carries the area's id.
    EXPECT_EQ(errors[1].place.areaId, "A1");
}

}  // namespace
}  // namespace morvex
