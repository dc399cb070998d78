/*
 * Writes Table 7 through forEachResultPage. Each page repeats the title, the group's point numbers
 * and the depth heading, then one row per sublayer of the run with its settlement at each point of
 * the group. After a group's last page come its total row and then its plot records, so the report
 * and the plot file advance group by group.
 */
#include "legacy/SettlementTable.h"

#include "legacy/Page.h"
#include "legacy/PlotFile.h"
#include "legacy/ResultPage.h"
#include "legacy/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeSettlementTable(RecordSink& out, RecordSink& plot, const Problem& problem, const SoilProfile& profile,
                 const Results& results) {
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    // This flag is shared by every group, so only the table's very first page lacks the
    // continuation label.
    bool continued = false;
    forEachResultPage(
        problem.points.size(), profile.sublayers.size(),
        [&](PointGroup group, SublayerRun run) {
            startPage(out, problem, PageKind::Plain);
            writeFormatted<"(6X,'TABLE 7 - COMPUTED SETTLEMENT IN ',A11,A6,/)">(out, labels.settlement,
                                                                                continuationLabel(continued));
            continued = true;
            writeFormatted<"(/,6X,'SETTLEMENT',/,7X,'POINT NO.',2X,7(6X,I2))">(out,
                                                                             groupPointNumbers(problem, group).view());
            writeFormatted<"(/,8X,'DEPTH, ',A2)">(out, labels.length);
            for (std::size_t k = run.top; k < run.end; ++k) {
                GroupRow row;
                for (std::size_t p = group.first; p < group.end; ++p) {
                    // Each point's vector is indexed by sublayer, so a row reads one depth across
                    // the group's points.
                    row.values[row.count++] = results.sublayerSettlement(p)[k];
                }
                // Three decimals in the depth here, two in Table 6.
                writeFormatted<"(/,8X,F7.3,5X,7F8.3)">(out, profile.midpointDepth(k), row.view());
            }
        },
        [&](PointGroup group) {
            // On the group's last page; without sublayers straight after the previous text.
            GroupRow totals;
            // Totals are written even without sublayers, when the group has no page and the row
            // follows the previous text directly.
            for (std::size_t p = group.first; p < group.end; ++p) totals.values[totals.count++] = results.totalSettlement(p);
            writeFormatted<"(/,10X,A10,7F8.3)">(out, labels.total, totals.view());
            // The plot records cover the same [first, end) points as the totals just written.
            writePlotPoints(plot, problem, results, group.first, group.end);
        });
}

}  // namespace morvex
