// The vector registers of each instruction set behind one interface, for the lane kernels
// (numeric/FloatLanes, stress/LevelKernels): sse2::Lanes (4 floats, 2 doubles), avx2::Lanes
// (8 and 4), avx512::Lanes (16 and 8). A float register splits into two double registers,
// its lower and upper lanes, and joins back.
//
// Each set's functions are compiled for that set alone (a GCC target region), so no global
// flag raises the build's baseline and the widest code runs only where the processor has it.
// A kernel written against `Lanes` is compiled once per set: its body is included inside the
// set's namespace and target region, since a function can only inline another of the same
// set. Every operation here is one IEEE operation per lane, rounded as its scalar twin
// (addps as addss, cvtpd2ps as cvtsd2ss, ...), so a kernel that performs the scalar code's
// operations in the same order gives the same bits in every lane.
//
// Short groups go through loadFirst and storeFirst (masked loads and stores) rather than
// through a local array: AddressSanitizer's fake stack frames, which its use-after-return
// check puts such arrays in, are aligned to 32 bytes, and GCC aligns a 64-byte array to 64.
#pragma once

namespace morvex {

// The size of the tables Lanes::lookup reads: five registers of 8 doubles.
inline constexpr int kLookupSize = 40;

}  // namespace morvex

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#pragma GCC push_options
#pragma GCC target("sse2")

namespace morvex::sse2 {

struct Lanes {
    using Floats = __m128;
    using Doubles = __m128d;
    using FloatMask = __m128;
    using DoubleMask = __m128d;
    using Ints = __m128i;
    static constexpr unsigned kWidth = 4;

    static Floats floats(float value) { return _mm_set1_ps(value); }
    static Floats load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, Floats v) { _mm_storeu_ps(p, v); }
    // The first `count` (< kWidth) floats at p, the other lanes 0; and their store.
    static Floats loadFirst(const float* p, std::size_t count) {
        float values[kWidth] = {};
        for (std::size_t i = 0; i < count; ++i) values[i] = p[i];
        return _mm_loadu_ps(values);
    }
    static void storeFirst(float* p, Floats v, std::size_t count) {
        float values[kWidth];
        _mm_storeu_ps(values, v);
        for (std::size_t i = 0; i < count; ++i) p[i] = values[i];
    }
    static float extract(Floats v, unsigned i) {
        float values[kWidth];
        _mm_storeu_ps(values, v);
        return values[i];
    }
    static Floats add(Floats a, Floats b) { return _mm_add_ps(a, b); }
    static Floats sub(Floats a, Floats b) { return _mm_sub_ps(a, b); }
    static Floats mul(Floats a, Floats b) { return _mm_mul_ps(a, b); }
    static Floats div(Floats a, Floats b) { return _mm_div_ps(a, b); }
    static Floats sqrt(Floats a) { return _mm_sqrt_ps(a); }
    static Floats abs(Floats a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
    static Floats negate(Floats a) { return _mm_xor_ps(_mm_set1_ps(-0.0f), a); }
    // |magnitude| with the sign bit of `sign`, as std::copysign.
    static Floats copySign(Floats magnitude, Floats sign) {
        const __m128 signBit = _mm_set1_ps(-0.0f);
        return _mm_or_ps(_mm_andnot_ps(signBit, magnitude), _mm_and_ps(signBit, sign));
    }
    // std::trunc without SSE4.1's roundps: below 2^23 in magnitude the truncating conversion
    // to int32 and back is exact, and copySign restores -0 for (-1, 0); from 2^23 on a float
    // is an integer already, and NaN stays itself.
    static Floats truncate(Floats a) {
        const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(a));
        return select(_mm_cmplt_ps(abs(a), _mm_set1_ps(8388608.0f)), copySign(whole, a), a);
    }

