#include "model/ProblemCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

TEST(ProblemCheck, ShapeMustBeRectangleOrCircle) {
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
    testing::setLayers(problem, {3.0f, 5.0f});
    const struct { float elevation; bool passes; } cases[] = {
        {0.0f, true}, {3.0f, true}, {5.0f, true}, {4.0f, false}, {2.9999998f, false}, {-0.0f, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isOnLayerBoundary(problem, c.elevation), c.passes) << c.elevation;
    problem.layers.clear();  // the ground surface alone
    EXPECT_TRUE(isOnLayerBoundary(problem, 0.0f));
    EXPECT_FALSE(isOnLayerBoundary(problem, 3.0f));
}

// Two layers on curves 1 and 2, a table curve and a one-point (slope) curve, a point starting
// at layer 2, a rectangle on the first layer's bottom and a pile group of type 1: nothing to
// refuse.
Problem validProblem() {
    Problem problem;
    testing::setLayers(problem, {3.0f, 5.0f});
    problem.layers[1].curveNumber = 2;
    problem.curves.resize(2);
    testing::setTableCurve(problem.curves[0], {{0.01f, 1.0f}, {0.99f, 10.0f}});
    testing::setTableCurve(problem.curves[1], {{0.02f, 1.0f}});
    problem.points.push_back({1, 0.0f, 0.0f, 2});
    LoadedArea area;
    area.id = "A1";
    area.shape = kShapeRectangle;
    area.elevation = 3.0f;
    problem.areas.push_back(area);
    problem.pileType = PileType::LoadAtUpperDepth;
    problem.pileGroups.emplace_back();
    return problem;
}

TEST(ProblemCheck, EachRuleGivesItsKindAndMessage) {
    struct Case {
        const char* name;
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
             p.pileGroups.clear();
             p.pileType = PileType{0};
         },
         DiagnosticKind::BadPileType, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Problem problem = validProblem();
        c.spoil(problem);
        const std::vector<Diagnostic> errors = checkProblem(problem);
        if (std::string_view(c.message).empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].kind, c.kind);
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
    second.elevation = 4.0f;
    problem.areas.push_back(second);
    problem.pileType = PileType{5};
    problem.layers[0].curveNumber = 9;
    problem.points[0].startLayer = 0;
    problem.curves[0].table[0].pressure = 0.0f;
    testing::setTableCurve(problem.curves[1], {{1.5f, 1.0f}, {0.5f, 2.0f}});

    struct Expected { DiagnosticKind kind; std::int32_t area, point, curve; };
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
    EXPECT_EQ(describe(errors[1], DiagnosticStyle::Report), "LOADED AREA 2 ('B'): ELEVATION = 4 IS NOT A LAYER BOUNDARY DEPTH");
}

}  // namespace
}  // namespace morvex
