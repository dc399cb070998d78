#include "differential/Footprint.h"

#include <gtest/gtest.h>

namespace morvex {
namespace {

TEST(Footprint, TurnedRectangleCircleAndPileGroup) {
    // A 10 x 4 rectangle centred at (100, 50), its long side turned to slope 3/4 (cos 0.8,
    // sin 0.6): its own (+5, +2) corner lies at (100 + 4 - 1.2, 50 + 3 + 1.6).
    LoadedArea rectangle;
    rectangle.shape = kShapeRectangle;
    rectangle.x = 100.0f;
    rectangle.y = 50.0f;
    rectangle.xLength = 10.0f;
    rectangle.yLength = 4.0f;
    rectangle.slope = 0.75f;
    LoadedArea circle;
    circle.shape = kShapeCircle;
    circle.x = -20.0f;
    circle.y = 0.0f;
    circle.xLength = 12.0f;  // diameter
    PileGroup group;
    group.x = 0.0f;
    group.y = 0.0f;
    group.xLength = 6.0f;
    group.yLength = 2.0f;
    struct Case { double x, y; bool rectangle, circle, group; };
    const Case cases[] = {
        //   x         y        rect   circle group
        {102.8,     54.6,      true,  false, false},  // a corner: on the outline
        {100.0,     50.0,      true,  false, false},  // the centre
        {104.0,     53.0,      true,  false, false},  // the middle of a short side
        {104.1,     53.1,      false, false, false},  // just beyond it, along the long axis
        {105.0,     50.0,      false, false, false},  // inside the unturned rectangle only
        {-14.0,     0.0,       false, true,  false},  // on the rim
        {-20.0,     6.0000001, false, true,  false},  // on the rim, give or take rounding
        {-13.99,    0.0,       false, false, false},  // beyond it
        {3.0,       1.0,       false, false, true},   // the group's corner
        {3.01,      0.0,       false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(underArea(rectangle, c.x, c.y), c.rectangle);
        EXPECT_EQ(underArea(circle, c.x, c.y), c.circle);
        EXPECT_EQ(underPileGroup(group, c.x, c.y), c.group);
    }
}

}  // namespace
}  // namespace morvex
