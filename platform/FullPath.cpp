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

namespace {

// The code page the file functions take narrow names in.
UINT fileCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

}  // namespace

std::optional<std::string> fullPath(std::string_view path) {
    if (path.empty() || path.size() > 32767) return std::nullopt;  // 32767: the longest Windows path
    // Through the wide-character service: the narrow one refuses names and results of 260
    // characters or more, one short of the limit the report allows.
    const UINT codePage = fileCodePage();
    const int pathSize = static_cast<int>(path.size());
    const int wideSize = MultiByteToWideChar(codePage, 0, path.data(), pathSize, nullptr, 0);
    if (wideSize <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(codePage, 0, path.data(), pathSize, wide.data(), wideSize);

    // The first call gives the size needed, terminating NUL included.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return std::nullopt;

    const int fullSize = static_cast<int>(length);
    const int narrowSize = WideCharToMultiByte(codePage, 0, full.data(), fullSize, nullptr, 0, nullptr, nullptr);
    if (narrowSize <= 0 || static_cast<std::size_t>(narrowSize) > kMaxFullPathLength) return std::nullopt;
    std::string result(static_cast<std::size_t>(narrowSize), '\0');
    WideCharToMultiByte(codePage, 0, full.data(), fullSize, result.data(), narrowSize, nullptr, nullptr);
    return result;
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
