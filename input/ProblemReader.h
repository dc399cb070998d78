// Reads the input data file into ProblemData, echoing it on the console record by record
// and applying the unit conversions once, when each value is read.
#pragma once

#include <string>

#include "input/InputFault.h"
#include "input/ProblemData.h"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {

struct InputUnits {
    RecordSource& input;
    RecordSink& console;
    RecordSink& output;  // the report, for data-error messages
    RecordSink& log;     // the run log, for data-error messages
    std::string message = {};  // the last data-error message written, for the caller
};

enum class ReadResult : std::uint8_t {
    Complete,      // every record read, both data-error lists empty
    AreaErrors,    // every record read, a bad shape or an off-boundary elevation listed
    CurveTooLong,  // a curve declares more than 48 points; nothing after its title was read
    Fault,         // see the InputFault; its message is already written
};

struct ReaderOutcome {
    ReadResult result = ReadResult::Complete;
    InputFault fault = InputFault::None;
};

// From the title to the last loaded area.
ReaderOutcome readProblem(ProblemData& problem, InputUnits& units);

// The pile block; its groups become LoadedArea records areaCount+1.. with shape 3.
ReaderOutcome readPileBlock(ProblemData& problem, InputUnits& units);

}  // namespace morvex
