/*
 * Computes one settlement point's stress column on its own, with no shared grid. prepareLoads runs
 * once per problem and keeps each area's point-independent geometry: a circle's radius or a
 * rectangle's corners. accumulatePointStress, called per point, clears the column, then adds every
 * area and then every pile group through the level kernels of the chosen instruction set.
 * averagePointStress reduces the column to sublayer averages using 0-based cells.
 */
#include "stress/StressColumn.h"

#include <cassert>
#include <cmath>

#include "stress/CircleLevels.h"
#include "stress/InfluenceKernels.h"

namespace morvex {
namespace {

void addRectangle(const PreparedArea& prepared, InstructionSet set, std::span<const float> levelDepth, PlanPoint point,
                  std::span<float> column) {
    const LoadedArea& area = *prepared.area;
    // Placing the point depends on the point itself, so it is redone on every call; only the
    // corners come from preparation.
    const PointPosition position = classifyPoint(prepared.corners, area.slope, point);
    addRectangleLevels(set, position, area.elevation, area.loading, levelDepth, column);
}

void addCircle(const PreparedArea& prepared, InstructionSet set, std::span<const float> levelDepth, PlanPoint point,
               std::span<float> column) {
    const LoadedArea& area = *prepared.area;
    const float dx = area.x - point.x;
    const float dy = area.y - point.y;
    // Only the plan offset from the centre depends on the point, and it is formed in float.
    const float offset = std::sqrt(dx * dx + dy * dy);
    const CircleLoad circle{.radius = prepared.radius, .offset = offset, .elevation = area.elevation,
                            .loading = area.loading};
    addCircleLevels(set, circle, levelDepth, column);
}

}  // namespace

PreparedLoads prepareLoads(const Problem& problem, InstructionSet set) {
    PreparedLoads loads;
    loads.instructionSet = set;
    loads.areas.reserve(problem.areas.size());
    for (const LoadedArea& area : problem.areas) {
        PreparedArea prepared;
        // This stores the address of an element inside problem.areas, so that vector must stay
        // alive and unresized while these loads are used.
        prepared.area = &area;
        if (area.shape == kShapeCircle) {
            prepared.radius = area.xLength * 0.5f;  // XLEN is the diameter
        } else {
            assert(area.shape == kShapeRectangle);
            prepared.corners = rectangleCorners({.centre = {area.x, area.y},
                                                 .xLength = area.xLength,
                                                 .yLength = area.yLength,
                                                 .slope = area.slope});
        }
        loads.areas.push_back(prepared);
    }
    loads.pileGroups = &problem.pileGroups;
    loads.pileType = problem.pileType;
    return loads;
}

void accumulatePointStress(const PreparedLoads& loads, std::span<const float> levelDepth, PlanPoint point,
                           std::span<float> column) {
    assert(column.size() == levelDepth.size());
    // The kernels only add to cells, so the column is cleared first; otherwise one point's stress
    // would carry over into the next.
    for (float& cell : column) cell = 0.0f;
    for (const PreparedArea& area : loads.areas) {
        if (area.area->shape == kShapeCircle) {
            addCircle(area, loads.instructionSet, levelDepth, point, column);
        } else {
            addRectangle(area, loads.instructionSet, levelDepth, point, column);
        }
    }
    // prepareLoads always sets this pointer, so only a default-built PreparedLoads takes this
    // return, with its area stresses already added.
    if (loads.pileGroups == nullptr) return;
    for (const PileGroup& group : *loads.pileGroups) {
        addPileGroupLevels(loads.instructionSet, group, loads.pileType, levelDepth, point, column);
    }
}

void averagePointStress(std::span<const float> column, std::int32_t startSublayer, std::span<float> averages) {
    assert(column.size() == 2 * averages.size() + 1);
    for (std::size_t s = 0; s < averages.size(); ++s) {
        // The signed 64-bit comparison stops a negative startSublayer from converting to a huge
        // unsigned value, which would zero every sublayer.
        if (static_cast<std::int64_t>(s) < startSublayer) {
            averages[s] = 0.0f;
            continue;
        }
        // Sublayer s uses cells 2s (top), 2s+1 (middle) and 2s+2 (bottom); with three sublayers
        // and seven cells, sublayer 1 uses cells 2, 3 and 4.
        const std::size_t top = 2 * s;
        averages[s] = ((4.0f * column[top + 1] + column[top]) + column[top + 2]) / 6.0f;
    }
}

}  // namespace morvex
