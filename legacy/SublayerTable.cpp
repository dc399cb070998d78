/*
 * Writes Table 2 below whatever the page already holds: the title, a three-line heading whose unit
 * words come from unitLabels for the problem's unit system, and one row per sublayer in profile
 * order. Each row's depth is computed by the profile at the sublayer's midpoint and is not stored
 * on the sublayer.
 */
#include "legacy/SublayerTable.h"

#include <cstddef>
#include <cstdint>

#include "legacy/UnitLabels.h"
#include "textio/RecordWriter.h"

namespace morvex {

void writeSublayerTable(RecordSink& out, const Problem& problem, const SoilProfile& profile) {
    const UnitLabels& labels = unitLabels(problem.unitSystem);
    writeFormatted<"(/,/,/,6X,'TABLE 2 - SOIL AND LAYER INFORMATION',/)">(out);
    // The A fields take, in order, weightWord, weightSecondWord, length twice, unitWeight and
    // pressure.
    writeFormatted<"(6X,'SOIL  DEPTH TO   LAYER   LAYER',4X,A4,3X,'SOIL OVERBURDEN INIT VERTICAL',/,3X,'SUBLAYER  CENTER  THICKNESS',' THICK.',2X,A7,' COMP  PRESSURE   STRAIN (F0)',/,7X,'NO.',5X,A2,8X,A2,4X,'FACTOR ',A8,'  NO.',4X,A3,11X,'%',/)">(
        out, labels.weightWord, labels.weightSecondWord, labels.length, labels.length,
        labels.unitWeight, labels.pressure);
    // Rows are numbered k + 1, from 1; an empty profile leaves only the title and heading.
    for (std::size_t k = 0; k < profile.sublayers.size(); ++k) {
        const Sublayer& sublayer = profile.sublayers[k];
        // The scale factor 2P prints the strain fraction as a percentage, exactly (a decimal
        // shift, not a float product).
        writeFormatted<"(6X,I3,2F10.2,F7.2,F10.2,I4,F10.3,4X,2P,F8.3)">(
            out, static_cast<std::int32_t>(k + 1), profile.midpointDepth(k), sublayer.thickness,
            sublayer.thicknessFactor, sublayer.unitWeight, sublayer.curveNumber, sublayer.overburden,
            sublayer.initialStrain);
    }
}

}  // namespace morvex
