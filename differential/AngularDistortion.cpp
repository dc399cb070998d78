/*
 * Turns settlement differences between neighbouring points into angular distortions. The two ratio
 * functions bring the plan length to the settlement's unit. neighbourDistortion builds one pair
 * from the points' coordinates and settlements, and the grid and chain walkers call it for each
 * neighbour pair in a fixed order. limitsExceeded then scores a pair's distortion against a list
 * of limits.
 */
#include "differential/AngularDistortion.h"

#include <cassert>
#include <cmath>

namespace morvex {

float angularDistortion(float difference, double length, std::int32_t unitSystem) {
    // The length becomes in or mm before dividing, so the ratio has no unit. A zero length gives
    // infinity in the double division, or NaN when the difference is also zero.
    const double base = length * static_cast<double>(lengthFactor(unitSystem));
    return static_cast<float>(std::fabs(static_cast<double>(difference)) / base);
}

float distortionOneIn(float difference, double length, std::int32_t unitSystem) {
    const double base = length * static_cast<double>(lengthFactor(unitSystem));
    // Computed from the unrounded double base: 0.25 in over 10 ft gives a base of 120, and 120 /
    // 0.25 = 480. A zero difference gives infinity.
    return static_cast<float>(base / std::fabs(static_cast<double>(difference)));
}

NeighbourDistortion neighbourDistortion(std::span<const SettlementPoint> points, std::span<const float> settlements,
                                        std::size_t from, std::size_t to, NeighbourKind kind, std::int32_t unitSystem) {
    assert(from < points.size() && to < points.size() && points.size() == settlements.size());
    const double dx = static_cast<double>(points[to].x) - static_cast<double>(points[from].x);
    const double dy = static_cast<double>(points[to].y) - static_cast<double>(points[from].y);
    const double length = std::sqrt(dx * dx + dy * dy);
    NeighbourDistortion pair;
    pair.from = from;
    pair.to = to;
    pair.kind = kind;
    pair.length = static_cast<float>(length);
    // Signed, `to` minus `from`; only distortion and oneIn take its absolute value.
    pair.difference = settlements[to] - settlements[from];
    pair.distortion = angularDistortion(pair.difference, length, unitSystem);
    pair.oneIn = distortionOneIn(pair.difference, length, unitSystem);
    return pair;
}

std::vector<NeighbourDistortion> gridDistortions(const PointGrid& grid, std::span<const SettlementPoint> points,
                                                 std::span<const float> settlements, std::int32_t unitSystem,
                                                 bool diagonals) {
    const std::size_t nx = grid.xs.size();
    const std::size_t ny = grid.ys.size();
    std::vector<NeighbourDistortion> pairs;
    // The exact pair count. For 3 x 2 points: 2 x 2 along x, 3 x 1 along y and 2 x 2 x 1
    // diagonals, 11 in all.
    pairs.reserve((nx - 1) * ny + nx * (ny - 1) + (diagonals ? 2 * (nx - 1) * (ny - 1) : 0));
    for (std::size_t j = 0; j < ny; ++j) {
        for (std::size_t i = 0; i + 1 < nx; ++i) {
            pairs.push_back(neighbourDistortion(points, settlements, grid.point(i, j), grid.point(i + 1, j),
                                                NeighbourKind::AlongX, unitSystem));
        }
    }
    for (std::size_t i = 0; i < nx; ++i) {
        for (std::size_t j = 0; j + 1 < ny; ++j) {
            pairs.push_back(neighbourDistortion(points, settlements, grid.point(i, j), grid.point(i, j + 1),
                                                NeighbourKind::AlongY, unitSystem));
        }
    }
    if (diagonals) {
        for (std::size_t j = 0; j + 1 < ny; ++j) {
            for (std::size_t i = 0; i + 1 < nx; ++i) {
                pairs.push_back(neighbourDistortion(points, settlements, grid.point(i, j), grid.point(i + 1, j + 1),
                                                    NeighbourKind::Diagonal, unitSystem));
                // The cell's other diagonal, from (i + 1, j) to (i, j + 1), crossing the first.
                pairs.push_back(neighbourDistortion(points, settlements, grid.point(i + 1, j), grid.point(i, j + 1),
                                                    NeighbourKind::Diagonal, unitSystem));
            }
        }
    }
    return pairs;
}

std::vector<NeighbourDistortion> chainDistortions(std::span<const SettlementPoint> points,
                                                  std::span<const float> settlements, std::int32_t unitSystem) {
    std::vector<NeighbourDistortion> pairs;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        // n points give n - 1 pairs, and fewer than two points give none.
        pairs.push_back(neighbourDistortion(points, settlements, k, k + 1, NeighbourKind::Section, unitSystem));
    }
    return pairs;
}

std::size_t limitsExceeded(float distortion, std::span<const double> limits) {
    std::size_t count = 0;
    // Counts every limit rather than stopping at the first one not exceeded, so the count holds
    // whatever order the limits are in. A NaN distortion compares false and counts none.
    for (const double limit : limits) {
        // In float, as the distortion is: a distortion of exactly 1/500 is within 1/500.
        if (distortion > static_cast<float>(limit)) ++count;
    }
    return count;
}

}  // namespace morvex
