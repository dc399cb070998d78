// IMORVEX(4, 0) with what it writes on the process's standard error.
#pragma once

#include <cstdint>
#include <string>

namespace morvex::testing {

// On Windows the engine writes to the standard error handle itself, which GoogleTest's
// capture does not swap, so the handle is pointed at a file for the call, as a host that
// wants the echo in a file does. Runs in the current directory.
std::int32_t imorvexWithConsole(std::string& console);

}  // namespace morvex::testing
