// Everything one analysis knows: control values, soil layers, compressibility curves,
// settlement points, loaded areas and pile groups, sublayers and the stress grid.
// Fixed-capacity tables, so a run allocates nothing. Indices are 1-based throughout:
// element 0 of each table is unused, except layer 0, the ground surface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "textio/TextWord.h"

namespace morvex {

inline constexpr int kMaxLayers = 100;        // our choice; bottom-depth table holds layer 0 too
inline constexpr int kMaxCurves = 50;
inline constexpr int kMaxCurvePoints = 48;
inline constexpr int kMaxPoints = 250;
inline constexpr int kMaxAreas = 256;         // loaded areas and pile groups together
inline constexpr int kMaxSublayers = 775;
inline constexpr int kMaxLevels = 2 * kMaxSublayers + 1;

// Unit system codes as read; every unit-dependent choice tests for kUnitSystemSI.
inline constexpr std::int32_t kUnitSystemUS = 1;
inline constexpr std::int32_t kUnitSystemSI = 2;

enum AreaShape : std::int32_t { kShapeRectangle = 1, kShapeCircle = 2, kShapePileGroup = 3 };

struct SoilLayer {
    std::int32_t number = 0;        // echoed only
    float bottomDepth = 0.0f;       // ft / m below the ground surface
    float unitWeight = 0.0f;        // lb/ft3 as read, or kg/m3 (value read x 101.972)
    std::int32_t curveNumber = 0;   // position 1..NC of the layer's curve in the input
    float thicknessFactor = 0.0f;   // multiplier of the thickness in the settlement sum
};

struct CompressibilityCurve {
    std::int32_t number = 0;        // the curve's own number, printed in Table 3
    std::int32_t pointCount = 0;    // below 2: a slope curve
    std::array<TextWord, 30> title{};  // 60 characters as 30 pieces of 2 (A2), padded to 4
    float slope = 0.0f;             // fraction per unit: value read x 0.01
    std::array<float, kMaxCurvePoints + 1> strain{};    // fraction: percent read x 0.01
    std::array<float, kMaxCurvePoints + 1> pressure{};  // ksf / kPa as read
};

struct SettlementPoint {
    std::int32_t number = 0;        // label printed in the tables
    float x = 0.0f;                 // ft / m
    float y = 0.0f;
    std::int32_t startLayer = 0;
    std::int32_t startSublayer = 0;  // first sublayer of the point's computation
};

struct LoadedArea {
    TextWord id{};                  // loaded areas only
    std::int32_t shape = 0;         // AreaShape as read; 3 for pile groups
    float x = 0.0f;                 // centre, ft / m
    float y = 0.0f;
    float xLength = 0.0f;
    float yLength = 0.0f;
    float slope = 0.0f;             // tangent of the XLEN side's angle to the x axis
    float loading = 0.0f;           // ksf / kPa on an area; kips / kN for a pile group
    float elevation = 0.0f;         // depth of the base below the ground surface
    std::int32_t pileType = 0;      // pile groups only
    float pileValue1 = 0.0f;        // pile groups only: depths below the ground surface
    float pileValue2 = 0.0f;
};

struct Sublayer {
    std::int32_t number = 0;
    float bottomDepth = 0.0f;
    float thickness = 0.0f;
    float unitWeight = 0.0f;
    std::int32_t curveNumber = 0;
    float thicknessFactor = 0.0f;
    float overburden = 0.0f;        // at the midpoint, ksf / kPa
    float initialStrain = 0.0f;     // fraction
};

// Stress results, point index fastest, so one level's row is contiguous.
struct StressGrid {
    std::array<float, kMaxLevels + 1> levelDepth{};
    std::array<std::array<float, kMaxPoints + 1>, kMaxLevels + 1> stressIncrease{};   // [level][point]
    std::array<std::array<float, kMaxPoints + 1>, kMaxLevels + 1> averageIncrease{};  // [sublayer][point]
    std::array<std::array<float, kMaxPoints + 1>, kMaxSublayers + 1> sublayerSettlement{};  // [sublayer][point]
    std::array<float, kMaxPoints + 1> totalSettlement{};
};

struct ProblemData {
    std::array<TextWord, 34> title{};  // two lines of 68 characters, 17 words each
    std::int32_t unitSystem = 0;
    std::int32_t layerCount = 0;
    std::int32_t curveCount = 0;
    std::int32_t pointCount = 0;
    std::int32_t areaCount = 0;
    std::int32_t pileGroupCount = 0;
    std::int32_t pileType = 0;
    std::int32_t totalAreaCount = 0;
    float gravityFactor = 0.0f;     // 9.80665 (S.I.) or 1.0
    float lengthFactor = 0.0f;      // 1000 (S.I.) or 12: length unit to settlement unit

    std::array<SoilLayer, kMaxLayers + 1> layers{};              // [0] is the ground surface
    std::array<CompressibilityCurve, kMaxCurves + 1> curves{};
    std::array<SettlementPoint, kMaxPoints + 1> points{};
    std::array<LoadedArea, kMaxAreas + 1> areas{};

    std::int32_t sublayerCount = 0;
    std::int32_t levelCount = 0;
    std::array<Sublayer, kMaxSublayers + 1> sublayers{};
    StressGrid grid{};

    // Data-error lists: every failing area is kept, so they are as large as the area table.
    std::int32_t badShapeCount = 0;
    std::array<std::int32_t, kMaxAreas + 1> badShapeList{};
    std::int32_t offBoundaryCount = 0;
    std::array<std::int32_t, kMaxAreas + 1> offBoundaryList{};
};

}  // namespace morvex
