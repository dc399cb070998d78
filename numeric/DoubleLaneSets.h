// What each instruction set supplies to the double lane kernels (numeric/DoubleLanesKernels.inc,
// stress/CircleLevelsKernels.inc), one overload per vector type of numeric/DoubleVectors: whether
// any lane of a mask is set, the square root, and the sine and arctangent table look-ups. Each
// set's functions are compiled for that set alone (a GCC target region), as in numeric/Lanes,
// so a kernel compiled for the set inlines them. Table look-ups read whole rows and transpose
// them with AVX2, are hardware gathers with AVX-512 (no faster there as rows) and loads lane by
// lane with SSE2. GCC on x86 only, where those kernels are built.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#include <cstddef>

#include "numeric/DoubleKernels.h"
#include "numeric/DoubleVectors.h"

namespace morvex {

// The sign bit of a double, for magnitudes.
inline constexpr long long kSignBit = static_cast<long long>(0x8000000000000000ull);

// The tables as rows of doubles: column c of row i is table[i * Stride + c].
static_assert(sizeof(SinCosEntry) == 4 * sizeof(double) && offsetof(SinCosEntry, sinLo) == sizeof(double) &&
              offsetof(SinCosEntry, cosHead) == 2 * sizeof(double) && offsetof(SinCosEntry, cosTail) == 3 * sizeof(double));
static_assert(sizeof(DoubleDouble) == 2 * sizeof(double) && offsetof(DoubleDouble, lo) == sizeof(double));
inline constexpr const double* kSinCosRows = &kSinCosOf128ths[0].sinHi;
inline constexpr const double* kAtanRows = &kAtanOf64ths[0].hi;

}  // namespace morvex

#pragma GCC push_options
#pragma GCC target("sse2")

namespace morvex::sse2 {

// Whether any lane of a comparison's mask is set: its sign bits at once.
[[gnu::always_inline]] inline bool anyLane(const Mask2& mask) { return _mm_movemask_pd(_mm_castsi128_pd(mask)) != 0; }

[[gnu::always_inline]] inline void sqrtLanes(const Double2& v, Double2& root) { root = _mm_sqrt_pd(v); }

// column[index * Stride] for every lane, the index a whole number held in a double. No gather:
// one load per lane.
template <std::size_t Stride>
[[gnu::always_inline]] inline void lookupLanes(const double* column, const Double2& index, Double2& result) {
    result[0] = column[static_cast<std::size_t>(index[0]) * Stride];
    result[1] = column[static_cast<std::size_t>(index[1]) * Stride];
}

// The table rows of every lane's index (a whole number held in a double), column by column.
[[gnu::always_inline]] inline void lookupSinCos(const Double2& row, Double2& sinHi, Double2& sinLo, Double2& cosHead,
                                                Double2& cosTail) {
    lookupLanes<4>(kSinCosRows, row, sinHi);
    lookupLanes<4>(kSinCosRows + 1, row, sinLo);
    lookupLanes<4>(kSinCosRows + 2, row, cosHead);
    lookupLanes<4>(kSinCosRows + 3, row, cosTail);
}

[[gnu::always_inline]] inline void lookupAtan(const Double2& row, Double2& hi, Double2& lo) {
    lookupLanes<2>(kAtanRows, row, hi);
    lookupLanes<2>(kAtanRows + 1, row, lo);
}

}  // namespace morvex::sse2

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")

namespace morvex::avx2 {

[[gnu::always_inline]] inline bool anyLane(const Mask4& mask) { return _mm256_testz_si256(mask, mask) == 0; }

[[gnu::always_inline]] inline void sqrtLanes(const Double4& v, Double4& root) { root = _mm256_sqrt_pd(v); }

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

}  // namespace morvex::avx2

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")

namespace morvex::avx512 {

[[gnu::always_inline]] inline bool anyLane(const Mask8& mask) { return _mm512_test_epi64_mask(mask, mask) != 0; }

// The zero-masking form with every lane set: GCC 12 reports the unmasked form's undefined
// source as maybe uninitialized.
[[gnu::always_inline]] inline void sqrtLanes(const Double8& v, Double8& root) { root = _mm512_maskz_sqrt_pd(0xff, v); }

template <std::size_t Stride>
[[gnu::always_inline]] inline void lookupLanes(const double* column, const Double8& index, Double8& result) {
    constexpr __mmask8 kAll = 0xff;
    const __m256i row = _mm512_maskz_cvttpd_epi32(kAll, index);
    const __m256i offset = _mm256_mullo_epi32(row, _mm256_set1_epi32(static_cast<int>(Stride)));
    result = _mm512_mask_i32gather_pd(_mm512_setzero_pd(), kAll, offset, column, 8);
}

[[gnu::always_inline]] inline void lookupSinCos(const Double8& row, Double8& sinHi, Double8& sinLo, Double8& cosHead,
                                                Double8& cosTail) {
    lookupLanes<4>(kSinCosRows, row, sinHi);
    lookupLanes<4>(kSinCosRows + 1, row, sinLo);
    lookupLanes<4>(kSinCosRows + 2, row, cosHead);
    lookupLanes<4>(kSinCosRows + 3, row, cosTail);
}

[[gnu::always_inline]] inline void lookupAtan(const Double8& row, Double8& hi, Double8& lo) {
    lookupLanes<2>(kAtanRows, row, hi);
    lookupLanes<2>(kAtanRows + 1, row, lo);
}

}  // namespace morvex::avx512

#pragma GCC pop_options

#endif
