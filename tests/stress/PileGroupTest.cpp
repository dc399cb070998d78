#include "stress/PileGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace morvex {
namespace {

// The fixture of every test: footprint XLEN 2, YLEN 3, spread by h/2 on every side h below
// the transfer depth, so the factor is 1/((h + 3)(h + 2)).
constexpr float kXLength = 2.0f;
constexpr float kYLength = 3.0f;

float factorAt(PileType type, float upper, float lower, float depth, float px = 0.0f,
               float py = 0.0f, float xCenter = 0.0f, float yCenter = 0.0f) {
    PileGroup group;
    group.x = xCenter;
    group.y = yCenter;
    group.xLength = kXLength;
    group.yLength = kYLength;
    group.upperPileDepth = upper;
    group.lowerPileDepth = lower;
    group.loading = 1000.0f;  // the factor is per unit of load: the load itself must not enter
    return pileGroupFactor(group, type, depth, PlanPoint{px, py});
}

// The factor h below the transfer depth; for the quarter-multiple depths below the product is
// exact, so 1/product is the only rounding.
float spread(float h) { return 1.0f / ((h + kYLength) * (h + kXLength)); }

constexpr PileType kUpper = PileType::LoadAtUpperDepth;
constexpr PileType kLower = PileType::LoadAtLowerDepth;

struct LevelCase { PileType type; float upper, lower, depth, expected; };
// Types 1 and 3 transfer at the upper and the lower depth (the other is a decoy that must not be
// used) and count from 1e-5 below it; the transfer level itself gets nothing. Near 5 a float
// step is 2^-21: 5 + 20 * 2^-21 is 9.54e-6 below the transfer depth, 5 + 21 * 2^-21 1.0014e-5.
// At a transfer depth of 0, h is the depth itself and meets the bound exactly.
const LevelCase kLevelCases[] = {
    // type   upper  lower   depth                             expected
    { kLower, 9.0f,  5.0f,  4.75f,                              0.0f          },
    { kLower, 9.0f,  5.0f,  5.0f,                               0.0f          },
    { kLower, 9.0f,  5.0f,  5.25f,                              spread(0.25f) },  // 1/(3.25 x 2.25)
    { kLower, 9.0f,  5.0f,  5.5f,                               spread(0.5f)  },  // 1/(3.5 x 2.5)
    { kLower, 9.0f,  5.0f,  6.0f,                               1.0f / 12.0f  },  // 1/(4 x 3)
    { kLower, 9.0f,  0.0f,  std::nextafter(1e-5f, 0.0f),        0.0f          },
    { kLower, 9.0f,  0.0f,  1e-5f,                              spread(1e-5f) },
    { kUpper, 5.0f,  9.0f,  5.0f,                               0.0f          },
    { kUpper, 5.0f,  9.0f,  5.0f + 9.5367431640625e-06f,        0.0f          },
    { kUpper, 5.0f,  9.0f,  5.0f + 1.0013580322265625e-05f,     spread(1.0013580322265625e-05f) },
    { kUpper, 5.0f,  9.0f,  5.5f,                               spread(0.5f)  },
    { kUpper, 5.0f,  9.0f,  8.0f,                               1.0f / 30.0f  },  // 1/(6 x 5)
};

TEST(PileGroup, TypesOneAndThreeCountFromJustBelowTheTransferDepth) {
    for (const LevelCase& c : kLevelCases) {
        SCOPED_TRACE(testing::Message() << "type=" << pileTypeCode(c.type) << " depth=" << c.depth);
        EXPECT_EQ(factorAt(c.type, c.upper, c.lower, c.depth), c.expected);
    }
}

struct TransferCase { float upper, lower, transferDepth; };
// Type 2: two thirds of the way from upper to lower (t), cut down to a multiple of 0.5.
constexpr TransferCase kTransferCases[] = {
    // upper  lower  transfer
    { 2.0f, 11.0f,  8.0f },  // t = 8
    { 2.0f, 10.0f,  7.0f },  // t = 22/3
    { 2.0f, 11.5f,  8.0f },  // t = 25/3
    { 2.0f, 12.0f,  8.5f },  // t = 26/3
    { 2.0f,  2.75f, 2.5f },  // t = 2.5: a fraction of exactly 0.5 is kept
    { 0.0f,  0.7f,  0.0f },  // t = 0.467: cut to 0
};

TEST(PileGroup, TypeTwoTransfersAtTwoThirdsCutToAHalf) {
    for (const TransferCase& c : kTransferCases) {
        SCOPED_TRACE(testing::Message() << "upper=" << c.upper << " lower=" << c.lower);
        const float t = c.transferDepth;
        // The level at the transfer depth itself counts (h = 0 is not below -1e-9); a depth a
        // millionth above it does not, nor does the level 0.25 above.
        EXPECT_EQ(factorAt(PileType::LoadTwoThirdsDown, c.upper, c.lower, t), 1.0f / 6.0f);
        EXPECT_EQ(factorAt(PileType::LoadTwoThirdsDown, c.upper, c.lower, t - 1e-6f), 0.0f);
        EXPECT_EQ(factorAt(PileType::LoadTwoThirdsDown, c.upper, c.lower, t - 0.25f), 0.0f);
        EXPECT_EQ(factorAt(PileType::LoadTwoThirdsDown, c.upper, c.lower, t + 0.25f), spread(0.25f));
    }
}

TEST(PileGroup, TypeTwoAcceptsALevelUpTo1e9AboveTheTransferDepth) {
    // With the transfer depth at 0, h = depth resolves the -1e-9 bound on both sides.
    EXPECT_EQ(factorAt(PileType::LoadTwoThirdsDown, 0.0f, 0.7f, -5e-10f), 1.0f / 6.0f);
    EXPECT_EQ(factorAt(PileType::LoadTwoThirdsDown, 0.0f, 0.7f, -2e-9f), 0.0f);
}

struct FootprintCase { float depth, px, py, expected; };
// Type 3 at 5.0 below a group centred at (10, 20). At h = 0.5 the spread footprint runs
// 10 +- 1.25 in x and 20 +- 1.75 in y; at h = 0.25 to 10 +- 1.125 in x. Each edge is tested
// on both sides: a point exactly on it is inside.
constexpr FootprintCase kFootprintCases[] = {
    // depth   px      py     expected
    { 5.25f, 11.2f,  20.0f,  0.0f              },  // outside at h = 0.25
    { 5.5f,  11.2f,  20.0f,  1.0f / 8.75f      },  // inside from h = 0.5 on
    { 5.75f, 11.2f,  20.0f,  1.0f / 10.3125f   },  // 1/(3.75 x 2.75)
    { 5.5f,  11.25f, 20.0f,  1.0f / 8.75f      },  // on the +x edge
    { 5.5f,  11.26f, 20.0f,  0.0f              },
    { 5.5f,   8.75f, 20.0f,  1.0f / 8.75f      },  // on the -x edge
    { 5.5f,   8.74f, 20.0f,  0.0f              },
    { 5.5f,  10.0f,  21.75f, 1.0f / 8.75f      },  // on the +y edge
    { 5.5f,  10.0f,  21.76f, 0.0f              },
    { 5.5f,  10.0f,  18.25f, 1.0f / 8.75f      },  // on the -y edge
    { 5.5f,  10.0f,  18.24f, 0.0f              },
    { 5.5f,  11.5f,  20.0f,  0.0f              },  // XLEN spreads along x ...
    { 5.5f,  10.0f,  21.5f,  1.0f / 8.75f      },  // ... and YLEN along y
};

TEST(PileGroup, SpreadFootprintIncludesItsEdges) {
    for (const FootprintCase& c : kFootprintCases) {
        SCOPED_TRACE(testing::Message() << "depth=" << c.depth << " at (" << c.px << ", "
                                        << c.py << ")");
        EXPECT_EQ(factorAt(PileType::LoadAtLowerDepth, 0.0f, 5.0f, c.depth, c.px, c.py, 10.0f, 20.0f), c.expected);
    }
}

TEST(PileGroup, UnknownTypeAddsNothing) {
    for (const std::int32_t type : {0, 4, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(factorAt(PileType{type}, 2.0f, 5.0f, 10.0f), 0.0f);
    }
}

}  // namespace
}  // namespace morvex
