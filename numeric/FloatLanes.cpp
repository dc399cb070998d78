/*
 * Defines the array forms of atanFloat and log10Float by including the same kernel body,
 * FloatLanes.inc, three times, each inside an instruction set's namespace and GCC target region,
 * so sse2, avx2 and avx512 each get their own atanFloatArray and log10FloatArray. The public
 * functions check their preconditions and switch on the requested set to one of those copies. The
 * Scalar set, and every set in a build other than GCC on x86, takes a plain loop over the scalar
 * function.
 */
#include "numeric/FloatLanes.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numeric/AtanTable.h"
#include "numeric/Lanes.h"
#include "numeric/LogSeries.h"
#include "numeric/PortableMath.h"

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

#pragma GCC push_options
#pragma GCC target("sse2")
namespace morvex::sse2 {
namespace {
#include "numeric/FloatLanes.inc"
}  // namespace
}  // namespace morvex::sse2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace morvex::avx2 {
namespace {
#include "numeric/FloatLanes.inc"
}  // namespace
}  // namespace morvex::avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl")
namespace morvex::avx512 {
namespace {
#include "numeric/FloatLanes.inc"
}  // namespace
}  // namespace morvex::avx512
#pragma GCC pop_options

#endif

namespace morvex {

void atanFloatLanes(InstructionSet set, std::span<const float> x, std::span<float> result) {
    // Both checks exist only in debug builds; the kernels read x.size() floats and write that many
    // into result.
    assert(x.size() == result.size());
    assert(isSupported(set));
    switch (set) {
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
        case InstructionSet::SSE2: return sse2::atanFloatArray(x.data(), result.data(), x.size());
        case InstructionSet::AVX2: return avx2::atanFloatArray(x.data(), result.data(), x.size());
        case InstructionSet::AVX512: return avx512::atanFloatArray(x.data(), result.data(), x.size());
#endif
        // Reached by Scalar and, when the vector cases are compiled out, by every set.
        default:
            for (std::size_t i = 0; i < x.size(); ++i) result[i] = atanFloat(x[i]);
    }
}

void log10FloatLanes(InstructionSet set, std::span<const float> x, std::span<float> result) {
    assert(x.size() == result.size());
    assert(isSupported(set));
    // Dispatches exactly as atanFloatLanes does.
    switch (set) {
#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))
        case InstructionSet::SSE2: return sse2::log10FloatArray(x.data(), result.data(), x.size());
        case InstructionSet::AVX2: return avx2::log10FloatArray(x.data(), result.data(), x.size());
        case InstructionSet::AVX512: return avx512::log10FloatArray(x.data(), result.data(), x.size());
#endif
        default:
            for (std::size_t i = 0; i < x.size(); ++i) result[i] = log10Float(x[i]);
    }
}

}  // namespace morvex
