/*
 * Writes the plot output file's records: an LDS header, then for each area its id and one
 * fixed-format line. Points follow as a count, then per point a mark plus x, y and total
 * settlement in list-directed form, and END closes the file.
 */
#include "report/PlotFile.h"

#include <cassert>
#include <cstddef>

#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writePlotAreaHeader(RecordSink& plot, std::int32_t lastArea) {
    writeFormatted<"('LDS')">(plot);
    writeList(plot, lastArea);
}

void writePlotArea(RecordSink& plot, const LoadedArea& area) {
    writeFormatted<"(A4)">(plot, area.id);
    writeFormatted<"(1X,I3,2X,2(F9.2),F7.2,F8.2,F7.3,4X,F7.3,F8.2)">(
        plot, area.shape, area.x, area.y, area.xLength, area.yLength, area.slope, area.loading,
        area.elevation);
}

void writePlotPointCount(RecordSink& plot, std::int32_t pointCount) {
    writeList(plot, pointCount);
}

void writePlotPoints(RecordSink& plot, const ProblemData& problem, std::int32_t firstPoint,
                     std::int32_t lastPoint) {
    // Points are 1-based indices into problem.points, and each total is read from problem.grid at
    // that same index.
    assert(firstPoint >= 1 && lastPoint <= kMaxPoints);
    for (std::int32_t p = firstPoint; p <= lastPoint; ++p) {
        const auto index = static_cast<std::size_t>(p);
        const SettlementPoint& point = problem.points[index];
        // The mark carries the point's index in the input, not its number; above 99 the
        // I2 field shows asterisks.
        writeFormatted<"(A2,I2)">(plot, "# ", p);
        writeList(plot, point.x, point.y, problem.grid.totalSettlement[index]);
    }
}

void writePlotEnd(RecordSink& plot) {
    writeFormatted<"('END')">(plot);
}

}  // namespace morvex
