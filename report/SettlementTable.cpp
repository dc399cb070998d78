/*
 * Writes Table 7, the computed settlement of every point at every sublayer midpoint, in groups of
 * kPointsPerGroup points. Each group takes one or more pages of up to kSublayersPerPage sublayer
 * rows. Each page opens with startPage and a header whose continuation label is set from the
 * second page on, across groups too. After a group's pages come its row of total settlements and
 * then its points in the plot sink through writePlotPoints.
 */
#include "report/SettlementTable.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>

#include "report/Page.h"
#include "report/PlotFile.h"
#include "report/ResultPage.h"
#include "report/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeTable7(RecordSink& out, RecordSink& plot, const ProblemData& problem) {
    assert(problem.pointCount <= kMaxPoints && problem.sublayerCount <= kMaxSublayers);
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    bool continued = false;
    for (std::int32_t first = 1; first <= problem.pointCount; first += kPointsPerGroup) {
        // The last group is cut at pointCount: with a group size of 7 and 10 points, first = 8
        // gives last = min(14, 10) = 10 and groupSize 3.
        const std::int32_t last = std::min(first + kPointsPerGroup - 1, problem.pointCount);
        // Point numbers serve directly as offsets, so the settlement rows are read from index 1
        // and their element 0 is skipped.
        const auto groupStart = static_cast<std::size_t>(first);
        const auto groupSize = static_cast<std::size_t>(last - first + 1);
        const GroupPointNumbers numbers = groupPointNumbers(problem, first, last);
        for (std::int32_t top = 1; top <= problem.sublayerCount; top += kSublayersPerPage) {
            const std::int32_t bottom = std::min(top + kSublayersPerPage - 1, problem.sublayerCount);
            startPage(out, problem, PageKind::Plain);
            writeFormatted<"(6X,'TABLE 7 - COMPUTED SETTLEMENT IN ',A11,A6,/)">(
                out, labels.settlement, continuationLabel(continued));
            continued = true;
            writeFormatted<"(/,6X,'SETTLEMENT',/,7X,'POINT NO.',2X,7(6X,I2))">(out, numbers.view());
            writeFormatted<"(/,8X,'DEPTH, ',A2)">(out, labels.length);
            for (std::int32_t k = top; k <= bottom; ++k) {
                const auto sublayer = static_cast<std::size_t>(k);
                // Level 2k is the sublayer's midpoint; three decimals here, two in Table 6.
                const float midpointDepth = problem.grid.levelDepth[2 * sublayer];
                const std::span<const float> settlements =
                    std::span<const float>(problem.grid.sublayerSettlement[sublayer]).subspan(groupStart, groupSize);
                writeFormatted<"(/,8X,F7.3,5X,7F8.3)">(out, midpointDepth, settlements);
            }
        }
        // On the group's last page; without sublayers straight after the previous text.
        const std::span<const float> totals =
            std::span<const float>(problem.grid.totalSettlement).subspan(groupStart, groupSize);
        writeFormatted<"(/,10X,A10,7F8.3)">(out, labels.total, totals);
        writePlotPoints(plot, problem, first, last);
    }
}

}  // namespace morvex
