/*
 * Fills the problem's shared stress grid, indexed from 1 as [level][point], with every load's
 * stress increase, and then computes the per-sublayer averages from it. accumulateStresses must
 * run before averageStresses. It clears the grid, logs the counts, then takes each load from
 * problem.areas in turn, loaded areas first and pile groups after them. For each load it prepares
 * the point-independent geometry once and adds the load's contribution at every point, logging one
 * progress line per point. Each per-shape helper walks every level of one point and adds into that
 * point's cells.
 */
#include "stress/StressGrid.h"

#include <cmath>

#include "stress/InfluenceKernels.h"
#include "stress/PileGroup.h"
#include "stress/RectangleArea.h"
#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"

namespace morvex {
namespace {

constexpr double kSnap = 1e-5;  // rim and base snapping, compared in double

using LevelRows = decltype(StressGrid::stressIncrease);

void addRectangle(const LoadedArea& area, const ProblemData& problem, std::int32_t point, LevelRows& g,
                  const RectangleCorners& corners) {
    const SettlementPoint& p = problem.points[static_cast<std::size_t>(point)];
    const PointPosition position = classifyPoint(corners, area.slope, p.x, p.y);
    const auto& depth = problem.grid.levelDepth;
    for (std::int32_t k = 1; k <= problem.levelCount; ++k) {
        const float z = depth[static_cast<std::size_t>(k)] - area.elevation;
        // Levels above the base add nothing and keep their cells; z = 0 at the base itself is kept
        // and goes to rectangleFactor's surface branch.
        if (z < 0.0f) continue;
        const double factor = rectangleFactor(position, z);
        // the double factor times 100000 is formed in double and rounded once to float
        float& cell = g[static_cast<std::size_t>(k)][static_cast<std::size_t>(point)];
        // Example: a factor of 0.123456789 scales to 12345.6789 and truncates to 12345; with a
        // loading of 100 it adds 0.001 x 12345, about 12.345.
        cell = cell + truncatedIncrement(static_cast<float>(factor * 100000.0), area.loading);
    }
}

void addCircle(const LoadedArea& area, const ProblemData& problem, std::int32_t point, LevelRows& g, float radius) {
    const SettlementPoint& p = problem.points[static_cast<std::size_t>(point)];
    const float dx = area.x - p.x;
    const float dy = area.y - p.y;
    float offset = std::sqrt(dx * dx + dy * dy);
    // a point this close to the rim is taken as exactly below it
    if (std::fabs(static_cast<double>(radius - offset)) < kSnap) offset = radius;
    const auto& depth = problem.grid.levelDepth;
    for (std::int32_t k = 1; k <= problem.levelCount; ++k) {
        float z = depth[static_cast<std::size_t>(k)] - area.elevation;
        if (std::fabs(static_cast<double>(z)) < kSnap) z = 0.0f;  // a level this close is the base
        if (z < 0.0f) continue;
        // Unlike the rectangle's, the circle factor is rounded to float first and multiplied by
        // 100000 in float, so the two shapes truncate differently formed products.
        const auto factor = static_cast<float>(circleFactor(radius, offset, z));
        float& cell = g[static_cast<std::size_t>(k)][static_cast<std::size_t>(point)];
        cell = cell + truncatedIncrement(factor * 100000.0f, area.loading);
    }
}

void addPileGroup(const LoadedArea& group, const ProblemData& problem, std::int32_t point, LevelRows& g) {
    const SettlementPoint& p = problem.points[static_cast<std::size_t>(point)];
    const auto& depth = problem.grid.levelDepth;
    // The first level, from the top, that the spread footprint reaches with a positive
    // factor receives nothing from this group; deeper levels receive the full value.
    bool reached = false;
    for (std::int32_t k = 1; k <= problem.levelCount; ++k) {
        const float levelDepth = depth[static_cast<std::size_t>(k)];
        const float z = levelDepth - group.elevation;
        // Levels above the group's elevation, at it, or less than 1e-5 below it are skipped before
        // any factor is taken.
        if (static_cast<double>(z) < kSnap) continue;
        const float factor = pileGroupFactor(group.pileType, group.pileValue1, group.pileValue2, group.yLength,
                                             group.xLength, levelDepth, group.x, group.y, p.x, p.y);
        float stress = group.loading * factor;
        // reached latches at the first positive factor, so a footprint that never covers the point
        // adds only zeros; factors 0, 0.02 and 0.015 down three levels add 0, 0, then loading x
        // 0.015.
        if (!reached && factor > 0.0f) {
            reached = true;
            stress = 0.0f;
        }
        float& cell = g[static_cast<std::size_t>(k)][static_cast<std::size_t>(point)];
        cell = cell + stress;
    }
}

}  // namespace

float truncatedIncrement(float scaledFactor, float loading) {
    const float whole = std::trunc(scaledFactor);
    return (0.00001f * loading) * whole;
}

void accumulateStresses(ProblemData& problem, RecordSink& log) {
    auto& g = problem.grid.stressIncrease;
    for (std::int32_t k = 1; k <= problem.levelCount; ++k) {
        for (std::int32_t i = 1; i <= problem.pointCount; ++i) {
            // Only levels 1..levelCount and points 1..pointCount are cleared; index 0 of each row
            // is not touched.
            g[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)] = 0.0f;
        }
    }
    writeList(log, problem.areaCount, problem.pileGroupCount);

