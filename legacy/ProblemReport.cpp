/*
 * Writes the complete report and plot file for a problem whose read had no data errors and whose
 * analysis completed. The preamble and the control, sublayer, curve and point tables come first.
 * Then come the area table with the plot's area section, the stress table with its warnings, and
 * the settlement table with the plot's point records. The run log gets the stress progress line
 * and a copy of each warning.
 */
#include "legacy/ProblemReport.h"

#include <cassert>
#include <cstdint>

#include "legacy/AreaTable.h"
#include "legacy/ControlTable.h"
#include "legacy/CurveTable.h"
#include "legacy/Page.h"
#include "legacy/PlotFile.h"
#include "legacy/PointTable.h"
#include "legacy/RunLog.h"
#include "legacy/SettlementTable.h"
#include "legacy/StressTable.h"
#include "legacy/SublayerTable.h"

namespace morvex {

// The steps of engine/RunSequence's readAnalyseAndRender after a read without data errors,
// in its order: the tables and the plot file's sections interleave as the run writes them.
void writeProblemReport(RecordSink& report, RecordSink& plot, RecordSink& log, const Problem& problem,
                        const Results& results, const PreambleNames& names, const LocalDateTime& now) {
    // The point counts must match because the stress and settlement tables read the results by
    // point index.
    assert(results.completed() && results.pointCount() == problem.points.size());
    const SoilProfile& profile = results.profile;
    const auto areaCount = static_cast<std::int32_t>(problem.areas.size());
    const auto groupCount = static_cast<std::int32_t>(problem.pileGroups.size());
    const auto pointCount = static_cast<std::int32_t>(problem.points.size());

    writePreamble(report, names, now);
    writeControlTable(report, problem);
    writeSublayerTable(report, problem, profile);
    writeCurveTable(report, problem);
    writePointTable(report, problem);
    if (areaCount > 0) {
        writeAreaTable(report, plot, problem);
    } else {
        // With no areas there is no Table 5 page, but the plot file still gets its LDS header with
        // a count of 0.
        writePlotAreaHeader(plot, 0);
    }
    writeStressProgress(log, areaCount, groupCount, pointCount);
    // Without points, the stress table, its warnings and the settlement table are all left out.
    // The plot file still records a point count of 0.
    if (pointCount > 0) {
        writeStressTable(report, problem, profile, results);
        // Each warning goes to the report and the log together.
        TeeSink both(report, log);
        for (const Diagnostic& warning : results.warnings) writeStressWarning(both, warning);
    }
    writePlotPointCount(plot, pointCount);
    if (pointCount > 0) writeSettlementTable(report, plot, problem, profile, results);
    writePlotEnd(plot);
    // This final form-feed record ends the report.
    writePageEject(report);
}

}  // namespace morvex
