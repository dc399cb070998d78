// Data errors of a problem raised as Python exceptions: morvex.InputError (a ValueError)
// carrying the Diagnostic records, or the OSError of a file that cannot be read.
#pragma once

#include <filesystem>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "platform/FileAccess.h"

namespace morvex {

// Raises morvex.InputError with `errors` (not empty) as its records. Needs the GIL.
[[noreturn]] void raiseInputError(const std::vector<Diagnostic>& errors);

// The OSError of a file that could not be read, from the error of the call that failed
// (FileNotFoundError, PermissionError, IsADirectoryError...; a plain OSError for a device,
// FIFO or socket). Needs the GIL.
[[noreturn]] void raiseUnreadable(const std::filesystem::path& path, const FileRead& file);

}  // namespace morvex
