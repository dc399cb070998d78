// Contour lines of a settlement grid: round levels over the field's range, and the lines of
// one level traced by marching squares and joined into polylines.
#pragma once

#include <atomic>
#include <vector>

#include "export/PlanGeometry.h"
#include "export/SettlementGrid.h"

namespace morvex {

struct ContourLevels {
    double interval = 0.0;        // 1, 2, 2.5 or 5 times a power of ten; 0 when there are no levels
    int decimals = 0;             // the digits after the point that print every level exactly
    std::vector<double> levels;   // the interval's multiples strictly between the field's least and greatest value
};

// Round levels for values from `low` to `high`: the smallest round interval that gives at
// most `maxCount` levels (maxCount >= 1). No levels for an empty or non-finite range.
ContourLevels contourLevels(double low, double high, int maxCount);

// The least and greatest value over a part of the field (a loaded area).
struct ValueSpan {
    double low, high;
};

// As above, with the interval widened further until no span holds more than `maxPerSpan`
// levels strictly inside it (maxPerSpan >= 1): no load crammed with lines. Spans that are
// empty or not finite hold none.
ContourLevels contourLevels(double low, double high, int maxCount, const std::vector<ValueSpan>& spans,
                            int maxPerSpan);

// How many of the levels lie strictly inside the span.
int levelsWithin(const ContourLevels& levels, ValueSpan span);

struct ContourLine {
    std::vector<PlanXY> vertices;  // ft / m, in plan coordinates
    bool closed = false;           // a loop: the last vertex joins the first
};

// The lines where the field equals `level`. A node counts as above the level when its value
// is at least the level; a crossing lies on a cell edge, interpolated linearly between the
// edge's two nodes. A cell whose opposite corners alone are above (a saddle) is resolved by
// the mean of its four values: at or above the level, its above corners are joined through
// the centre; below it, they are cut apart. Cells with a value that is not finite are skipped.
// Lines end on the grid's boundary or at a skipped cell, or close into loops.
std::vector<ContourLine> traceContours(const SettlementGrid& grid, double level,
                                       const std::atomic<bool>* cancel = nullptr);

}  // namespace morvex
