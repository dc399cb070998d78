// Strain of a compressibility curve at a stress, and each sublayer's initial strain.
#pragma once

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

// Table curves only: the first tabulated pressure, in input order, that is not below the
// stress decides; outside the table the end strain is returned with the range flagged.
StrainAtStress lookupStrain(const CompressibilityCurve& curve, float stress);

// F0(k): the table strain at the overburden pressure (no warning is ever owed for it),
// 0 on slope curves. Precondition: every sublayer's curve number names a curve.
void computeInitialStrains(SoilProfile& profile, const Problem& problem);

}  // namespace morvex
