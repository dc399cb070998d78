/*
 * Writes Table 6, the average stress increase at each sublayer midpoint. It uses the same grouping
 * and paging as Table 7, but on Table5Or6 pages, with depth printed to two decimals and with
 * neither a total row nor plot output. Without sublayers the inner loop never runs, so nothing at
 * all is written, and the same holds without points.
 */
#include "report/StressTable.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>

#include "report/Page.h"
#include "report/ResultPage.h"
#include "report/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeTable6(RecordSink& out, const ProblemData& problem) {
    assert(problem.pointCount <= kMaxPoints && problem.sublayerCount <= kMaxSublayers);
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    bool continued = false;
    // All sublayers of points 1 to 7 first, then those of points 8 to 14, and so on.
    for (std::int32_t first = 1; first <= problem.pointCount; first += kPointsPerGroup) {
        const std::int32_t last = std::min(first + kPointsPerGroup - 1, problem.pointCount);
        const auto groupSize = static_cast<std::size_t>(last - first + 1);
        const GroupPointNumbers numbers = groupPointNumbers(problem, first, last);
        for (std::int32_t top = 1; top <= problem.sublayerCount; top += kSublayersPerPage) {
            // Clamps the last page's rows: e.g. with 20 rows per page and 25 sublayers, the pages
            // cover 1 to 20 and 21 to 25.
            const std::int32_t bottom = std::min(top + kSublayersPerPage - 1, problem.sublayerCount);
            startPage(out, problem, PageKind::Table5Or6);
            // Every page after the very first, in this group or a later one, carries the
            // continuation label.
            writeFormatted<"(6X,'TABLE 6 = AVERAGE STRESS INCREASE ',A6,/)">(out, continuationLabel(continued));
            continued = true;
            writeFormatted<"(/,6X,'SETTLEMENT',/,7X,'POINT NO.',2X,7(6X,I2))">(out, numbers.view());
            writeFormatted<"(/,8X,'DEPTH, ',A2,20X,'STRESS, ',A3)">(out, labels.length, labels.pressure);
            for (std::int32_t k = top; k <= bottom; ++k) {
                const auto sublayer = static_cast<std::size_t>(k);
                // Level 2k is the sublayer's midpoint; a row holds the group's points.
                const float midpointDepth = problem.grid.levelDepth[2 * sublayer];
                const std::span<const float> increases =
                    std::span<const float>(problem.grid.averageIncrease[sublayer])
                        .subspan(static_cast<std::size_t>(first), groupSize);
                writeFormatted<"(/,8X,F7.2,5X,7F8.3)">(out, midpointDepth, increases);
            }
        }
    }
}

}  // namespace morvex
