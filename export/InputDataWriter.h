// A problem written as an input data file, for a host that runs the legacy engine: the records
// its reader takes, strains and slopes in percent, LF line ends. Only a problem the file can
// hold is written: its counts within the reader's capacities, one line per text record. The
// file has no place for soil parameters, a water table, a time analysis or the loads' timing;
// the caller converts the first two (soil/SoilParameters) and is told of the others.
#pragma once

#include <string>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"

namespace morvex {

struct InputDataFile {
    std::string text;                    // the file; empty when `errors` is not
    std::vector<Diagnostic> errors;      // why the problem does not fit the file
    std::vector<std::string> leftOut;    // what the file has no place for, in words
};

// Precondition: the problem has no soil parameters and no water table (engineProblem).
// Every float is written in the fewest digits that read back to it; a strain or slope in the
// percent whose float times 0.01 gives it back (the nearest, for the rare strain no percent gives).
InputDataFile writeInputDataFile(const Problem& problem);

}  // namespace morvex
