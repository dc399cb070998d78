// The platform's full-path service: a path made absolute against the process's current
// directory, the way the report names its files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvex {

// The longest absolute path the report resolves (the classic Windows path limit).
inline constexpr std::size_t kMaxFullPathLength = 260;

// `path` made absolute: a relative path is taken from the current directory, "." and ".."
// are collapsed without touching the file system. nullopt for an empty path, an
// unavailable current directory, or a result longer than kMaxFullPathLength.
std::optional<std::string> fullPath(std::string_view path);

}  // namespace morvex
