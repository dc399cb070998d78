/*
 * Detects which vector instruction sets the processor supports and maps each set to and from its
 * lowercase name. isSupported probes all four sets once and caches the answers in a table indexed
 * by the enum's value; bestInstructionSet uses that table to pick the widest supported set, which
 * it also decides once.
 */
#include "platform/InstructionSet.h"

namespace morvex {
namespace {

// Only GCC-compatible x86 builds probe the processor. AVX512 needs the F, DQ and VL subsets
// together, so a processor with AVX512F alone reports false. Other builds report only Scalar.
bool detect(InstructionSet set) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    switch (set) {
        case InstructionSet::Scalar: return true;
        case InstructionSet::SSE2: return __builtin_cpu_supports("sse2");
        case InstructionSet::AVX2: return __builtin_cpu_supports("avx2");
        case InstructionSet::AVX512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                   __builtin_cpu_supports("avx512vl");
    }
    return false;
#else
    return set == InstructionSet::Scalar;
#endif
}

}  // namespace

bool isSupported(InstructionSet set) {
    static const bool kSupported[] = {detect(InstructionSet::Scalar), detect(InstructionSet::SSE2),
                                      detect(InstructionSet::AVX2), detect(InstructionSet::AVX512)};
    return kSupported[static_cast<std::size_t>(set)];
}

InstructionSet bestInstructionSet() {
    // Tested widest first: a processor with AVX2 but no AVX512F yields AVX2.
    static const InstructionSet kBest = isSupported(InstructionSet::AVX512) ? InstructionSet::AVX512
                                        : isSupported(InstructionSet::AVX2) ? InstructionSet::AVX2
                                        : isSupported(InstructionSet::SSE2) ? InstructionSet::SSE2
                                                                            : InstructionSet::Scalar;
    return kBest;
}

std::string_view instructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::Scalar: return "scalar";
        case InstructionSet::SSE2: return "sse2";
        case InstructionSet::AVX2: return "avx2";
        case InstructionSet::AVX512: return "avx512";
    }
    return "scalar";
}

// The match is exact and case-sensitive against instructionSetName, so "AVX2" gives nullopt.
std::optional<InstructionSet> instructionSetNamed(std::string_view name) {
    for (const InstructionSet set :
         {InstructionSet::Scalar, InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512}) {
        if (instructionSetName(set) == name) return set;
    }
    return std::nullopt;
}

}  // namespace morvex
