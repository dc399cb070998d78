// The one vector operation of the time analysis: y += a x over a row, each element its own
// sum (no element's order of operations depends on the vector width), so every instruction
// set gives the same bits.
#pragma once

#include <cstddef>

#include "morvex/instruction_set.hpp"

namespace morvex {

// y[i] = y[i] + a * x[i] for i < n. Precondition: `set` is supported.
void addScaled(InstructionSet set, double a, const double* x, double* y, std::size_t n);

}  // namespace morvex
