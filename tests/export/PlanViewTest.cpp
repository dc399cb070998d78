#include "export/PlanView.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace morvex {
namespace {

struct ViewCase { const char* what; PlanExtent extent; double frameHeight; };
// The frame is 640 wide and from 420 to 680 high; what is drawn keeps a margin of 0.08 of the
// plan's larger side (at least 1 ft or m) inside it on every side.
const ViewCase kViewCases[] = {
    {"nothing drawn: the origin",    PlanExtent{},                                       640.0},
    {"one point",                    PlanExtent{5.0, 5.0, -3.0, -3.0, false},            640.0},
    {"a line along x",               PlanExtent{-100.0, 300.0, 20.0, 20.0, false},       420.0},
    {"square",                       PlanExtent{0.0, 100.0, 0.0, 100.0, false},          640.0},
    {"wide",                         PlanExtent{0.0, 1000.0, 0.0, 100.0, false},         420.0},
    {"tall: the frame at its limit", PlanExtent{0.0, 10.0, -1000.0, 0.0, false},         680.0},
};

TEST(PlanView, HoldsTheExtentWithItsMarginToOneScaleNorthUp) {
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.what);
        const PlanView view = planView(c.extent);
        EXPECT_NEAR(view.frameHeight, c.frameHeight, 1e-9);
        const PageBox frame = view.frame();
        EXPECT_EQ(frame.left, kFrameLeft);
        EXPECT_EQ(frame.right - frame.left, kFrameWidth);
        EXPECT_NEAR(frame.bottom - frame.top, view.frameHeight, 1e-9);
        // The extent's centre at the frame's centre, one scale along both axes, north up.
        const PlanExtent drawn = c.extent.empty ? PlanExtent{0.0, 0.0, 0.0, 0.0, false} : c.extent;
        EXPECT_NEAR(view.sx(0.5 * (drawn.xMin + drawn.xMax)), 0.5 * (frame.left + frame.right), 1e-9);
        EXPECT_NEAR(view.sy(0.5 * (drawn.yMin + drawn.yMax)), 0.5 * (frame.top + frame.bottom), 1e-9);
        EXPECT_NEAR(view.sx(drawn.xMin + 1.0) - view.sx(drawn.xMin), view.scale, 1e-9);
        EXPECT_NEAR(view.sy(drawn.yMin) - view.sy(drawn.yMin + 1.0), view.scale, 1e-9);
        const double margin = 0.08 * std::max({drawn.xMax - drawn.xMin, drawn.yMax - drawn.yMin, 1.0}) * view.scale;
        EXPECT_GE(view.sx(drawn.xMin) - frame.left, margin - 1e-9);
        EXPECT_GE(frame.right - view.sx(drawn.xMax), margin - 1e-9);
        EXPECT_GE(view.sy(drawn.yMax) - frame.top, margin - 1e-9);
        EXPECT_GE(frame.bottom - view.sy(drawn.yMin), margin - 1e-9);
    }
}

struct LengthCase { double width; double gridStep; double scaleBar; int gridDecimals; };
// Grid lines at the least 1-2-5 length of a tenth of the width or more; the scale bar the
// greatest 1-2-5 length of a quarter of it or less; exact powers of ten kept as they are.
const LengthCase kLengthCases[] = {
    //  width    grid step  scale bar  decimals
    {   100.0,    10.0,      20.0,      0 },
    {   130.0,    20.0,      20.0,      0 },
    {   400.0,    50.0,     100.0,      0 },
    {  1000.0,   100.0,     200.0,      0 },
    {  1900.0,   200.0,     200.0,      0 },
    {    16.0,     2.0,       2.0,      0 },
    {     7.0,     1.0,       1.0,      0 },
    {     3.0,     0.5,       0.5,      1 },
    {     0.9,     0.1,       0.2,      1 },
};

TEST(PlanView, GridLinesAndScaleBarTakeRoundLengths) {
    for (const LengthCase& c : kLengthCases) {
        SCOPED_TRACE(c.width);
        const PlanView view{-0.5 * c.width, 0.5 * c.width, 0.0, 1.0, 1.0, 420.0};
        EXPECT_DOUBLE_EQ(view.gridStep(), c.gridStep);
        EXPECT_DOUBLE_EQ(view.scaleBarLength(), c.scaleBar);
        EXPECT_EQ(stepDecimals(view.gridStep()), c.gridDecimals);
    }
    EXPECT_EQ(stepDecimals(0.05), 2);
    EXPECT_EQ(stepDecimals(0.001), 3);  // whichever way log10 of a power of ten rounds
    EXPECT_EQ(stepDecimals(2.5), 0);
}

}  // namespace
}  // namespace morvex
