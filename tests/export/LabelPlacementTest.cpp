#include "export/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace morvex {
namespace {

double overlap(const PageBox& a, const PageBox& b) {
    const double width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0.0 && height > 0.0 ? width * height : 0.0;
}

// The crowding of a box asked plainly: its area outside the frame plus what it shares with
// every box taken, each once.
double plainCrowding(const PageBox& box, const PageBox& frame, const std::vector<PageBox>& taken) {
    double crowded = (box.right - box.left) * (box.bottom - box.top) - overlap(box, frame);
    for (const PageBox& other : taken) crowded += overlap(box, other);
    return crowded;
}

// A box over many filing cells shares its area with a later box once, not once a cell, and
// the part of a box beyond the frame counts as crowded.
TEST(LabelSpace, CountsSharedAreaOnceAndTheOutsideAsCrowded) {
    LabelSpace space({0.0, 0.0, 240.0, 240.0});
    const PageBox wide{10.0, 10.0, 110.0, 60.0};  // over five columns and three rows of cells
    EXPECT_EQ(space.crowding(wide), 0.0);
    space.take(wide);
    EXPECT_EQ(space.crowding({50.0, 20.0, 150.0, 40.0}), 60.0 * 20.0);
    EXPECT_EQ(space.crowding(wide), 100.0 * 50.0);
    EXPECT_EQ(space.crowding({-10.0, 100.0, 10.0, 110.0}), 10.0 * 10.0);
    EXPECT_EQ(space.crowding({230.0, 250.0, 250.0, 260.0}), 20.0 * 10.0);  // beyond the frame's corner
    EXPECT_TRUE(space.isFree({110.0, 10.0, 130.0, 60.0}));                  // touching is not sharing
}

struct CrossingCase { PlanXY a, b; bool crosses; const char* what; };
// Against the box (10, 10)-(20, 20).
const CrossingCase kCrossingCases[] = {
    {{ 0.0,  0.0}, {30.0, 30.0}, true,  "through, corner to corner"},
    {{12.0, 12.0}, {14.0, 13.0}, true,  "wholly inside"},
    {{ 0.0, 15.0}, {12.0, 15.0}, true,  "ending inside"},
    {{ 0.0, 10.0}, {30.0, 10.0}, true,  "along the top edge"},
    {{ 0.0, 25.0}, {30.0, 25.0}, false, "level, below it"},
    {{ 0.0, 41.0}, {41.0,  0.0}, false, "across the corner, outside"},
    {{ 0.0, 39.0}, {39.0,  0.0}, true,  "across the corner, inside"},
    {{25.0,  0.0}, {25.0, 30.0}, false, "upright, beside it"},
    {{ 5.0,  5.0}, { 5.0,  5.0}, false, "a point outside"},
};

TEST(LabelSpace, ASegmentCrossesABoxWhereAnyOfItLiesInIt) {
    for (const CrossingCase& c : kCrossingCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(segmentCrossesBox(c.a, c.b, {10.0, 10.0, 20.0, 20.0}), c.crosses);
        EXPECT_EQ(segmentCrossesBox(c.b, c.a, {10.0, 10.0, 20.0, 20.0}), c.crosses);
    }
}

// A box a line passes through is crowded (by half its area), unless the line is the one the
// question leaves out; a line's closing side counts for a closed one only.
TEST(LabelSpace, LinesCrowdTheBoxesTheyPassThrough) {
    LabelSpace space({0.0, 0.0, 240.0, 240.0});
    space.addLine({{0.0, 100.0}, {200.0, 100.0}, {200.0, 200.0}}, false, 7);
    const PageBox onLine{50.0, 90.0, 70.0, 110.0};
    EXPECT_TRUE(space.crossesLine(onLine));
    EXPECT_EQ(space.crowding(onLine), 0.5 * 20.0 * 20.0);
    EXPECT_TRUE(space.isFree(onLine, 7));
    const PageBox onClosingSide{95.0, 145.0, 105.0, 155.0};  // (0, 100)-(200, 200) would close it
    EXPECT_TRUE(space.isFree(onClosingSide));
    space.addLine({{0.0, 100.0}, {200.0, 100.0}, {200.0, 200.0}}, true, 8);
    EXPECT_FALSE(space.isFree(onClosingSide));
    EXPECT_FALSE(space.isFree(onLine, 7));  // line 8 is there too
    const std::vector<PageBox> candidates = {onLine, {50.0, 20.0, 70.0, 40.0}};
    EXPECT_EQ(space.claimFree(candidates), std::optional<std::size_t>(1));
    EXPECT_EQ(space.claimFree({onLine}), std::nullopt);
}

// Thousands of claims of boxes of every size (some beyond the frame, some over many cells) at
// whole-unit places, so every area is exact: each claim picks what the plain question picks,
// and the boxes taken never overlap.
TEST(LabelSpace, ClaimsAsThePlainQuestionWouldAndTakenBoxesNeverOverlap) {
    const PageBox frame{20.0, 30.0, 420.0, 330.0};
    LabelSpace space(frame);
    std::vector<PageBox> taken;
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> place(-20, 460);
    std::uniform_int_distribution<int> size(1, 70);
    std::size_t takenCount = 0;
    for (int label = 0; label < 3000; ++label) {
        std::vector<PageBox> candidates;
        for (int k = 0; k < 6; ++k) {
            const double left = place(random), top = place(random);
            candidates.push_back({left, top, left + size(random), top + size(random)});
        }
        std::size_t expected = 0;
        double least = std::numeric_limits<double>::infinity();
        bool free = false;
        for (std::size_t k = 0; k < candidates.size() && !free; ++k) {
            const double crowded = plainCrowding(candidates[k], frame, taken);
            free = crowded <= 0.0;
            if (free || crowded < least) {
                least = crowded;
                expected = k;
            }
        }
        SCOPED_TRACE(label);
        ASSERT_EQ(space.claim(candidates), expected);
        if (free) taken.push_back(candidates[expected]);
        takenCount += free ? 1 : 0;
    }
    EXPECT_GT(takenCount, 100u);  // the frame filled up: later labels met crowded places
    EXPECT_LT(takenCount, 3000u);
    for (std::size_t a = 0; a < taken.size(); ++a) {
        for (std::size_t b = a + 1; b < taken.size(); ++b) ASSERT_EQ(overlap(taken[a], taken[b]), 0.0) << a << " " << b;
    }
}

TEST(LabelPlacement, TextWidthCountsCharactersNotBytes) {
    EXPECT_EQ(textWidth("", 10.0), 0.0);
    EXPECT_EQ(textWidth("CAF\xC3\x89", 10.0), textWidth("CAFE", 10.0));  // É is two bytes, one character
    EXPECT_GT(textWidth("P12", 11.0), textWidth("P12", 10.0));
}

struct LineCase {
    const char* what;
    std::vector<PlanXY> points;
    bool closed;
    double width;
    bool placed;
    double x, y, angle;
};
const double kRising = std::atan2(-100.0, 200.0) * 180.0 / std::numbers::pi;  // 1 in 2, up the page
const double kFalling = std::atan2(50.0, 200.0) * 180.0 / std::numbers::pi;   // 1 in 4, down the page
const double kSqrt2 = std::numbers::sqrt2;
// Labels 10 high; positions in page units (y down), angles in degrees. The lines' lengths
// against the least a label needs: 90 units, and twice the label's width.
const LineCase kLineCases[] = {
    // what                                   points                            closed width placed    x            y   angle
    {"level: at the middle",                 {{0, 100}, {200, 100}},             false, 40, true,  100,         100,  0      },
    {"falling, drawn leftward: upright",     {{200, 100}, {0, 50}},              false, 40, true,  100,          75,  kFalling},
    {"rising, drawn leftward: upright",      {{200, 100}, {0, 200}},             false, 40, true,  100,         150,  kRising},
    {"upright line: level text",             {{100, 0}, {100, 200}},             false, 40, true,  100,         100,  0      },
    {"flat part before the steep middle",    {{0, 100}, {100, 100}, {100, 300}}, false, 40, true,   75,         100,  0      },
    {"open: 80 units, too short",            {{0, 0}, {40, 0}, {40, 40}},        false, 40, false,   0,           0,  0      },
    {"closed: the side back to the start",   {{0, 0}, {40, 0}, {40, 40}},        true,  40, true,   20 + 10 * kSqrt2, 0, 0   },
    {"89 units",                             {{0, 100}, {89, 100}},              false, 40, false,   0,           0,  0      },
    {"90 units",                             {{0, 100}, {90, 100}},              false, 40, true,   45,         100,  0      },
    {"119 units, a label 60 wide",           {{0, 100}, {119, 100}},             false, 60, false,   0,           0,  0      },
    {"120 units, a label 60 wide",           {{0, 100}, {120, 100}},             false, 60, true,   60,         100,  0      },
    {"a single vertex",                      {{0, 100}},                         true,  40, false,   0,           0,  0      },
};

TEST(LabelPlacement, ALineLabelSitsOnTheLineUprightAndPrefersLevelPlaces) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        LabelSpace space({-50.0, -50.0, 400.0, 400.0});
        const std::optional<LinePlace> place = placeAlongLine(c.points, c.closed, c.width, 10.0, space);
        ASSERT_EQ(place.has_value(), c.placed);
        if (!place) continue;
        EXPECT_NEAR(place->x, c.x, 1e-9);
        EXPECT_NEAR(place->y, c.y, 1e-9);
        EXPECT_NEAR(place->angle, c.angle, 1e-9);
        EXPECT_FALSE(space.isFree({place->x - 1.0, place->y - 1.0, place->x + 1.0, place->y + 1.0}));  // now taken
    }
}

