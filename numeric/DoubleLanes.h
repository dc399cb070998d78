// sinDouble and atan2Double on arrays, several lanes at a time: 2 (SSE2), 4 (AVX2) or 8
// (AVX-512) doubles per vector. Every lane performs the scalar fast path's operations in the
// same order (numeric/DoubleKernels), without fused multiply-adds; a lane whose rounding test
// fails takes the scalar paths after the fast one (the sine's the scalar function itself), and
// a lane outside the fast path's domain the scalar function. So every output has the bits of the scalar function on its input.
#pragma once

#include <cstddef>

#include "platform/InstructionSet.h"

namespace morvex {

// out[i] = sinDouble(x[i]) for i < n, `set` being supported by this processor (see
// isSupported); Scalar calls the scalar function. Any n; out may be x.
void sinDoubleLanes(InstructionSet set, const double* x, double* out, std::size_t n);

// out[i] = atan2Double(y[i], x[i]) for i < n, as sinDoubleLanes. out may be y or x.
void atan2DoubleLanes(InstructionSet set, const double* y, const double* x, double* out, std::size_t n);

}  // namespace morvex
