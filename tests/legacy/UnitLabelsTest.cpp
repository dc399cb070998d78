#include "legacy/UnitLabels.h"

#include <gtest/gtest.h>

#include "morvex/problem.hpp"

namespace morvex {
namespace {

// Our choice for unit systems other than 1 and 2: the U.S. labels, like the U.S. factors,
// so the printed units always name the units the numbers were computed in.
TEST(UnitLabels, GiveTheUSLabelsForEveryValueButTwo) {
    EXPECT_EQ(unitLabels(kUnitSystemSI).length, "M ");
    EXPECT_EQ(lengthFactor(kUnitSystemSI), 1000.0f);
    for (const std::int32_t system : {1, 0, 3, -1}) {
        SCOPED_TRACE(system);
        EXPECT_EQ(unitLabels(system).length, "FT");
        EXPECT_EQ(unitLabels(system).total, "TOTAL(In.)");
        EXPECT_EQ(lengthFactor(system), 12.0f);
        EXPECT_EQ(gravityFactor(system), 1.0f);
    }
}

}  // namespace
}  // namespace morvex
