#include "consolidation/ModeSums.h"

namespace morvex {
namespace {

// The loop the compiler vectorises for each set: a product and a sum per element, never
// fused (-ffp-contract=off) and never reordered across elements.
#define MORVEX_ADD_SCALED_BODY                           \
    for (std::size_t i = 0; i < n; ++i) y[i] = y[i] + a * x[i];

void addScaledPlain(double a, const double* x, double* y, std::size_t n) { MORVEX_ADD_SCALED_BODY }

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC optimize("tree-vectorize")
void addScaledAvx2(double a, const double* __restrict x, double* __restrict y, std::size_t n) { MORVEX_ADD_SCALED_BODY }
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")
#pragma GCC optimize("tree-vectorize")
void addScaledAvx512(double a, const double* __restrict x, double* __restrict y, std::size_t n) { MORVEX_ADD_SCALED_BODY }
#pragma GCC pop_options
#define MORVEX_HAS_WIDE_SETS 1
#endif

#undef MORVEX_ADD_SCALED_BODY

}  // namespace

void addScaled(InstructionSet set, double a, const double* x, double* y, std::size_t n) {
#ifdef MORVEX_HAS_WIDE_SETS
    if (set == InstructionSet::AVX512) return addScaledAvx512(a, x, y, n);
    if (set == InstructionSet::AVX2) return addScaledAvx2(a, x, y, n);
#else
    (void)set;
#endif
    addScaledPlain(a, x, y, n);
}

}  // namespace morvex
