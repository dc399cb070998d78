/*
 * Checks the input validators on loaded areas, vertical pressure and cross-references, and the
 * area error reports, by building a problem with testing::makeProblem and comparing each call's
 * returned flag or InputFault and the bytes it writes to StringSinks. shapeTest and boundaryTest
 * only return a flag. reportAreaErrors reads the per-kind area lists, which are indexed from 1 and
 * sized by their counts. referenceTest both returns a fault and hands back the message it wrote.
 */
#include "input/Validation.h"

#include <gtest/gtest.h>

#include "support/ProblemBuilder.h"
#include "textio/RecordSink.h"

namespace morvex {
namespace {

// Only codes 1 and 2 pass. The cases test each side of that range: 0 and -1 below it, 3 and 9
// above it.
TEST(Validation, ShapeMustBeRectangleOrCircle) {
    const struct { std::int32_t shape; bool passes; } cases[] = {
        {1, true}, {2, true}, {3, false}, {0, false}, {-1, false}, {9, false},
    };
    for (const auto& c : cases) {
        LoadedArea area;
        area.shape = c.shape;
        // Streaming the shape code names the failing case in the assertion message.
        EXPECT_EQ(shapeTest(area), c.passes) << c.shape;
    }
}

TEST(Validation, ElevationMustEqualALayerBottomExactly) {
    auto problem = testing::makeProblem();
    // There is no tolerance: 2.9999998f is the float just below 3.0, and it fails. -0.0f compares
    // equal to 0.0f, so it passes like the ground surface. 4.0 lies between the bottoms 3 and 5,
    // so it fails.
    const struct { float elevation; bool passes; } cases[] = {
        {0.0f, true}, {3.0f, true}, {5.0f, true}, {4.0f, false}, {2.9999998f, false}, {-0.0f, true},
    };
    // The layers are set once, before the loop, because every case reads the same problem and only
    // the area changes.
    testing::setLayers(*problem, {3.0f, 5.0f});
    for (const auto& c : cases) {
        LoadedArea area;
        area.elevation = c.elevation;
        EXPECT_EQ(boundaryTest(*problem, area), c.passes) << c.elevation;
    }
    problem->layerCount = 0;  // the ground surface alone
    LoadedArea surface;
    // With no layers, a default-constructed area is still accepted.
    EXPECT_TRUE(boundaryTest(*problem, surface));
}

// Eleven shape errors make the list wrap, and a single boundary error on area 2 shows a one-entry
// list.
TEST(Validation, AreaReportsListEveryAreaAndRevertToTheGroup) {
    auto problem = testing::makeProblem();
    problem->badShapeCount = 11;
    for (std::int32_t a = 1; a <= 11; ++a) {
        // The same index a serves as the area's slot and as the list entry, so list entry a names
        // area Aa.
        problem->areas[static_cast<std::size_t>(a)].id = TextWord::fromText(std::string("A").append(std::to_string(a)));
        problem->badShapeList[static_cast<std::size_t>(a)] = a;
    }
    problem->offBoundaryCount = 1;
    problem->offBoundaryList[1] = 2;
    StringSink output, log;
    EXPECT_TRUE(reportAreaErrors(*problem, output, log));
    // Ten ids fill the first line after the 10-column indent. The eleventh id starts a new line
    // with no indent.
    const std::string shapes =
        "\r\n\r\n\r\n\r\n            THE SHAPE IS INCORRECT FOR THESE LOADED AREAS:\r\n\r\n"
        "          A1    A2    A3    A4    A5    A6    A7    A8    A9    A10 \r\n"
        "A11 \r\n";
    const std::string boundary =
        "\r\n\r\n\r\n\r\n            THE FOLLOWING LOADED AREAS ARE NOT LOCATED AT A BOUNDARY LAYER:\r\n\r\n"
        "          A2  \r\n";
    // The output sink gets a closing "1" line after both lists. The log gets the lists alone.
    EXPECT_EQ(output.bytes(), shapes + boundary + "1\r\n");
    EXPECT_EQ(log.bytes(), shapes + boundary);
}

TEST(Validation, NoAreaErrorsWritesNothing) {
    auto problem = testing::makeProblem();
    StringSink output, log;
    // The problem as makeProblem builds it has no area errors, so the call returns false and
    // neither sink receives a byte.
    EXPECT_FALSE(reportAreaErrors(*problem, output, log));
    EXPECT_EQ(output.bytes() + log.bytes(), "");
}

// The rule is strictly greater than zero: 0.001 passes silently, while 0 and -5 each write the
// error block.
TEST(Validation, PressureMustBePositive) {
    StringSink output;
    EXPECT_TRUE(pressureTest(output, 0.001f));
    EXPECT_EQ(output.bytes(), "");
    for (float pressure : {0.0f, -5.0f}) {
        // The sink is cleared so that each bad pressure's block is compared on its own.
        output.clear();
        EXPECT_FALSE(pressureTest(output, pressure));
        EXPECT_EQ(output.bytes(),
                  "\r\n\r\n************ERROR**************\r\nTHE VERTICAL PRESSURE SHOULD BE GREATER THAN 0.0\r\n\r\n\r\n");
    }
}

TEST(Validation, ReferencesAndStrainsAreChecked) {
    struct Case {
        const char* name;
        void (*spoil)(ProblemData&);
        InputFault fault;
        const char* message;
    };
    // Curve and starting-layer numbers must lie in 1..2, matching the two curves and two layers of
    // the base problem. A table strain stored as 1.0, which is 100 percent, is refused. Curve 2
    // has one point and no table, so a strain set on it goes unchecked.
    const Case cases[] = {
        {"valid", [](ProblemData&) {}, InputFault::None, ""},
        {"curve 0", [](ProblemData& p) { p.layers[2].curveNumber = 0; }, InputFault::BadReference,
         "SOIL LAYER 2: CURVE NUMBER = 0 IS OUTSIDE 1 TO 2"},
        {"curve 3", [](ProblemData& p) { p.layers[1].curveNumber = 3; }, InputFault::BadReference,
         "SOIL LAYER 1: CURVE NUMBER = 3 IS OUTSIDE 1 TO 2"},
        {"start layer 3", [](ProblemData& p) { p.points[1].startLayer = 3; }, InputFault::BadReference,
         "SETTLEMENT POINT 1: STARTING LAYER = 3 IS OUTSIDE 1 TO 2"},
        {"start layer 0", [](ProblemData& p) { p.points[1].startLayer = 0; }, InputFault::BadReference,
         "SETTLEMENT POINT 1: STARTING LAYER = 0 IS OUTSIDE 1 TO 2"},
        {"strain 100 %", [](ProblemData& p) { p.curves[1].strain[2] = 100.0f * 0.01f; }, InputFault::StrainTooLarge,
         "COMPRESSIBILITY CURVE 1, POINT 2: A STRAIN OF 100 PERCENT OR MORE"},
        {"slope curves hold no strains", [](ProblemData& p) { p.curves[2].strain[1] = 5.0f; }, InputFault::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh problem, so one case's spoil cannot leak into the next.
        auto problem = testing::makeProblem();
        testing::setLayers(*problem, {3.0f, 5.0f});
        problem->curveCount = 2;
        // Curve 1 is a table curve with strain fractions 0.01 and 0.99, just under the 100 percent
        // limit.
        testing::setTableCurve(problem->curves[1], {{0.01f, 1.0f}, {0.99f, 10.0f}});
        problem->curves[2].pointCount = 1;
        problem->pointCount = 1;
        problem->points[1].startLayer = 2;
        c.spoil(*problem);
        StringSink output, log;
        std::string message;
        EXPECT_EQ(referenceTest(*problem, output, log, message), c.fault);
        EXPECT_EQ(message, c.message);
        // For the valid case the message is empty, and find("") returns 0, so this check passes
        // trivially.
        EXPECT_EQ(output.bytes().find(c.message) != std::string::npos, true);
    }
}

}  // namespace
}  // namespace morvex
