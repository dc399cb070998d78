// The lint of a problem: warnings (severity Advice) about values that are valid but likely
// slips, such as a layer bottom off the 0.5-unit sublayer grid, table pressures that do not
// increase, a unit weight in another unit, strains typed as fractions, a rectangle's angle in
// degrees, a curve's slope of the other sign, point labels the legacy tables print as **, and
// repeated points. They change nothing a run accepts or computes.
#pragma once

#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "morvex/visibility.hpp"

namespace morvex {

// The warnings: the layers' (sublayer grid, then unit weights), each curve's, the points', the
// areas'. Each names its item by position (layer, curve and table point, point, area) and by
// its path in the problem, which is its JSON pointer ("/layers/1/bottomDepth"); `describe`
// words it. Reentrant; throws std::bad_alloc only.
MORVEX_CXX_API std::vector<Diagnostic> lintProblem(const Problem& problem);

}  // namespace morvex
