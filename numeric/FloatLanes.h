// The engine's float functions for many arguments at once, on the vector registers of an
// instruction set: each result is the scalar function's, to the bit, for every float input.
#pragma once

#include <span>

#include "platform/InstructionSet.h"

namespace morvex {

// result[i] = atanFloat(x[i]) for every i (the spans have one size). Scalar calls atanFloat
// itself; the other sets run 4, 8 or 16 lanes at a time. Precondition: `set` is supported.
void atanFloatLanes(InstructionSet set, std::span<const float> x, std::span<float> result);

// result[i] = log10Float(x[i]) for every i (the spans have one size), zeros, negatives, NaN,
// infinities and subnormals included. Scalar calls log10Float itself; the other sets run 4, 8
// or 16 lanes at a time. Precondition: `set` is supported.
void log10FloatLanes(InstructionSet set, std::span<const float> x, std::span<float> result);

}  // namespace morvex
