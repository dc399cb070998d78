// The vector widths the analysis can compute with.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "morvex/visibility.hpp"

namespace morvex {

// The vector instruction sets the kernels can run on. Every set computes the same bits: the
// vector kernels perform the scalar kernels' IEEE operations in the same order in every lane.
enum class InstructionSet : std::uint8_t {
    Scalar,  // the reference kernels, one value at a time
    SSE2,    // 4 floats / 2 doubles; the baseline of every x86 build, the 32-bit DLL's too
    AVX2,    // 8 floats / 4 doubles
    AVX512,  // 16 floats / 8 doubles (AVX-512 F, DQ and VL)
};

// Whether this processor and build can run `set` (Scalar always).
MORVEX_CXX_API bool isSupported(InstructionSet set);

// "scalar", "sse2", "avx2", "avx512".
MORVEX_CXX_API std::string_view instructionSetName(InstructionSet set);

// The set named by `name` (the names above), or nullopt.
MORVEX_CXX_API std::optional<InstructionSet> instructionSetNamed(std::string_view name);

}  // namespace morvex
