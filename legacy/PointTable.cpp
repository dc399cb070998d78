/*
 * Writes Table 4 on one page: a row per settlement point with its number, coordinates and starting
 * layer. The heading carries the length unit label under both coordinates.
 */
#include "legacy/PointTable.h"

#include "legacy/Page.h"
#include "legacy/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writePointTable(RecordSink& out, const Problem& problem) {
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    startPage(out, problem, PageKind::Plain);
    writeFormatted<"(6X,'TABLE 4 - SETTLEMENT POINT DATA',/)">(out);
    writeFormatted<"(6X,'POINT   POINT COORDINATES   LAYER',/,6X,' NO,       X          Y      NO.*',/,17X,A2,9X,A2,/)">(
        out, labels.length, labels.length);
    for (const SettlementPoint& point : problem.points) {
        // The point number and the starting layer each go in a two-digit I2 field.
        writeFormatted<"(7X,I2,3X,F8.2,2X,F8.2,5X,I2)">(out, point.number, point.x, point.y, point.startLayer);
    }
    writeFormatted<"(/,6X,'* NUMBER OF SOIL LAYER AT WHICH SETTLEMENT ','COMPUTATION BEGINS')">(out);
}

}  // namespace morvex
