/*
 * Writes the run log's counts record and the stress phase's progress lines, and renders a
 * stress-curve warning as a banner, then the report wording one record per line, then a blank
 * record. The progress lines are built from the counts alone, so they do not depend on the
 * results.
 */
#include "legacy/RunLog.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeStressProgress(RecordSink& log, std::int32_t areaCount, std::int32_t pileGroupCount,
                         std::int32_t pointCount) {
    writeList(log, areaCount, pileGroupCount);
    // All area lines come before any pile line: 2 areas, 1 pile group and 3 points give 6 area
    // lines, then 3 pile lines.
    for (std::int32_t area = 1; area <= areaCount; ++area) {
        for (std::int32_t point = 1; point <= pointCount; ++point) {
            writeFormatted<"(5X,'COMPUTING AREA ',I3,' AT POINT ',I3)">(log, area, point);
        }
    }
    for (std::int32_t group = 1; group <= pileGroupCount; ++group) {
        for (std::int32_t point = 1; point <= pointCount; ++point) {
            writeFormatted<"(5X,'COMPUTING PILE ',I3,' AT POINT ',I3)">(log, group, point);
        }
    }
}

void writeStressWarning(RecordSink& out, const Diagnostic& warning) {
    if (warning.isError()) return;
    writeFormatted<"(/,/,'*********** WARNING *************')">(out);
    const std::string text = describe(warning, DiagnosticStyle::Report);
    // Each '\n' ends a record; text without one gives a single record. For "A\nB" the records are
    // "A" and "B", and then at passes the size.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        out.writeRecord(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    out.writeRecord("");
}

}  // namespace morvex
