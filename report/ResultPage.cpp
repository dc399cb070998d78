/*
 * Collects the numbers of points first to last, in input order, for one column group of a result
 * page.
 */
#include "report/ResultPage.h"

#include <cassert>

namespace morvex {

GroupPointNumbers groupPointNumbers(const ProblemData& problem, std::int32_t first, std::int32_t last) {
    assert(first >= 1 && last >= first && last - first < kPointsPerGroup && last <= kMaxPoints);
    GroupPointNumbers group;
    for (std::int32_t p = first; p <= last; ++p) {
        // count starts at 0 and the assertion allows at most seven points, so the index stays
        // within numbers.
        group.numbers[group.count++] = problem.points[static_cast<std::size_t>(p)].number;
    }
    return group;
}

}  // namespace morvex
