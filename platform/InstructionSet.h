// Which vector instruction sets this processor and build can run, the best of them, and
// their names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "morvex/instruction_set.hpp"

namespace morvex {

// Whether this processor and build can run `set` (Scalar always).
bool isSupported(InstructionSet set);

// The widest supported set, decided once.
InstructionSet bestInstructionSet();

// "scalar", "sse2", "avx2", "avx512".
std::string_view instructionSetName(InstructionSet set);

// The set named by `name` (the names above), or nullopt.
std::optional<InstructionSet> instructionSetNamed(std::string_view name);

}  // namespace morvex
