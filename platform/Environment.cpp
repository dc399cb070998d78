/*
 * Reads one environment variable and returns it as a string. Windows goes through the Win32
 * environment and POSIX through getenv.
 */
#include "platform/Environment.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace morvex {

std::optional<std::string> environmentValue(const char* name) {
#ifdef _WIN32
    char buffer[256];
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    if (length == 0) return std::nullopt;
    if (length < sizeof buffer) return std::string(buffer, length);
    // The first call returned the size needed including the terminating NUL. If the value grows
    // before the second call, written reaches length and nothing is returned.
    std::string value(length, '\0');
    const DWORD written = GetEnvironmentVariableA(name, value.data(), length);
    if (written == 0 || written >= length) return std::nullopt;
    value.resize(written);
    return value;
#else
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
#endif
}

}  // namespace morvex