// Each label takes its place: the next label on the same line goes to the next free eighth,
// and a line whose every place is held gets none.
TEST(LabelPlacement, LabelsAlongALineTakeFreePlacesOnly) {
    LabelSpace space({0.0, 0.0, 400.0, 200.0});
    const std::vector<PlanXY> line = {{0, 100}, {400, 100}};
    std::vector<double> xs;
    while (const std::optional<LinePlace> place = placeAlongLine(line, false, 40.0, 10.0, space)) xs.push_back(place->x);
    EXPECT_EQ(xs, (std::vector<double>{200, 100, 300, 150, 250, 50, 350}));

    LabelSpace held({0.0, 0.0, 400.0, 200.0});
    held.take({0.0, 90.0, 400.0, 110.0});
    EXPECT_FALSE(placeAlongLine(line, false, 40.0, 10.0, held));
}

// At 10 user units a character (a font of 50/3), a width of 100 holds ten characters.
TEST(LabelPlacement, WrapsTextAtSpacesKeepingANumberWithItsUnit) {
    struct Case { const char* text; std::vector<std::string> expected; };
    const Case kCases[] = {
        {"",                          {""}},
        {"ten chars.",                {"ten chars."}},                  // exactly full
        {"elevenchars",               {"elevenchars"}},                 // one word too wide stays whole
        {"eleven char",               {"eleven", "char"}},
        {"a b  c",                    {"a b c"}},                       // a run of spaces is one break
        {"every 10 %, from",          {"every", "10 %, from"}},
        {"exceeding 2 in (%)",        {"exceeding", "2 in (%)"}},
        {"of 2000 samples each time", {"of", "2000 samples", "each time"}},
        {"unbreakable-and-long word", {"unbreakable-and-long", "word"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrappedLines(c.text, 50.0 / 3.0, 100.0), c.expected);
    }
}

}  // namespace
}  // namespace morvex
