// The fast paths of sinDouble and atan2Double written once (numeric/DoubleLanesKernels.inc) for
// GCC's vector types, the types of the SSE2, AVX and AVX-512 intrinsics, whose operators compile
// to the packed IEEE instructions, and compiled three times, each copy in a region with its
// instruction set as the target: the file needs no -mavx flag, and the set is chosen at run time.
// Each set's look-ups and mask test come from numeric/DoubleLaneSets.
#include "numeric/DoubleLanes.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "numeric/AccurateMath.h"
#include "numeric/DoubleKernels.h"
#include "numeric/DoubleLaneSets.h"
#include "numeric/PortableMath.h"

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

// One copy of the kernels per instruction set, each compiled for its set.
#pragma GCC push_options
#pragma GCC target("sse2")
namespace morvex::sse2 {
namespace {
#include "numeric/DoubleLanesKernels.inc"
void sinLanes(const double* x, double* out, std::size_t n) { sinArray<Double2, Mask2, 2>(x, out, n); }
void atan2Lanes(const double* y, const double* x, double* out, std::size_t n) {
    atan2Array<Double2, Mask2, 2>(y, x, out, n);
}
}  // namespace
}  // namespace morvex::sse2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace morvex::avx2 {
namespace {
#include "numeric/DoubleLanesKernels.inc"
void sinLanes(const double* x, double* out, std::size_t n) { sinArray<Double4, Mask4, 4>(x, out, n); }
void atan2Lanes(const double* y, const double* x, double* out, std::size_t n) {
    atan2Array<Double4, Mask4, 4>(y, x, out, n);
}
}  // namespace
}  // namespace morvex::avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")
namespace morvex::avx512 {
namespace {
#include "numeric/DoubleLanesKernels.inc"
void sinLanes(const double* x, double* out, std::size_t n) { sinArray<Double8, Mask8, 8>(x, out, n); }
void atan2Lanes(const double* y, const double* x, double* out, std::size_t n) {
    atan2Array<Double8, Mask8, 8>(y, x, out, n);
}
}  // namespace
}  // namespace morvex::avx512
#pragma GCC pop_options

#endif

namespace morvex {

void sinDoubleLanes([[maybe_unused]] InstructionSet set, const double* x, double* out, std::size_t n) {
    assert(isSupported(set));
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    switch (set) {
        case InstructionSet::SSE2: sse2::sinLanes(x, out, n); return;
        case InstructionSet::AVX2: avx2::sinLanes(x, out, n); return;
        case InstructionSet::AVX512: avx512::sinLanes(x, out, n); return;
        case InstructionSet::Scalar: break;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) out[i] = sinDouble(x[i]);
}

void atan2DoubleLanes([[maybe_unused]] InstructionSet set, const double* y, const double* x, double* out,
                      std::size_t n) {
    assert(isSupported(set));
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
    switch (set) {
        case InstructionSet::SSE2: sse2::atan2Lanes(y, x, out, n); return;
        case InstructionSet::AVX2: avx2::atan2Lanes(y, x, out, n); return;
        case InstructionSet::AVX512: avx512::atan2Lanes(y, x, out, n); return;
        case InstructionSet::Scalar: break;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) out[i] = atan2Double(y[i], x[i]);
}

}  // namespace morvex