    static FloatMask less(Floats a, Floats b) { return _mm_cmplt_ps(a, b); }
    static FloatMask lessOrEqual(Floats a, Floats b) { return _mm_cmple_ps(a, b); }
    static FloatMask equal(Floats a, Floats b) { return _mm_cmpeq_ps(a, b); }
    static FloatMask isNaN(Floats a) { return _mm_cmpunord_ps(a, a); }
    static FloatMask maskOr(FloatMask a, FloatMask b) { return _mm_or_ps(a, b); }
    static FloatMask maskAnd(FloatMask a, FloatMask b) { return _mm_and_ps(a, b); }
    static FloatMask maskNot(FloatMask a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_set1_epi32(-1))); }
    // Bit i set for lane i.
    static unsigned bits(FloatMask a) { return static_cast<unsigned>(_mm_movemask_ps(a)); }
    static FloatMask lane(unsigned i) {
        return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_set_epi32(3, 2, 1, 0), _mm_set1_epi32(static_cast<int>(i))));
    }
    static Floats select(FloatMask mask, Floats ifTrue, Floats ifFalse) {
        return _mm_or_ps(_mm_and_ps(mask, ifTrue), _mm_andnot_ps(mask, ifFalse));
    }

    // 32-bit integers, for reading a float's exponent and mantissa off its bits.
    static Ints ints(std::int32_t value) { return _mm_set1_epi32(value); }
    static Ints asInts(Floats a) { return _mm_castps_si128(a); }
    static Floats asFloats(Ints a) { return _mm_castsi128_ps(a); }
    static Floats toFloats(Ints a) { return _mm_cvtepi32_ps(a); }
    static Ints sub(Ints a, Ints b) { return _mm_sub_epi32(a, b); }
    template <int Count>
    static Ints shiftLeft(Ints a) { return _mm_slli_epi32(a, Count); }
    template <int Count>
    static Ints shiftRightSigned(Ints a) { return _mm_srai_epi32(a, Count); }

    static Doubles doubles(double value) { return _mm_set1_pd(value); }
    static Doubles lowerHalf(Floats a) { return _mm_cvtps_pd(a); }
    static Doubles upperHalf(Floats a) { return _mm_cvtps_pd(_mm_movehl_ps(a, a)); }
    // Each double rounded to float, as static_cast<float>.
    static Floats join(Doubles lower, Doubles upper) {
        return _mm_movelh_ps(_mm_cvtpd_ps(lower), _mm_cvtpd_ps(upper));
    }
    static Doubles add(Doubles a, Doubles b) { return _mm_add_pd(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return _mm_sub_pd(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return _mm_mul_pd(a, b); }
    static Doubles div(Doubles a, Doubles b) { return _mm_div_pd(a, b); }
    // Each double rounded to float and widened back, as static_cast<double>(static_cast<float>(a)).
    static Doubles throughFloat(Doubles a) { return _mm_cvtps_pd(_mm_cvtpd_ps(a)); }
    static DoubleMask less(Doubles a, Doubles b) { return _mm_cmplt_pd(a, b); }
    static DoubleMask lessOrEqual(Doubles a, Doubles b) { return _mm_cmple_pd(a, b); }
    static DoubleMask equal(Doubles a, Doubles b) { return _mm_cmpeq_pd(a, b); }
    static DoubleMask maskOr(DoubleMask a, DoubleMask b) { return _mm_or_pd(a, b); }
    static DoubleMask maskAnd(DoubleMask a, DoubleMask b) { return _mm_and_pd(a, b); }
    static Doubles select(DoubleMask mask, Doubles ifTrue, Doubles ifFalse) {
        return _mm_or_pd(_mm_and_pd(mask, ifTrue), _mm_andnot_pd(mask, ifFalse));
    }
    // table[index] for a table of kLookupSize doubles and whole-number indices below it, held
    // in doubles. SSE2 has no gather: two loads.
    static Doubles lookup(const double* table, Doubles index) {
        const __m128i i = _mm_cvttpd_epi32(index);
        const int first = _mm_cvtsi128_si32(i);
        const int second = _mm_cvtsi128_si32(_mm_srli_si128(i, 4));
        return _mm_loadh_pd(_mm_load_sd(&table[first]), &table[second]);
    }
};

}  // namespace morvex::sse2

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")

