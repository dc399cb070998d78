// The widest vector instruction set this processor and build can run (which sets it can
// run, and their names, are public: morvex/instruction_set.hpp).
#pragma once

#include "morvex/instruction_set.hpp"

namespace morvex {

// The widest supported set, decided once.
InstructionSet bestInstructionSet();

}  // namespace morvex
