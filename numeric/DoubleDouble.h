// A double-double: an unevaluated sum of two doubles, for the engine's own elementary
// functions (numeric/PortableMath, numeric/DoubleKernels, numeric/AtanTable).
#pragma once

namespace morvex {

// hi + lo, with |lo| at most about an ulp of hi.
struct DoubleDouble {
    double hi;
    double lo;
};

}  // namespace morvex
