// The plot output file that the host reads: the area section ("LDS", the count, an id and
// a values record per loaded area), the point section (the count, a mark and a values
// record per point) and the closing "END".
#pragma once

#include <cstddef>
#include <cstdint>

#include "morvex/problem.hpp"
#include "morvex/results.hpp"
#include "textio/RecordSink.h"

namespace morvex {

// "LDS" and the list-directed number of the last area listed.
void writePlotAreaHeader(RecordSink& plot, std::int32_t lastArea);

// The area's id record, then its values record (the Table 5 row without the id).
void writePlotArea(RecordSink& plot, const LoadedArea& area);

// The list-directed number of settlement points.
void writePlotPointCount(RecordSink& plot, std::int32_t pointCount);

// For points first..last-1 (0-based): the mark "# " with the point's 1-based index, then x,
// y and the total settlement, list-directed.
void writePlotPoints(RecordSink& plot, const Problem& problem, const Results& results, std::size_t first,
                     std::size_t last);

void writePlotEnd(RecordSink& plot);

}  // namespace morvex
