/*
 * Writes data errors on the report. A single error gets a banner with its message; the loaded
 * areas that failed the shape or boundary test are listed from the reader's diagnostics.
 */
#include "legacy/DataErrorReport.h"

#include <vector>

#include "textio/RecordWriter.h"
#include "textio/TextWord.h"

namespace morvex {
namespace {

// Collects, in diagnostic order, the ids of the areas whose diagnostic has the given kind.
// place.area is 1-based, hence the minus one. Two diagnostics for the same area list its id twice.
std::vector<TextWord> areaIds(const Problem& problem, std::span<const Diagnostic> errors, DiagnosticKind kind) {
    std::vector<TextWord> ids;
    for (const Diagnostic& error : errors) {
        if (error.kind == kind) ids.push_back(TextWord::fromText(problem.areas[static_cast<std::size_t>(error.place.area - 1)].id));
    }
    return ids;
}

}  // namespace

void writeDataError(RecordSink& out, std::string_view message) {
    writeFormatted<"(/,/,'************ERROR**************',/,A,/,/)">(out, message);
}

void writeAreaErrors(RecordSink& report, RecordSink& log, const Problem& problem, std::span<const Diagnostic> errors) {
    // The lists go to both sinks through the tee, while the closing "1" record goes to the report
    // alone.
    TeeSink both(report, log);
    const std::vector<TextWord> badShapes = areaIds(problem, errors, DiagnosticKind::BadShape);
    // An empty list writes nothing, not even its heading.
    if (!badShapes.empty()) {
        writeFormatted<"(/,/,/,/,12X,'THE SHAPE IS INCORRECT FOR THESE LOADED AREAS:',/,/,10X,10(A4,2X))">(
            both, std::span<const TextWord>(badShapes));
    }
    const std::vector<TextWord> offBoundary = areaIds(problem, errors, DiagnosticKind::OffBoundary);
    if (!offBoundary.empty()) {
        writeFormatted<"(/,/,/,/,12X,'THE FOLLOWING LOADED AREAS ARE NOT LOCATED AT ','A BOUNDARY LAYER:',/,/,10X,10(A4,2X))">(
            both, std::span<const TextWord>(offBoundary));
    }
    writeFormatted<"('1')">(report);
}

}  // namespace morvex
