// The rules a problem must keep before it can be analysed: every loaded area a rectangle or a
// circle whose base lies on a layer bottom (or the ground surface), pile groups of a known
// type, references that name a curve and a layer, table strains below 100 percent and table
// pressures above 0.0; and for the time analysis, the loads' timing, increasing output times,
// every soil layer listed once with its coefficients, and vertical drains that fit their grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"

namespace morvex {

bool isValidShape(const LoadedArea& area);

// Exact comparison of the stored floats, no tolerance; the ground surface (0.0) counts.
bool isOnLayerBoundary(const Problem& problem, float elevation);

// The data errors of loaded area `a` (0-based) and of a pile type.
Diagnostic badShapeError(std::size_t a, const LoadedArea& area);
Diagnostic offBoundaryError(std::size_t a, const LoadedArea& area);
Diagnostic badPileTypeError(PileType pileType);

// Every rule broken, as data errors, in this order: each area's shape and boundary, the pile
// type, each layer's curve or soil parameters, each point's starting layer, each table strain,
// each table pressure; the water table (and the weights of the layers below it); then each
// area's and pile group's timing, and the time analysis: its times, drainage, layers (each
// entry, then the soil layers it leaves out) and vertical drains. Empty when the problem can be analysed.
//
// The time analysis's items are not in the input data file: its errors name each item by its
// path in the problem, which is its JSON pointer ("/consolidation/layers/0/cv"), for every
// front end alike.
std::vector<Diagnostic> checkProblem(const Problem& problem);

}  // namespace morvex
