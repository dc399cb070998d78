// The input data file read for the programming interfaces: the legacy reader with its echo
// discarded and a depth table of its own, so nothing outlives the call and nothing is shared.
#include <array>

#include "input/ProblemReader.h"
#include "model/ProblemCheck.h"
#include "morvex/problem_io.hpp"
#include "platform/FileAccess.h"
#include "platform/FloatEnvironment.h"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {

ProblemRead readLegacyProblemText(std::string_view text) {
    ProblemRead read;
    ReaderOutcome outcome = readProblemSilently(text, read.problem);
    if (outcome.result != ReadResult::Complete) {
        read.errors = std::move(outcome.errors);
        return read;
    }
    // The checks of the whole problem round in the pinned environment too (table strains).
    const PinnedFloatEnvironment pinned;
    read.errors = checkProblem(read.problem);
    return read;
}

ProblemRead readLegacyProblem(const std::filesystem::path& path) {
    const std::string name = path.string();
    const std::optional<std::string> bytes = readWholeFile(name);
    if (!bytes) {
        ProblemRead read;
        Diagnostic error;
        error.kind = DiagnosticKind::FileUnreadable;
        error.field = name;
        error.message = "CANNOT READ THE INPUT DATA FILE: '" + name + "'";
        read.errors.push_back(std::move(error));
        return read;
    }
    return readLegacyProblemText(*bytes);
}

}  // namespace morvex
