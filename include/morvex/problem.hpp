// One settlement problem as data: the soil layers, compressibility curves, settlement points,
// loaded areas and pile groups, in input order. Input only: nothing derived, nothing computed,
// no capacity. Containers are indexed from 0; the references inside a problem (a layer's curve,
// a point's starting layer) count from 1, as the input data file gives them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "morvex/visibility.hpp"

namespace morvex {

// Unit system codes; every unit-dependent choice tests for kUnitSystemSI, so any other code
// takes the U.S. choice.
inline constexpr std::int32_t kUnitSystemUS = 1;
inline constexpr std::int32_t kUnitSystemSI = 2;

enum AreaShape : std::int32_t { kShapeRectangle = 1, kShapeCircle = 2 };

// Where the load of every pile group of a problem is taken to act (its transfer depth), from
// each group's two pile depths. The input data file and the JSON format give the integer; one
// that is none of these is kept as read, and refused when there are pile groups.
enum class PileType : std::int32_t {
    LoadAtUpperDepth = 1,   // at upperPileDepth
    LoadTwoThirdsDown = 2,  // two thirds of the way from upperPileDepth down to lowerPileDepth,
                            // cut down to a multiple of 0.5
    LoadAtLowerDepth = 3,   // at lowerPileDepth
};

// The pile type's integer, as the input data file, its console echo and the JSON format give it.
constexpr std::int32_t pileTypeCode(PileType type) { return static_cast<std::int32_t>(type); }
// One of the three types, as pile groups need.
constexpr bool isKnownPileType(PileType type) {
    return type == PileType::LoadAtUpperDepth || type == PileType::LoadTwoThirdsDown ||
           type == PileType::LoadAtLowerDepth;
}

// Pressure of a unit weight: 9.80665 (S.I., mass density to weight) or 1.0.
MORVEX_CXX_API float gravityFactor(std::int32_t unitSystem);
// Length unit to settlement unit: 1000 (metres to millimetres) or 12 (feet to inches).
MORVEX_CXX_API float lengthFactor(std::int32_t unitSystem);
// A layer's unit weight as the engine computes with it: lb/ft3 as given (U.S.), or the S.I.
// kN/m3 turned into a mass density in kg/m3 by the single-precision product with 101.972, the
// value the soil profile's sublayers carry and the report prints.
MORVEX_CXX_API float storedUnitWeight(std::int32_t unitSystem, float unitWeight);
inline constexpr float kMassDensityFactor = 101.972f;  // kN/m3 to kg/m3
// The unit weight of water in the units of a layer's unit weight: 9.81 kN/m3 (S.I.) or
// 62.4 lb/ft3.
MORVEX_CXX_API float waterUnitWeight(std::int32_t unitSystem);

struct SoilLayer {
    std::int32_t number = 0;        // label from the input; echoed only
    float bottomDepth = 0.0f;       // ft / m below the ground surface
    float unitWeight = 0.0f;        // lb/ft3 (U.S.) or kN/m3 (S.I.): a weight, as written
    std::int32_t curveNumber = 0;   // position 1..NC of the layer's curve in the problem
    float thicknessFactor = 0.0f;   // multiplier of the thickness in the settlement sum
    // The layer's compressibility as an engineer gives it, from which the analysis makes the
    // layer's curves (docs/input.md, section 8); a layer with them names no curve
    // (curveNumber 0). The void ratio changes by Cr per log10 cycle of effective stress up to
    // the preconsolidation pressure and by Cc beyond it. That pressure is given as itself, as
    // OCR x the effective overburden or as the overburden plus POP: one of the three, or none
    // for a normally consolidated layer.
    std::optional<float> compressionIndex = std::nullopt;          // Cc
    std::optional<float> recompressionIndex = std::nullopt;        // Cr (swelling index): needed with sigma'p
    std::optional<float> voidRatio = std::nullopt;                 // e0, the initial void ratio
    std::optional<float> preconsolidationPressure = std::nullopt;  // sigma'p, ksf / kPa
    std::optional<float> overconsolidationRatio = std::nullopt;    // OCR = sigma'p / sigma'v0
    std::optional<float> preOverburdenPressure = std::nullopt;     // POP = sigma'p - sigma'v0, ksf / kPa

    // Whether any of the soil parameters is given.
    bool hasSoilParameters() const {
        return compressionIndex || recompressionIndex || voidRatio || preconsolidationPressure ||
               overconsolidationRatio || preOverburdenPressure;
    }
    // Whether the layer's preconsolidation pressure is given, in any of its three forms.
    bool isOverconsolidated() const {
        return preconsolidationPressure || overconsolidationRatio || preOverburdenPressure;
    }

    bool operator==(const SoilLayer&) const = default;  // field by field, floats by value
};

struct CurvePoint {
    float strain = 0.0f;            // fraction (not percent)
    float pressure = 0.0f;          // ksf / kPa

    bool operator==(const CurvePoint&) const = default;  // field by field, floats by value
};

struct CompressibilityCurve {
    std::int32_t number = 0;        // the curve's own label
    std::string title;              // up to 60 characters
    // A curve with fewer than two table points is a slope curve: a positive slope is strain
    // per log10 cycle of pressure, a negative one strain per unit pressure (its magnitude).
    float slope = 0.0f;             // fraction per unit
    std::vector<CurvePoint> table;  // pressures ascending

