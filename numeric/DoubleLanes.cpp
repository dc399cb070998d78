// The fast paths of sinDouble and atan2Double written once (numeric/DoubleLanesKernels.inc) for
// GCC's vector types, the types of the SSE2, AVX and AVX-512 intrinsics, whose operators compile
// to the packed IEEE instructions, and compiled three times, each copy in a region with its
// instruction set as the target: the file needs no -mavx flag, and the set is chosen at run time.
// Table look-ups load lane by lane.
#include "numeric/DoubleLanes.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "numeric/AccurateMath.h"
#include "numeric/DoubleKernels.h"
#include "numeric/PortableMath.h"

namespace morvex {

namespace {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

using Double2 = double __attribute__((vector_size(16)));
using Mask2 = long long __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));
using Mask4 = long long __attribute__((vector_size(32)));
using Double8 = double __attribute__((vector_size(64)));
using Mask8 = long long __attribute__((vector_size(64)));

// The sign bit of a double, for magnitudes.
constexpr long long kSignBit = static_cast<long long>(0x8000000000000000ull);

// One copy of the kernels per instruction set, each compiled for its set.
#pragma GCC push_options
#pragma GCC target("sse2")
namespace sse2 {
#include "numeric/DoubleLanesKernels.inc"
void sinLanes(const double* x, double* out, std::size_t n) { sinArray<Double2, Mask2, 2>(x, out, n); }
void atan2Lanes(const double* y, const double* x, double* out, std::size_t n) {
    atan2Array<Double2, Mask2, 2>(y, x, out, n);
}
}  // namespace sse2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
#include "numeric/DoubleLanesKernels.inc"
void sinLanes(const double* x, double* out, std::size_t n) { sinArray<Double4, Mask4, 4>(x, out, n); }
void atan2Lanes(const double* y, const double* x, double* out, std::size_t n) {
    atan2Array<Double4, Mask4, 4>(y, x, out, n);
}
}  // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")
namespace avx512 {
#include "numeric/DoubleLanesKernels.inc"
void sinLanes(const double* x, double* out, std::size_t n) { sinArray<Double8, Mask8, 8>(x, out, n); }
void atan2Lanes(const double* y, const double* x, double* out, std::size_t n) {
    atan2Array<Double8, Mask8, 8>(y, x, out, n);
}
}  // namespace avx512
#pragma GCC pop_options

#endif

}  // namespace

void sinDoubleLanes(InstructionSet set, const double* x, double* out, std::size_t n) {
    assert(isSupported(set));
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    switch (set) {
        case InstructionSet::SSE2: sse2::sinLanes(x, out, n); return;
        case InstructionSet::AVX2: avx2::sinLanes(x, out, n); return;
        case InstructionSet::AVX512: avx512::sinLanes(x, out, n); return;
        case InstructionSet::Scalar: break;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) out[i] = sinDouble(x[i]);
}

void atan2DoubleLanes(InstructionSet set, const double* y, const double* x, double* out, std::size_t n) {
    assert(isSupported(set));
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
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
