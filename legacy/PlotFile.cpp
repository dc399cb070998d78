/*
 * Writes the plot output file record by record: the area header and the per-area records, the
 * point count and the per-point records, and the END record. The functions hold no state and write
 * in whatever order they are called, so callers must keep the sections in order.
 */
#include "legacy/PlotFile.h"

#include <cassert>

#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"
#include "textio/TextWord.h"

namespace morvex {

void writePlotAreaHeader(RecordSink& plot, std::int32_t lastArea) {
    writeFormatted<"('LDS')">(plot);
    // The count is list-directed, unlike the formatted area records that follow it.
    writeList(plot, lastArea);
}

void writePlotArea(RecordSink& plot, const LoadedArea& area) {
    // The id goes on its own A4 record, ahead of the values record.
    writeFormatted<"(A4)">(plot, TextWord::fromText(area.id));
    writeFormatted<"(1X,I3,2X,2(F9.2),F7.2,F8.2,F7.3,4X,F7.3,F8.2)">(
        plot, area.shape, area.x, area.y, area.xLength, area.yLength, area.slope, area.loading,
        area.elevation);
}

void writePlotPointCount(RecordSink& plot, std::int32_t pointCount) {
    writeList(plot, pointCount);
}

void writePlotPoints(RecordSink& plot, const Problem& problem, const Results& results, std::size_t first,
                     std::size_t last) {
    assert(first <= last && last <= problem.points.size());
    for (std::size_t p = first; p < last; ++p) {
        const SettlementPoint& point = problem.points[p];
        // The mark carries the point's index in the input, not its number; above 99 the
        // I2 field shows asterisks.
        writeFormatted<"(A2,I2)">(plot, "# ", static_cast<std::int32_t>(p + 1));
        // The settlement is read from the results at the same 0-based index as the point.
        writeList(plot, point.x, point.y, results.totalSettlement(p));
    }
}

void writePlotEnd(RecordSink& plot) {
    writeFormatted<"('END')">(plot);
}

}  // namespace morvex
