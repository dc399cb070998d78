// The process environment, read the way the platform's own programs read it.
#pragma once

#include <optional>
#include <string>

namespace morvex {

// The value of the environment variable `name`, or nullopt when it is not set. On Windows
// the process environment itself (GetEnvironmentVariable), so a value the host set with
// SetEnvironmentVariable is seen although the C runtime's copy lacks it.
std::optional<std::string> environmentValue(const char* name);

}  // namespace morvex
