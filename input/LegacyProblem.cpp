// The input data file read for the programming interfaces: the legacy reader with its echo
// discarded and a depth table of its own, so nothing outlives the call and nothing is shared.
#include <array>

#include "input/ProblemReader.h"
#include "model/ProblemCheck.h"
#include "morvex/morvex.hpp"
#include "platform/FileAccess.h"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {

ProblemRead readLegacyProblemText(std::string_view text) {
    ProblemRead read;
    RecordSource input{std::string(text)};
    DiscardSink console;
    std::array<float, kMaxLayers + 1> depthTable{};
    const ReaderChannels channels{input, console, depthTable};
    ReaderOutcome outcome = readProblem(channels, read.problem);
    if (outcome.result == ReadResult::Complete) outcome = readPileBlock(channels, read.problem);
    if (outcome.result != ReadResult::Complete) {
        read.errors = std::move(outcome.errors);
        return read;
    }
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
