/*
 * Writes Table 1 on a new plain page: the unit system code with its legend, then the counts of
 * layers, compressibilities, points and loaded areas.
 */
#include "report/ControlTable.h"

#include "report/Page.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeTable1(RecordSink& out, const ProblemData& problem) {
    startPage(out, problem, PageKind::Plain);
    // The five I4 fields take the arguments in order, so the arguments must follow the labels.
    writeFormatted<"(6X,'TABLE 1 - PROBLEM CONTROL PARAMETERS',/,/,11X,'COMPUTATION UNITS                   =',I4,/,11X,'     1 = U.S. GRAVITATIONAL SYSTEM',/,11X,'     2 = S.I. ABSOLUTE SYSTEM',/,11X,'NUMBER OF SOIL LAYERS               =',I4,/,11X,'NUMBER OF SOIL COMPRESSIBILITIES    =',I4,/,11X,'NUMBER OF SETTLEMENT POINTS         =',I4,/,11X,'NUMBER OF LOADED AREAS              =',I4,/)">(
        out, problem.unitSystem, problem.layerCount, problem.curveCount, problem.pointCount,
        problem.areaCount);
}

}  // namespace morvex