namespace morvex::avx2 {

struct Lanes {
    using Floats = __m256;
    using Doubles = __m256d;
    using FloatMask = __m256;
    using DoubleMask = __m256d;
    using Ints = __m256i;
    static constexpr unsigned kWidth = 8;

    static Floats floats(float value) { return _mm256_set1_ps(value); }
    static Floats load(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, Floats v) { _mm256_storeu_ps(p, v); }
    static Floats loadFirst(const float* p, std::size_t count) { return _mm256_maskload_ps(p, first(count)); }
    static void storeFirst(float* p, Floats v, std::size_t count) { _mm256_maskstore_ps(p, first(count), v); }
    static float extract(Floats v, unsigned i) {
        return _mm256_cvtss_f32(_mm256_permutevar8x32_ps(v, _mm256_set1_epi32(static_cast<int>(i))));
    }
    // Lanes 0 .. count - 1 set, as a mask of sign bits.
    static __m256i first(std::size_t count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    }
    static Floats add(Floats a, Floats b) { return _mm256_add_ps(a, b); }
    static Floats sub(Floats a, Floats b) { return _mm256_sub_ps(a, b); }
    static Floats mul(Floats a, Floats b) { return _mm256_mul_ps(a, b); }
    static Floats div(Floats a, Floats b) { return _mm256_div_ps(a, b); }
    static Floats sqrt(Floats a) { return _mm256_sqrt_ps(a); }
    static Floats abs(Floats a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
    static Floats negate(Floats a) { return _mm256_xor_ps(_mm256_set1_ps(-0.0f), a); }
    static Floats copySign(Floats magnitude, Floats sign) {
        const __m256 signBit = _mm256_set1_ps(-0.0f);
        return _mm256_or_ps(_mm256_andnot_ps(signBit, magnitude), _mm256_and_ps(signBit, sign));
    }
    static Floats truncate(Floats a) { return _mm256_round_ps(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }

    static FloatMask less(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static FloatMask lessOrEqual(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static FloatMask equal(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    static FloatMask isNaN(Floats a) { return _mm256_cmp_ps(a, a, _CMP_UNORD_Q); }
    static FloatMask maskOr(FloatMask a, FloatMask b) { return _mm256_or_ps(a, b); }
    static FloatMask maskAnd(FloatMask a, FloatMask b) { return _mm256_and_ps(a, b); }
    static FloatMask maskNot(FloatMask a) { return _mm256_xor_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(-1))); }
    static unsigned bits(FloatMask a) { return static_cast<unsigned>(_mm256_movemask_ps(a)); }
    static FloatMask lane(unsigned i) {
        return _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0),
                                                      _mm256_set1_epi32(static_cast<int>(i))));
    }
    static Floats select(FloatMask mask, Floats ifTrue, Floats ifFalse) {
        return _mm256_blendv_ps(ifFalse, ifTrue, mask);
    }

    static Ints ints(std::int32_t value) { return _mm256_set1_epi32(value); }
    static Ints asInts(Floats a) { return _mm256_castps_si256(a); }
    static Floats asFloats(Ints a) { return _mm256_castsi256_ps(a); }
    static Floats toFloats(Ints a) { return _mm256_cvtepi32_ps(a); }
    static Ints sub(Ints a, Ints b) { return _mm256_sub_epi32(a, b); }
    template <int Count>
    static Ints shiftLeft(Ints a) { return _mm256_slli_epi32(a, Count); }
    template <int Count>
    static Ints shiftRightSigned(Ints a) { return _mm256_srai_epi32(a, Count); }

