#include "input/LegacyOrder.h"

#include <algorithm>
#include <optional>

#include "model/ProblemCheck.h"
#include "platform/FloatEnvironment.h"

namespace morvex {

std::vector<Diagnostic> legacyDataErrors(const Problem& problem, const InputRead& read) {
    if (read.end != ReadEnd::Complete) return read.errors;
    // Every shape, boundary and pile type was tested as it was read: what is left of the rules
    // of a problem are references, strains and pressures, in that order.
    std::vector<Diagnostic> errors = checkProblem(problem);
    const auto pressures = std::stable_partition(errors.begin(), errors.end(), [](const Diagnostic& error) {
        return error.kind != DiagnosticKind::CurvePressure;
    });
    if (std::optional<Diagnostic> depth = sublayerCapacityError(problem)) errors.insert(pressures, std::move(*depth));
    return errors;
}

LegacyRead readLegacyInput(std::string_view text, std::vector<RecordTrace>* trace) {
    LegacyRead read;
    const InputRead outcome = readProblemSilently(text, read.problem, trace);
    // The checks of the whole problem round in the pinned environment too (table strains).
    const PinnedFloatEnvironment pinned;
    read.errors = legacyDataErrors(read.problem, outcome);
    return read;
}

}  // namespace morvex
