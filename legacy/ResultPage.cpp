/*
 * Collects a point group's SettlementPoint numbers, in point order, into a fixed array; the assert
 * keeps the count within kPointsPerGroup.
 */
#include "legacy/ResultPage.h"

#include <cassert>

namespace morvex {

GroupPointNumbers groupPointNumbers(const Problem& problem, PointGroup group) {
    assert(group.size() <= kPointsPerGroup && group.end <= problem.points.size());
    GroupPointNumbers numbers;
    for (std::size_t p = group.first; p < group.end; ++p) numbers.numbers[numbers.count++] = problem.points[p].number;
    return numbers;
}

}  // namespace morvex