    static Doubles doubles(double value) { return _mm256_set1_pd(value); }
    static Doubles lowerHalf(Floats a) { return _mm256_cvtps_pd(_mm256_castps256_ps128(a)); }
    static Doubles upperHalf(Floats a) { return _mm256_cvtps_pd(_mm256_extractf128_ps(a, 1)); }
    static Floats join(Doubles lower, Doubles upper) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(lower)), _mm256_cvtpd_ps(upper), 1);
    }
    static Doubles add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return _mm256_sub_pd(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
    static Doubles div(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }
    static Doubles throughFloat(Doubles a) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(a)); }
    static DoubleMask less(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static DoubleMask lessOrEqual(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static DoubleMask equal(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static DoubleMask maskOr(DoubleMask a, DoubleMask b) { return _mm256_or_pd(a, b); }
    static DoubleMask maskAnd(DoubleMask a, DoubleMask b) { return _mm256_and_pd(a, b); }
    static Doubles select(DoubleMask mask, Doubles ifTrue, Doubles ifFalse) {
        return _mm256_blendv_pd(ifFalse, ifTrue, mask);
    }
    static Doubles lookup(const double* table, Doubles index) {
        const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        return _mm256_mask_i32gather_pd(_mm256_setzero_pd(), table, _mm256_cvttpd_epi32(index), all, 8);
    }
};

}  // namespace morvex::avx2

#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")

namespace morvex::avx512 {

struct Lanes {
    using Floats = __m512;
    using Doubles = __m512d;
    using FloatMask = __mmask16;
    using DoubleMask = __mmask8;
    using Ints = __m512i;
    static constexpr unsigned kWidth = 16;
    // GCC 12 reports the undefined sources of the unmasked forms of some of these intrinsics
    // as maybe uninitialized; the zero-masking forms with every lane set are the same
    // instructions.
    static constexpr __mmask8 kAll8 = 0xff;
    static constexpr __mmask16 kAll16 = 0xffff;

    static Floats floats(float value) { return _mm512_set1_ps(value); }
    static Floats load(const float* p) { return _mm512_loadu_ps(p); }
    static void store(float* p, Floats v) { _mm512_storeu_ps(p, v); }
    static Floats loadFirst(const float* p, std::size_t count) { return _mm512_maskz_loadu_ps(first(count), p); }
    static void storeFirst(float* p, Floats v, std::size_t count) { _mm512_mask_storeu_ps(p, first(count), v); }
    static float extract(Floats v, unsigned i) {
        return _mm512_cvtss_f32(_mm512_maskz_permutexvar_ps(kAll16, _mm512_set1_epi32(static_cast<int>(i)), v));
    }
    static __mmask16 first(std::size_t count) { return static_cast<__mmask16>((1u << count) - 1u); }
    static Floats add(Floats a, Floats b) { return _mm512_add_ps(a, b); }
    static Floats sub(Floats a, Floats b) { return _mm512_sub_ps(a, b); }
    static Floats mul(Floats a, Floats b) { return _mm512_mul_ps(a, b); }
    static Floats div(Floats a, Floats b) { return _mm512_div_ps(a, b); }
    static Floats sqrt(Floats a) { return _mm512_maskz_sqrt_ps(kAll16, a); }
    static Floats abs(Floats a) { return _mm512_andnot_ps(_mm512_set1_ps(-0.0f), a); }
    static Floats negate(Floats a) { return _mm512_xor_ps(_mm512_set1_ps(-0.0f), a); }
    static Floats copySign(Floats magnitude, Floats sign) {
        const __m512 signBit = _mm512_set1_ps(-0.0f);
        return _mm512_or_ps(_mm512_andnot_ps(signBit, magnitude), _mm512_and_ps(signBit, sign));
    }
    static Floats truncate(Floats a) {
        return _mm512_maskz_roundscale_ps(kAll16, a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }

    static FloatMask less(Floats a, Floats b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    static FloatMask lessOrEqual(Floats a, Floats b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
    static FloatMask equal(Floats a, Floats b) { return _mm512_cmp_ps_mask(a, b, _CMP_EQ_OQ); }
    static FloatMask isNaN(Floats a) { return _mm512_cmp_ps_mask(a, a, _CMP_UNORD_Q); }
    static FloatMask maskOr(FloatMask a, FloatMask b) { return _mm512_kor(a, b); }
    static FloatMask maskAnd(FloatMask a, FloatMask b) { return _mm512_kand(a, b); }
    static FloatMask maskNot(FloatMask a) { return _mm512_knot(a); }
    static unsigned bits(FloatMask a) { return static_cast<unsigned>(a); }
    static FloatMask lane(unsigned i) { return static_cast<FloatMask>(1u << i); }
    static Floats select(FloatMask mask, Floats ifTrue, Floats ifFalse) {
        return _mm512_mask_blend_ps(mask, ifFalse, ifTrue);
    }

    static Ints ints(std::int32_t value) { return _mm512_set1_epi32(value); }
    static Ints asInts(Floats a) { return _mm512_castps_si512(a); }
    static Floats asFloats(Ints a) { return _mm512_castsi512_ps(a); }
    static Floats toFloats(Ints a) { return _mm512_maskz_cvtepi32_ps(kAll16, a); }
    static Ints sub(Ints a, Ints b) { return _mm512_sub_epi32(a, b); }
    template <int Count>
    static Ints shiftLeft(Ints a) { return _mm512_maskz_slli_epi32(kAll16, a, Count); }
    template <int Count>
    static Ints shiftRightSigned(Ints a) { return _mm512_maskz_srai_epi32(kAll16, a, Count); }

    static Doubles doubles(double value) { return _mm512_set1_pd(value); }
    static Doubles lowerHalf(Floats a) { return _mm512_maskz_cvtps_pd(kAll8, _mm512_maskz_extractf32x8_ps(kAll8, a, 0)); }
    static Doubles upperHalf(Floats a) {
        return _mm512_maskz_cvtps_pd(kAll8, _mm512_maskz_extractf32x8_ps(kAll8, a, 1));
    }
    static Floats join(Doubles lower, Doubles upper) {
        return _mm512_maskz_insertf32x8(kAll16, _mm512_castps256_ps512(_mm512_maskz_cvtpd_ps(kAll8, lower)),
                                        _mm512_maskz_cvtpd_ps(kAll8, upper), 1);
    }
    static Doubles add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
    static Doubles sub(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
    static Doubles mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
    static Doubles div(Doubles a, Doubles b) { return _mm512_div_pd(a, b); }
    static Doubles throughFloat(Doubles a) {
        return _mm512_maskz_cvtps_pd(kAll8, _mm512_maskz_cvtpd_ps(kAll8, a));
    }
    static DoubleMask less(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static DoubleMask lessOrEqual(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static DoubleMask equal(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static DoubleMask maskOr(DoubleMask a, DoubleMask b) { return _kor_mask8(a, b); }
    static DoubleMask maskAnd(DoubleMask a, DoubleMask b) { return _kand_mask8(a, b); }
    static Doubles select(DoubleMask mask, Doubles ifTrue, Doubles ifFalse) {
        return _mm512_mask_blend_pd(mask, ifFalse, ifTrue);
    }
    // A table of 40 doubles fills five registers: permutes of them pick every lane's entry,
    // cheaper than a gather's eight loads. Adding 2^52 (exact) leaves the index in the low
    // bits of the double, where the permutes read it.
    static Doubles lookup(const double* table, Doubles index) {
        const __m512i i = _mm512_castpd_si512(_mm512_add_pd(index, _mm512_set1_pd(0x1p+52)));
        const __m512d entries0To15 = _mm512_permutex2var_pd(_mm512_loadu_pd(table), i, _mm512_loadu_pd(table + 8));
        const __m512d entries16To31 =
            _mm512_permutex2var_pd(_mm512_loadu_pd(table + 16), i, _mm512_loadu_pd(table + 24));
        const __m512d entries32To39 = _mm512_maskz_permutexvar_pd(kAll8, i, _mm512_loadu_pd(table + 32));
        const __mmask8 from16 = _mm512_test_epi64_mask(i, _mm512_set1_epi64(16));
        const __mmask8 from32 = _mm512_test_epi64_mask(i, _mm512_set1_epi64(32));
        return _mm512_mask_blend_pd(from32, _mm512_mask_blend_pd(from16, entries0To15, entries16To31), entries32To39);
    }
};

}  // namespace morvex::avx512

#pragma GCC pop_options

#endif
