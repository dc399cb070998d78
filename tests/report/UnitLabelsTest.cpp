#include "report/UnitLabels.h"

#include <gtest/gtest.h>

#include "morvex/problem.hpp"

namespace morvex {
namespace {

// Each label is printed with an A descriptor of its width: a label of another length
// would be right-justified or cut. Headings and titles check the texts themselves.
TEST(UnitLabels, HaveTheWidthsOfTheirFields) {
    for (const std::int32_t system : {kUnitSystemUS, kUnitSystemSI}) {
        SCOPED_TRACE(system);
        const UnitLabels& labels = unitLabels(system);
        EXPECT_EQ(labels.weightWord.size(), 4u);
        EXPECT_EQ(labels.weightSecondWord.size(), 7u);
        EXPECT_EQ(labels.length.size(), 2u);
        EXPECT_EQ(labels.unitWeight.size(), 8u);
        EXPECT_EQ(labels.pressure.size(), 3u);
        EXPECT_EQ(labels.settlement.size(), 11u);
        EXPECT_EQ(labels.total.size(), 10u);
    }
}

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
