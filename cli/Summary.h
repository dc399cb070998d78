// The table printed after a run: one row per input (file, status, points, largest total, its
// point, unit, warnings) and a total line.
#pragma once

#include <string>
#include <vector>

#include "cli/BatchRun.h"

namespace morvex {

std::string summaryTable(const std::vector<InputOutcome>& outcomes);

// The exit status of the command: the worst (highest) run status met, 0 when every run
// completed.
int worstStatus(const std::vector<InputOutcome>& outcomes);

}  // namespace morvex
