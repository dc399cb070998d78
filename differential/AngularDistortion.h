// Angular distortion between neighbouring settlement points: the difference of their
// settlements over the distance between them, a pure ratio (1/500 is 0.002), with the
// settlement (in / mm) and the distance (ft / m) brought to one unit first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "differential/PointGrid.h"
#include "morvex/problem.hpp"

namespace morvex {

// How two points are neighbours.
enum class NeighbourKind : std::uint8_t {
    AlongX,    // next to each other on a grid row
    AlongY,    // next to each other on a grid column
    Diagonal,  // opposite corners of a grid cell (only when asked for)
    Section,   // consecutive samples of a section line
};

struct NeighbourDistortion {
    std::size_t from = 0;     // the first point's index (0-based) in the points given
    std::size_t to = 0;       // the second's
    NeighbourKind kind = NeighbourKind::AlongX;
    float length = 0.0f;      // the distance between them in plan, ft / m
    float difference = 0.0f;  // settlement at `to` minus settlement at `from`, in / mm
    float distortion = 0.0f;  // |difference| over length, a pure ratio; NaN when either settlement is no number
    float oneIn = 0.0f;       // the N of 1/N: length over |difference| (infinity for no difference)
};

// |difference| (in / mm) over `length` (ft / m) as a pure ratio: the difference divided by the
// length times 12 (inches per foot) or 1000 (millimetres per metre), in double, rounded once.
// A length of 0 gives infinity (or NaN for no difference).
float angularDistortion(float difference, double length, std::int32_t unitSystem);
// Its reciprocal, the N of 1/N, from the same two values (not from the rounded ratio, so that
// 0.25 in over 10 ft is 480 exactly).
float distortionOneIn(float difference, double length, std::int32_t unitSystem);

// One pair: the distance between the two points (their float coordinates, in double) and the
// distortion of their settlements.
NeighbourDistortion neighbourDistortion(std::span<const SettlementPoint> points, std::span<const float> settlements,
                                        std::size_t from, std::size_t to, NeighbourKind kind, std::int32_t unitSystem);

// Every pair of neighbours of a grid: along x row by row (south to north, west to east), then
// along y column by column, then, with `diagonals`, both diagonals of every cell. `settlements`
// holds one value per point, in the order of the points the grid was made of.
std::vector<NeighbourDistortion> gridDistortions(const PointGrid& grid, std::span<const SettlementPoint> points,
                                                 std::span<const float> settlements, std::int32_t unitSystem,
                                                 bool diagonals);

// Consecutive points of a chain (a section's samples in order): point k and point k + 1.
std::vector<NeighbourDistortion> chainDistortions(std::span<const SettlementPoint> points,
                                                  std::span<const float> settlements, std::int32_t unitSystem);

// How many of `limits` (pure ratios, ascending) the distortion exceeds: it exceeds a limit when
// it is strictly above it, the limit rounded to float as the distortion is. A distortion that is no number exceeds none.
std::size_t limitsExceeded(float distortion, std::span<const double> limits);

}  // namespace morvex
