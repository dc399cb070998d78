#include "legacy/RunLog.h"

#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeStressProgress(RecordSink& log, std::int32_t areaCount, std::int32_t pileGroupCount,
                         std::int32_t pointCount) {
    writeList(log, areaCount, pileGroupCount);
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
    if (warning.kind == DiagnosticKind::StressAboveCurve) {
        writeFormatted<"(/,/,'*********** WARNING *************',/,' THE CALCULATED STRESS ',F10.4,/,' IS HIGHER THAN THE LARGEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.',/)">(
            out, warning.stress, warning.pressure, warning.curve);
    } else if (warning.kind == DiagnosticKind::StressBelowCurve) {
        writeFormatted<"(/,/,'*********** WARNING *************',/,' THE CALCULATED STRESS ',F10.4,/,' IS SMALLER THAN THE SMALLEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.',/)">(
            out, warning.stress, warning.pressure, warning.curve);
    }
}

}  // namespace morvex
