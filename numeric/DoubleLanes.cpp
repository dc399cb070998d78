// The fast paths of sinDouble and atan2Double written once (numeric/DoubleLanesKernels.inc) for
// GCC's vector types, the types of the SSE2, AVX and AVX-512 intrinsics, whose operators compile
// to the packed IEEE instructions, and compiled three times, each copy in a region with its
// instruction set as the target: the file needs no -mavx flag, and the set is chosen at run time.
// Table look-ups are hardware gathers with AVX2 and AVX-512 (loads lane by lane with SSE2).
#include "numeric/DoubleLanes.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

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

// The tables as rows of doubles, for the gathers: column c of row i is table[i * Stride + c].
static_assert(sizeof(SinCosEntry) == 4 * sizeof(double) && offsetof(SinCosEntry, sinLo) == sizeof(double) &&
              offsetof(SinCosEntry, cosHead) == 2 * sizeof(double) && offsetof(SinCosEntry, cosTail) == 3 * sizeof(double));
static_assert(sizeof(DoubleDouble) == 2 * sizeof(double) && offsetof(DoubleDouble, lo) == sizeof(double));
const double* const kSinCosRows = &kSinCosOf128ths[0].sinHi;
const double* const kAtanRows = &kAtanOf64ths[0].hi;

// One copy of the kernels per instruction set, each compiled for its set.
#pragma GCC push_options
#pragma GCC target("sse2")
namespace sse2 {
// column[index * Stride] for every lane, the index a whole number held in a double. No gather:
// one load per lane.
template <std::size_t Stride>
[[gnu::always_inline]] inline void lookupLanes(const double* column, const Double2& index, Double2& result) {
    result[0] = column[static_cast<std::size_t>(index[0]) * Stride];
    result[1] = column[static_cast<std::size_t>(index[1]) * Stride];
}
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
template <std::size_t Stride>
[[gnu::always_inline]] inline void lookupLanes(const double* column, const Double4& index, Double4& result) {
    const __m128i row = _mm256_cvttpd_epi32(index);
    const __m128i offset = _mm_mullo_epi32(row, _mm_set1_epi32(static_cast<int>(Stride)));
    // The masked form with every lane set: GCC 12 reports the unmasked one's undefined source as
    // maybe uninitialized.
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    result = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), column, offset, all, 8);
}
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
template <std::size_t Stride>
[[gnu::always_inline]] inline void lookupLanes(const double* column, const Double8& index, Double8& result) {
    constexpr __mmask8 kAll = 0xff;
    const __m256i row = _mm512_maskz_cvttpd_epi32(kAll, index);
    const __m256i offset = _mm256_mullo_epi32(row, _mm256_set1_epi32(static_cast<int>(Stride)));
    result = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), kAll, offset, column, 8);
}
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
