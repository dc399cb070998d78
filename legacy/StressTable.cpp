/*
 * Writes Table 6 through forEachResultPage. Every page repeats the title, the group's point
 * numbers and the depth and stress heading, then lists for each sublayer of the run its midpoint
 * depth and the average stress increase at each point of the group. Pages run group by group, and
 * a problem without sublayers gets no page.
 */
#include "legacy/StressTable.h"

#include "legacy/Page.h"
#include "legacy/ResultPage.h"
#include "legacy/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeStressTable(RecordSink& out, const Problem& problem, const SoilProfile& profile, const Results& results) {
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    // Shared across all groups, so only the first page lacks the continuation label.
    bool continued = false;
    // The group-end callback does nothing, since Table 6 has no total row.
    forEachResultPage(
        problem.points.size(), profile.sublayers.size(),
        [&](PointGroup group, SublayerRun run) {
            startPage(out, problem, PageKind::Table5Or6);
            writeFormatted<"(6X,'TABLE 6 = AVERAGE STRESS INCREASE ',A6,/)">(out, continuationLabel(continued));
            continued = true;
            writeFormatted<"(/,6X,'SETTLEMENT',/,7X,'POINT NO.',2X,7(6X,I2))">(out,
                                                                             groupPointNumbers(problem, group).view());
            writeFormatted<"(/,8X,'DEPTH, ',A2,20X,'STRESS, ',A3)">(out, labels.length, labels.pressure);
            for (std::size_t k = run.top; k < run.end; ++k) {
                GroupRow row;
                for (std::size_t p = group.first; p < group.end; ++p) {
                    row.values[row.count++] = results.averageIncrease(p)[k];
                }
                writeFormatted<"(/,8X,F7.2,5X,7F8.3)">(out, profile.midpointDepth(k), row.view());
            }
        },
        [](PointGroup) {});
}

}  // namespace morvex
