/*
 * Splits a path field into the drive, directory, name and extension that the preamble prints.
 * splitPath trims the field and makes it absolute through fullPath. splitAbsolutePath then cuts it
 * by the host's path rules and limits each part to its fixed width.
 */
#include "legacy/PathSplit.h"

#include <optional>

#include "platform/FullPath.h"

namespace morvex {

namespace {

#ifdef _WIN32
constexpr bool kWindowsPaths = true;
#else
constexpr bool kWindowsPaths = false;
#endif

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string cut(std::string_view part, std::size_t width) {
    return std::string(part.substr(0, width));
}

}  // namespace

PathParts splitAbsolutePath(std::string_view absolutePath, bool windowsSemantics) {
    std::string_view rest = absolutePath;
    std::string_view drive;
    // Example: C:\work\run.dat gives drive "C:", directory "\work\", name "run" and extension
    // ".dat".
    if (windowsSemantics && rest.size() >= 2 && isDriveLetter(rest[0]) && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    const std::string_view separators = windowsSemantics ? std::string_view("\\/") : std::string_view("/");
    const std::size_t lastSeparator = rest.find_last_of(separators);
    // With no separator, the whole rest is the file name and the directory is empty.
    const std::size_t nameStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
    const std::string_view directory = rest.substr(0, nameStart);
    const std::string_view fileName = rest.substr(nameStart);
    // Only a period of the last component starts the extension, so "a.b/c" has none.
    const std::size_t period = fileName.rfind('.');
    // With no period, substr(0, npos) keeps the whole name and the extension is empty. A file name
    // such as ".cfg" gives an empty name and the extension ".cfg".
    const std::string_view name = fileName.substr(0, period);
    const std::string_view extension =
        period == std::string_view::npos ? std::string_view() : fileName.substr(period);
    // An extension longer than five characters, period included, is cut, so ".backup" keeps
    // ".back".
    return {cut(drive, kDriveWidth), cut(directory, kDirectoryWidth), cut(name, kNameWidth),
            cut(extension, kExtensionWidth)};
}

PathParts splitPath(std::string_view field) {
    // An all-blank field becomes an empty path, which is passed to fullPath as it is.
    const std::size_t end = field.find_last_not_of(' ');
    const std::string_view path = end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1);
    const std::optional<std::string> absolute = fullPath(path);
    if (!absolute) return {};
    return splitAbsolutePath(*absolute, kWindowsPaths);
}

}  // namespace morvex
