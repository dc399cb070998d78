#include "numeric/DoubleLanes.h"

#include "numeric/PortableMath.h"

namespace morvex {

// One value at a time on every set for now: the scalar functions themselves.
void sinDoubleLanes(InstructionSet, const double* x, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = sinDouble(x[i]);
}

void atan2DoubleLanes(InstructionSet, const double* y, const double* x, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = atan2Double(y[i], x[i]);
}

}  // namespace morvex
