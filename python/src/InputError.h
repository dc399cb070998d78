// Data errors of a problem raised as Python exceptions: morvex.InputError (a ValueError)
// carrying the Diagnostic records, or the OSError of a file that cannot be read.
#pragma once

#include <filesystem>
#include <vector>

#include "morvex/diagnostic.hpp"

namespace morvex {

// Raises morvex.InputError with `errors` (not empty) as its records. Needs the GIL.
[[noreturn]] void raiseInputError(const std::vector<Diagnostic>& errors);

// The errors of reading the file `path`: the OSError that opening it gives when it cannot
// be read, else morvex.InputError. Needs the GIL.
[[noreturn]] void raiseReadErrors(const std::filesystem::path& path, const std::vector<Diagnostic>& errors);

}  // namespace morvex
