// Strain of a compressibility curve at a stress, and each sublayer's initial strain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "morvex/problem.hpp"
#include "morvex/soil_profile.hpp"

namespace morvex {

enum class TableRange : std::uint8_t { Inside, Below, Above };

struct StrainAtStress {
    float strain = 0.0f;                    // fraction
    TableRange range = TableRange::Inside;  // Below / Above: the caller may owe a warning
};

// Strain between table points j-1 and j, linear in log10 of pressure. Single precision
// in exactly this order: the last printed digit depends on it.
float interpolateSemiLog(float f0, float f1, float p0, float p1, float stress);

// The last step of interpolateSemiLog, from its two logarithms l1 = log10(p1 / p0) and
// l2 = log10(stress / p0): callers that take many logarithms at once finish with it.
float semiLogFromLogs(float f0, float f1, float l1, float l2);

// Where a stress falls on a table curve: the strain itself (`at`) when no interpolation is
// needed, else the segment between table points `segment` - 1 and `segment`.
struct TablePlace {
    bool interpolate = false;
    std::size_t segment = 0;
    StrainAtStress at;
};
TablePlace placeOnTable(const CompressibilityCurve& curve, float stress);

// Table curves only: the first tabulated pressure, in input order, that is not below the
// stress decides; outside the table the end strain is returned with the range flagged.
StrainAtStress lookupStrain(const CompressibilityCurve& curve, float stress);

// F0(k): the table strain at the overburden pressure (no warning is ever owed for it),
// 0 on slope curves. Precondition: every sublayer's curve number names a curve.
void computeInitialStrains(SoilProfile& profile, const Problem& problem);

}  // namespace morvex
