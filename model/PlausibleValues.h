// What soils plausibly have, for the check's advice about likely slips: the ranges a unit
// weight and a compressibility slope are held against, and the units a unit weight typed in
// the wrong one likely came from. The lint decides with these tables and describe() words
// them, so the limits a message prints are the limits it was found with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "morvex/problem.hpp"

namespace morvex {

struct ValueRange {
    float low = 0.0f;   // inclusive
    float high = 0.0f;  // exclusive
    constexpr bool holds(float value) const { return value >= low && value < high; }
};

// A unit weight typed in another unit: a value in `range` is that unit's, and `factor` times
// it is the weight in the unit system's weight unit.
struct UnitWeightMixup {
    ValueRange range;
    std::string_view words;  // what the value looks like, in the check's words
    float factor;
    std::string_view fix = {};  // how to fix it, when not by giving the weight in the system's unit
};

struct UnitWeightRule {
    std::string_view unit;                   // the unit system's weight unit
    ValueRange plausible;                    // soils, moist, saturated or submerged
    std::span<const UnitWeightMixup> mixups;  // tried in order
};

// Unit weights. Soils weigh from about 14 kN/m3 (organic silt) to 23 kN/m3 (dense gravel)
// moist or saturated, and from about 4 to 13 kN/m3 submerged (the weight below a water table
// given as the effective one); very light peat or fill may weigh less. Conversions:
// 1 lb/ft3 = 0.157087 kN/m3, 1 kN/m3 = 101.972 kg/m3 (g = 9.80665 m/s2), 1 t/m3 = 9.80665 kN/m3.
inline constexpr UnitWeightMixup kSiUnitWeightMixups[] = {
    {{250.0f, 2800.0f}, "A MASS DENSITY IN KG/M3", 0.00980665f},
    {{30.0f, 180.0f}, "A U.S. UNIT WEIGHT IN LB/FT3", 0.157087f},
    {{1.2f, 2.5f}, "A DENSITY IN T/M3 (G/CM3)", 9.80665f},
    // A weight in kN/m3 typed where a mass density in kg/m3 is read (version 1 of the JSON
    // problem format held mass densities), which the reader took back to a weight.
    {{0.012f, 0.28f}, "A WEIGHT IN KN/M3 READ AS A MASS DENSITY IN KG/M3", 101.972f,
     "GIVE THE MASS DENSITY IN KG/M3, OR MAKE THE DOCUMENT VERSION 2, WHOSE UNIT WEIGHTS ARE WEIGHTS"},
};
inline constexpr UnitWeightMixup kUsUnitWeightMixups[] = {
    {{2.5f, 30.0f}, "AN S.I. UNIT WEIGHT IN KN/M3", 6.36588f},
    {{1.2f, 2.5f}, "A DENSITY IN T/M3 (G/CM3)", 62.428f},
    {{0.03f, 0.18f}, "A UNIT WEIGHT IN KIPS PER CUBIC FOOT", 1000.0f},
    {{480.0f, 2800.0f}, "A MASS DENSITY IN KG/M3", 0.062428f},
};
inline constexpr UnitWeightRule kSiUnitWeight{"KN/M3", {2.5f, 28.0f}, kSiUnitWeightMixups};
inline constexpr UnitWeightRule kUsUnitWeight{"LB/FT3", {30.0f, 175.0f}, kUsUnitWeightMixups};

inline const UnitWeightRule& unitWeightRule(std::int32_t unitSystem) {
    return unitSystem == kUnitSystemSI ? kSiUnitWeight : kUsUnitWeight;
}

// The mix-up (1-based position in the rule's list) that explains `weight`; 0 when none does.
inline std::int64_t unitWeightMixup(const UnitWeightRule& rule, float weight) {
    for (std::size_t i = 0; i < rule.mixups.size(); ++i) {
        if (rule.mixups[i].range.holds(weight)) return static_cast<std::int64_t>(i + 1);
    }
    return 0;
}

// Compressibility slopes, as fractions. An F-log P slope is the compression index over
// 1 + e0, Cc/(1 + e0): about 0.002 for a dense sand to 0.6 for a peat. An F-P slope is the
// coefficient of volume compressibility mv: about 0.00005 to 0.01 per kPa (0.05 to 10 m2/MN,
// stiff clay to peat), which is 0.0025 to 0.5 per ksf (1 ksf = 47.88 kPa).
inline constexpr ValueRange kLogSlope{0.002f, 0.6f};
inline constexpr ValueRange kSiLinearSlope{0.00005f, 0.01f};
inline constexpr ValueRange kUsLinearSlope{0.0025f, 0.5f};

inline const ValueRange& linearSlopeRange(std::int32_t unitSystem) {
    return unitSystem == kUnitSystemSI ? kSiLinearSlope : kUsLinearSlope;
}

// A rectangle's slope is the tangent of its angle; beyond this size (71.6 degrees) a turn is
// more simply given by exchanging its sides, and a value typed in degrees is likely.
inline constexpr float kRotationSlopeLimit = 3.0f;

// Table strains (fractions) that all lie below this look like fractions typed where percent
// are read (or percent divided by 100 twice).
inline constexpr float kSmallStrain = 0.01f;

// The legacy tables print a point's number as I2 (Tables 4, 6 and 7), the plot file marks
// a point by its position as I2, and the run log names it by position as I3.
inline constexpr std::int32_t kTablePointNumberLow = -9;
inline constexpr std::int32_t kTablePointNumberHigh = 99;
inline constexpr std::int64_t kPlotFilePoints = 99;
inline constexpr std::int64_t kRunLogPoints = 999;

}  // namespace morvex
