// The engineer's description of the soil (Cc, Cr, e0 and a preconsolidation pressure per layer,
// a water table) turned into the engine's own: compressibility curves, and unit weights that
// give the effective overburden. A pure conversion; the analysis applies it before it builds
// the soil profile, and `morvex convert` writes its result as an input data file.
//
// What it makes (docs/input.md, "Soil parameters and the water table"):
// - below the water table each layer takes its buoyant weight, the unit weight less water's;
//   a layer that crosses the water table is split there, at the sublayer grid line nearest it;
// - a normally consolidated layer takes a slope curve of Cc/(1+e0) per log10 cycle, which gives
//   H Cc/(1+e0) log10(sigma'f/sigma'v0) for each sublayer, exactly the hand formula;
// - an over-consolidated layer takes a table curve per sublayer, since its sigma'v0 and (for
//   OCR and POP) its sigma'p change with depth: strain 0 at the sublayer's own overburden,
//   Cr/(1+e0) per log cycle up to sigma'p and Cc/(1+e0) beyond it. Its initial strain is 0,
//   so its settlement is the hand formula's too. Sublayers whose overburden reaches sigma'p
//   are normally consolidated and share the layer's slope curve.
#pragma once

#include <cstdint>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"

namespace morvex {

struct EngineProblem {
    // Without soil parameters or a water table: the layers split, their curves and unit
    // weights made, points, areas and the time analysis's layers following the split.
    Problem problem;
    // For each layer of `problem`, the given layer (from 1) it is part of.
    std::vector<std::int32_t> sourceLayer;
    // Advice about the conversion: a water table taken at the grid line nearest it.
    std::vector<Diagnostic> notes;
};

// Whether the problem has soil parameters or a water table to convert.
bool needsEngineProblem(const Problem& problem);

// The conversion. A problem that needs none, or whose profile is too deep to index, comes back
// as it is. Precondition: the problem keeps the rules of checkProblem (model/ProblemCheck).
// Strains and slopes are rounded as the input data file's percent values read, so that the
// problem written as one reads back to the same bits.
EngineProblem engineProblem(const Problem& problem);

}  // namespace morvex
