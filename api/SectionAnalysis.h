// The settlement along sections, for the front ends that offer them (the command line and
// Python): every section's samples analysed as points of the problem, all in one analysis.
#pragma once

#include <span>

#include "differential/DifferentialSettlement.h"
#include "morvex/analysis.hpp"
#include "morvex/problem.hpp"

namespace morvex {

// Fills each section's settlements with the final settlements of its samples (as
// sampleSection made them), analysed as the points of `problem` (withSamplePoints). Throws
// what the analysis throws, and std::runtime_error when it does not complete.
void analyseSections(const Problem& problem, std::span<SectionResults> sections, const Options& options);

}  // namespace morvex
