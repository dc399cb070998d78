// The input data file read for the programming interfaces: the legacy reader with a depth
// table of its own, so nothing outlives the call and nothing is shared, and its data errors in
// the legacy run's order.
#include "input/LegacyOrder.h"
#include "morvex/problem_io.hpp"
#include "platform/FileAccess.h"

namespace morvex {

ProblemRead readLegacyProblemText(std::string_view text) {
    LegacyRead legacy = readLegacyInput(text);
    ProblemRead read;
    read.problem = std::move(legacy.problem);
    read.errors = std::move(legacy.errors);
    return read;
}

ProblemRead readLegacyProblem(const std::filesystem::path& path) {
    const std::string name = path.string();
    FileRead file = readFile(name);
    if (!file.bytes) {
        ProblemRead read;
        read.errors.push_back(unreadableFileError(name, file));
        return read;
    }
    return readLegacyProblemText(*file.bytes);
}

}  // namespace morvex
