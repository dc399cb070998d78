// The data errors of an input data file in the one order the legacy run meets them, for the
// run (which stops at the first) and for the check and the interfaces (which list them all).
#pragma once

#include <string_view>
#include <vector>

#include "input/ProblemReader.h"
#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"

namespace morvex {

// After a read of the whole file (`read`: the reader's outcome of the problem and the pile
// block): the reader's fault, which stopped it, alone; or every loaded area's bad shape and
// boundary, in input order, which the run lists together; or, for a file read complete, the
// curve and starting-layer references and the table strains, then the depth of the soil
// column (the run's capacity of sublayers), then the table pressures, which the report's
// Table 3 meets last. Empty for a file the run computes.
std::vector<Diagnostic> legacyDataErrors(const Problem& problem, const InputRead& read);

// The whole input data file read without a console, in the legacy order: the problem and its
// data errors, with the trace of the records read when one is given.
struct LegacyRead {
    Problem problem;
    std::vector<Diagnostic> errors;
};
LegacyRead readLegacyInput(std::string_view text, std::vector<RecordTrace>* trace = nullptr);

}  // namespace morvex
