#include "report/SublayerTable.h"

#include <cassert>
#include <cstddef>

#include "report/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeTable2(RecordSink& out, const ProblemData& problem) {
    assert(problem.sublayerCount <= kMaxSublayers);
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    writeFormatted<"(/,/,/,6X,'TABLE 2 - SOIL AND LAYER INFORMATION',/)">(out);
    writeFormatted<"(6X,'SOIL  DEPTH TO   LAYER   LAYER',4X,A4,3X,'SOIL OVERBURDEN INIT VERTICAL',/,3X,'SUBLAYER  CENTER  THICKNESS',' THICK.',2X,A7,' COMP  PRESSURE   STRAIN (F0)',/,7X,'NO.',5X,A2,8X,A2,4X,'FACTOR ',A8,'  NO.',4X,A3,11X,'%',/)">(
        out, labels.weightWord, labels.weightSecondWord, labels.length, labels.length,
        labels.unitWeight, labels.pressure);
    for (std::int32_t k = 1; k <= problem.sublayerCount; ++k) {
        const Sublayer& sublayer = problem.sublayers[static_cast<std::size_t>(k)];
        // Level 2k is the sublayer's midpoint. The scale factor 2P prints the strain
        // fraction as a percentage, exactly (a decimal shift, not a float product).
        const float midpointDepth = problem.grid.levelDepth[static_cast<std::size_t>(2 * k)];
        writeFormatted<"(6X,I3,2F10.2,F7.2,F10.2,I4,F10.3,4X,2P,F8.3)">(
            out, sublayer.number, midpointDepth, sublayer.thickness, sublayer.thicknessFactor,
            sublayer.unitWeight, sublayer.curveNumber, sublayer.overburden, sublayer.initialStrain);
    }
}

}  // namespace morvex
