#include "platform/FullPath.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <array>
#include <climits>
#include <vector>
#endif

namespace morvex {

#ifdef _WIN32

std::optional<std::string> fullPath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    const std::string input(path);
    // One character more than the limit for the terminating NUL. When the buffer is too
    // small the call returns the size it needs, NUL included, which is above the limit.
    char buffer[kMaxFullPathLength + 1];
    const DWORD length = GetFullPathNameA(input.c_str(), static_cast<DWORD>(sizeof buffer), buffer, nullptr);
    if (length == 0 || length > kMaxFullPathLength) return std::nullopt;
    return std::string(buffer, length);
}

#else

namespace {

std::optional<std::string> currentDirectory() {
    std::array<char, PATH_MAX + 1> buffer{};
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return std::nullopt;
    return std::string(buffer.data());
}

}  // namespace

std::optional<std::string> fullPath(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::string joined;
    if (path.front() != '/') {
        const std::optional<std::string> cwd = currentDirectory();
        if (!cwd) return std::nullopt;
        joined = *cwd;
        joined += '/';
    }
    joined += path;

    // Lexical collapse, as the Windows service does: "." vanishes, ".." drops the
    // component before it and stops at the root. Symbolic links are not followed.
    std::vector<std::string_view> components;
    std::string_view rest(joined);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (!components.empty()) components.pop_back();
            continue;
        }
        components.push_back(component);
    }

    std::string result;
    for (const std::string_view component : components) {
        result += '/';
        result += component;
    }
    // A path that names a directory keeps its trailing separator.
    if (result.empty() || path.back() == '/') result += '/';
    if (result.size() > kMaxFullPathLength) return std::nullopt;
    return result;
}

#endif

}  // namespace morvex