    bool isTable() const { return table.size() >= 2; }

    bool operator==(const CompressibilityCurve&) const = default;  // field by field, floats by value
};

struct SettlementPoint {
    std::int32_t number = 0;        // label printed in the tables
    float x = 0.0f;                 // ft / m
    float y = 0.0f;
    std::int32_t startLayer = 0;    // 1..NL: the layer at which the settlement sum begins

    bool operator==(const SettlementPoint&) const = default;  // field by field, floats by value
};

struct LoadedArea {
    std::string id;                 // up to 4 characters
    std::int32_t shape = 0;         // AreaShape
    float x = 0.0f;                 // centre, ft / m
    float y = 0.0f;
    float xLength = 0.0f;           // rectangle: XLEN side; circle: diameter
    float yLength = 0.0f;           // rectangle: YLEN side
    float slope = 0.0f;             // tangent of the XLEN side's angle to the x axis
    float loading = 0.0f;           // sustained pressure, ksf / kPa
    float elevation = 0.0f;         // depth of the base: a layer bottom depth or 0.0
    // When the load is placed, for the time analysis: from appliedAt (days) it grows linearly
    // to its full value over rampDays (0: at once). The final settlement ignores both.
    float appliedAt = 0.0f;
    float rampDays = 0.0f;

    bool operator==(const LoadedArea&) const = default;  // field by field, floats by value
};

struct PileGroup {
    float x = 0.0f;                 // centre, ft / m
    float y = 0.0f;
    float xLength = 0.0f;           // footprint
    float yLength = 0.0f;
    float elevation = 0.0f;         // depth of the pile caps
    // The pile depths V1 and V2 below the ground surface, ft / m: the pile type takes the
    // group's load to act at one of them or two thirds of the way from the upper to the lower.
    float upperPileDepth = 0.0f;    // V1: used by types 1 and 2
    float lowerPileDepth = 0.0f;    // V2: used by types 2 and 3
    float loading = 0.0f;           // the group's total load, kips / kN
    float appliedAt = 0.0f;         // days: as a loaded area's
    float rampDays = 0.0f;

    bool operator==(const PileGroup&) const = default;  // field by field, floats by value
};

// ---- Settlement over time -------------------------------------------------------------

// Whether excess pore water drains through a boundary of the soil column.
enum class Drainage : std::int32_t { Drained = 1, Undrained = 2 };

// How vertical drains are laid out in plan: their equivalent diameter of influence is
// 1.128 x spacing (square) or 1.050 x spacing (triangular).
enum class DrainPattern : std::int32_t { Square = 1, Triangular = 2 };

// One layer's consolidation properties.
struct ConsolidationLayer {
    std::int32_t layer = 0;               // the layer, from 1
    float cv = 0.0f;                      // coefficient of consolidation, ft2/day / m2/day
    float ch = 0.0f;                      // horizontal coefficient for radial drainage; 0: cv
    float secondaryCompression = 0.0f;    // strain (fraction) per tenfold increase of time
    bool freeDraining = false;            // sand or gravel: drains and settles at once

    bool operator==(const ConsolidationLayer&) const = default;
};

// Prefabricated (wick) or sand drains on a regular grid, from the ground surface down.
struct VerticalDrains {
    float spacing = 0.0f;                 // centre to centre, ft / m
    DrainPattern pattern = DrainPattern::Square;
    float diameter = 0.0f;                // equivalent drain diameter dw, ft / m
    float smearRatio = 1.0f;              // ds / dw: the smeared zone's diameter over the drain's (1: none)
    float permeabilityRatio = 1.0f;       // kh / ks: undisturbed over smeared permeability
    float depth = 0.0f;                   // the depth the drains reach, ft / m

    bool operator==(const VerticalDrains&) const = default;
};

// The time analysis: one-dimensional consolidation of the layered column below each point,
// radial flow to vertical drains, secondary compression, loads placed in stages or ramped.
struct Consolidation {
    std::vector<float> times;             // output times, days, increasing
    Drainage top = Drainage::Drained;     // the ground surface
    Drainage bottom = Drainage::Undrained;  // the base of the deepest layer
    std::vector<ConsolidationLayer> layers;  // one entry per layer
    std::optional<VerticalDrains> verticalDrains;
    bool porePressures = false;           // keep each sublayer's excess pore pressure in the results

    bool operator==(const Consolidation&) const = default;
};

struct Problem {
    std::array<std::string, 2> title;  // two lines of up to 68 characters
    std::int32_t unitSystem = kUnitSystemUS;
    std::vector<SoilLayer> layers;     // from the top down; the ground surface is depth 0.0
    std::vector<CompressibilityCurve> curves;
    std::vector<SettlementPoint> points;
    std::vector<LoadedArea> areas;
    PileType pileType{};               // 0 until read; any integer as read; pile groups need a known one
    std::vector<PileGroup> pileGroups;
    // The time analysis; without it a problem is analysed for its final settlement alone.
    std::optional<Consolidation> consolidation;
    // Depth of the water table below the ground surface, ft / m. Unit weights are total
    // weights; below the water table the overburden takes the buoyant weight, the unit weight
    // less water's (waterUnitWeight). None: no water table in the soil column.
    std::optional<float> waterTableDepth;

    bool operator==(const Problem&) const = default;  // field by field, floats by value
};

}  // namespace morvex
