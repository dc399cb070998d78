/*
 * Writes Table 1 after a plain page start: the unit system and the counts of layers, curves,
 * points and loaded areas.
 */
#include "legacy/ControlTable.h"

#include <cstdint>

#include "legacy/Page.h"
#include "textio/RecordWriter.h"

namespace morvex {
namespace {

// Narrows a container's size to the 32-bit integer that each I4 field of Table 1 receives.
template <typename Vector>
std::int32_t count(const Vector& records) {
    return static_cast<std::int32_t>(records.size());
}

}  // namespace

void writeControlTable(RecordSink& out, const Problem& problem) {
    startPage(out, problem, PageKind::Plain);
    writeFormatted<"(6X,'TABLE 1 - PROBLEM CONTROL PARAMETERS',/,/,11X,'COMPUTATION UNITS                   =',I4,/,11X,'     1 = U.S. GRAVITATIONAL SYSTEM',/,11X,'     2 = S.I. ABSOLUTE SYSTEM',/,11X,'NUMBER OF SOIL LAYERS               =',I4,/,11X,'NUMBER OF SOIL COMPRESSIBILITIES    =',I4,/,11X,'NUMBER OF SETTLEMENT POINTS         =',I4,/,11X,'NUMBER OF LOADED AREAS              =',I4,/)">(
        out, problem.unitSystem, count(problem.layers), count(problem.curves), count(problem.points),
        count(problem.areas));
}

}  // namespace morvex
