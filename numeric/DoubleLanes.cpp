// The fast paths of sinDouble and atan2Double written once (numeric/DoubleLanesKernels.inc) for
// GCC's vector types, the types of the SSE2, AVX and AVX-512 intrinsics, whose operators compile
// to the packed IEEE instructions, and compiled three times, each copy in a region with its
// instruction set as the target: the file needs no -mavx flag, and the set is chosen at run time.
// Table look-ups read whole rows and transpose them with AVX2, are hardware gathers with
// AVX-512 (no faster there as rows) and loads lane by lane with SSE2.
#include "numeric/DoubleLanes.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "numeric/AccurateMath.h"
#include "numeric/DoubleKernels.h"
#include "numeric/DoubleVectors.h"
#include "numeric/PortableMath.h"

namespace morvex {

namespace {

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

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
// Whether any lane of a comparison's mask is set: its sign bits at once.
[[gnu::always_inline]] inline bool anyLane(const Mask2& mask) { return _mm_movemask_pd(_mm_castsi128_pd(mask)) != 0; }
// column[index * Stride] for every lane, the index a whole number held in a double. No gather:
// one load per lane.
template <std::size_t Stride>
[[gnu::always_inline]] inline void lookupLanes(const double* column, const Double2& index, Double2& result) {
    result[0] = column[static_cast<std::size_t>(index[0]) * Stride];
    result[1] = column[static_cast<std::size_t>(index[1]) * Stride];
}
// The table rows of every lane's index (a whole number held in a double), column by column.
template <typename V>
[[gnu::always_inline]] inline void lookupSinCos(const V& row, V& sinHi, V& sinLo, V& cosHead, V& cosTail) {
    lookupLanes<4>(kSinCosRows, row, sinHi);
    lookupLanes<4>(kSinCosRows + 1, row, sinLo);
    lookupLanes<4>(kSinCosRows + 2, row, cosHead);
    lookupLanes<4>(kSinCosRows + 3, row, cosTail);
}
template <typename V>
[[gnu::always_inline]] inline void lookupAtan(const V& row, V& hi, V& lo) {
    lookupLanes<2>(kAtanRows, row, hi);
    lookupLanes<2>(kAtanRows + 1, row, lo);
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
[[gnu::always_inline]] inline bool anyLane(const Mask4& mask) { return _mm256_testz_si256(mask, mask) == 0; }
// Four lanes read whole rows and transpose them: a sine row is four doubles, two 128-bit
// halves, and an arctangent row one half; half loads and unpacks cost less than gathers.
[[gnu::always_inline]] inline void lookupSinCos(const Double4& row, Double4& sinHi, Double4& sinLo, Double4& cosHead,
                                                Double4& cosTail) {
    const __m128i index = _mm256_cvttpd_epi32(row);
    const double* r0 = kSinCosRows + 4 * _mm_cvtsi128_si32(index);
    const double* r1 = kSinCosRows + 4 * _mm_extract_epi32(index, 1);
    const double* r2 = kSinCosRows + 4 * _mm_extract_epi32(index, 2);
    const double* r3 = kSinCosRows + 4 * _mm_extract_epi32(index, 3);
    // (row 0 columns 0 1, row 2 columns 0 1) and (row 1, row 3): unpacked, columns 0 and 1.
    const __m256d sin02 = _mm256_loadu2_m128d(r2, r0);
    const __m256d sin13 = _mm256_loadu2_m128d(r3, r1);
    const __m256d cos02 = _mm256_loadu2_m128d(r2 + 2, r0 + 2);
    const __m256d cos13 = _mm256_loadu2_m128d(r3 + 2, r1 + 2);
    sinHi = _mm256_unpacklo_pd(sin02, sin13);
    sinLo = _mm256_unpackhi_pd(sin02, sin13);
    cosHead = _mm256_unpacklo_pd(cos02, cos13);
    cosTail = _mm256_unpackhi_pd(cos02, cos13);
}
[[gnu::always_inline]] inline void lookupAtan(const Double4& row, Double4& hi, Double4& lo) {
    const __m128i index = _mm256_cvttpd_epi32(row);
    const double* r0 = kAtanRows + 2 * _mm_cvtsi128_si32(index);
    const double* r1 = kAtanRows + 2 * _mm_extract_epi32(index, 1);
    const double* r2 = kAtanRows + 2 * _mm_extract_epi32(index, 2);
    const double* r3 = kAtanRows + 2 * _mm_extract_epi32(index, 3);
    const __m256d rows02 = _mm256_loadu2_m128d(r2, r0);
    const __m256d rows13 = _mm256_loadu2_m128d(r3, r1);
    hi = _mm256_unpacklo_pd(rows02, rows13);
    lo = _mm256_unpackhi_pd(rows02, rows13);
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
[[gnu::always_inline]] inline bool anyLane(const Mask8& mask) { return _mm512_test_epi64_mask(mask, mask) != 0; }
template <std::size_t Stride>
[[gnu::always_inline]] inline void lookupLanes(const double* column, const Double8& index, Double8& result) {
    constexpr __mmask8 kAll = 0xff;
    const __m256i row = _mm512_maskz_cvttpd_epi32(kAll, index);
    const __m256i offset = _mm256_mullo_epi32(row, _mm256_set1_epi32(static_cast<int>(Stride)));
    result = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), kAll, offset, column, 8);
}
// The table rows of every lane's index (a whole number held in a double), column by column.
template <typename V>
[[gnu::always_inline]] inline void lookupSinCos(const V& row, V& sinHi, V& sinLo, V& cosHead, V& cosTail) {
    lookupLanes<4>(kSinCosRows, row, sinHi);
    lookupLanes<4>(kSinCosRows + 1, row, sinLo);
    lookupLanes<4>(kSinCosRows + 2, row, cosHead);
    lookupLanes<4>(kSinCosRows + 3, row, cosTail);
}
template <typename V>
[[gnu::always_inline]] inline void lookupAtan(const V& row, V& hi, V& lo) {
    lookupLanes<2>(kAtanRows, row, hi);
    lookupLanes<2>(kAtanRows + 1, row, lo);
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
