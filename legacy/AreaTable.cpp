#include "legacy/AreaTable.h"

#include <cassert>
#include <cstdint>

#include "legacy/Page.h"
#include "legacy/PlotFile.h"
#include "legacy/UnitLabels.h"
#include "textio/RecordWriter.h"
#include "textio/TextWord.h"

namespace morvex {

void writeAreaTable(RecordSink& out, RecordSink& plot, const Problem& problem) {
    assert(!problem.areas.empty());
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    // The table is one page whatever its length: no area is left out of the report, and the
    // plot file's count names the last area listed.
    startPage(out, problem, PageKind::Table5Or6);
    writeFormatted<"(6X,'TABLE 5 - LOADED AREA INFORMATION',1X,A6,/)">(out, continuationLabel(false));
    writeFormatted<"(6X,'AREA AREA  LOADED AREA CENTER   AREA DIMEN.   AREA',3X,'SUSTAINED   AREA',/,7X,'ID  SHAPE  X-COORD  Y-COORD   ','XLEN    YLEN  SLOPE    LOADING    ELEV',/,21X,A2,7X,A2,6X,A2,6X,A2,14X,A3,7X,A2,/)">(
        out, labels.length, labels.length, labels.length, labels.length, labels.pressure, labels.length);
    writePlotAreaHeader(plot, static_cast<std::int32_t>(problem.areas.size()));
    for (const LoadedArea& area : problem.areas) {
        writeFormatted<"(6X,A4,1X,I3,2X,2(F9.2),F7.2,F8.2,F7.3,4X,F7.3,F8.2)">(
            out, TextWord::fromText(area.id), area.shape, area.x, area.y, area.xLength, area.yLength, area.slope,
            area.loading, area.elevation);
        writePlotArea(plot, area);
    }
}

}  // namespace morvex