    // Pile groups sit in problem.areas right after the loaded areas, so one index j runs over
    // both; the log renumbers the pile groups from 1.
    const std::int32_t loads = problem.areaCount + problem.pileGroupCount;
    for (std::int32_t j = 1; j <= loads; ++j) {
        const LoadedArea& area = problem.areas[static_cast<std::size_t>(j)];
        RectangleCorners corners{};
        float radius = 0.0f;
        // Point-independent geometry is taken once per load: the radius for a circle, the corners
        // for a rectangle, and nothing for a pile group.
        if (area.shape == kShapeCircle) {
            radius = area.xLength * 0.5f;  // XLEN is the diameter
        } else if (area.shape != kShapePileGroup) {
            corners = rectangleCorners(area.x, area.y, area.xLength, area.yLength, area.slope);
        }
        for (std::int32_t i = 1; i <= problem.pointCount; ++i) {
            if (j <= problem.areaCount) {
                writeFormatted<"(5X,'COMPUTING AREA ',I3,' AT POINT ',I3)">(log, j, i);
            } else {
                writeFormatted<"(5X,'COMPUTING PILE ',I3,' AT POINT ',I3)">(log, j - problem.areaCount, i);
            }
            if (area.shape == kShapeCircle) {
                addCircle(area, problem, i, g, radius);
            } else if (area.shape == kShapePileGroup) {
                addPileGroup(area, problem, i, g);
            } else {
                addRectangle(area, problem, i, g, corners);
            }
        }
    }
}

void averageStresses(ProblemData& problem) {
    const auto& g = problem.grid.stressIncrease;
    auto& average = problem.grid.averageIncrease;
    for (std::int32_t s = 1; s <= problem.sublayerCount; ++s) {
        // Sublayer s spans levels 2s-1 (top), 2s (middle) and 2s+1 (bottom), so neighbouring
        // sublayers share a boundary level; sublayer 2 uses levels 3, 4 and 5.
        const auto top = static_cast<std::size_t>(2 * s - 1);
        for (std::int32_t i = 1; i <= problem.pointCount; ++i) {
            const auto ui = static_cast<std::size_t>(i);
            float& cell = average[static_cast<std::size_t>(s)][ui];
            // Sublayers above the point's startSublayer are set to zero instead of averaged.
            if (s < problem.points[ui].startSublayer) {
                cell = 0.0f;
            } else {
                cell = ((4.0f * g[top + 1][ui] + g[top][ui]) + g[top + 2][ui]) / 6.0f;
            }
        }
    }
}

}  // namespace morvex
