// A file path split the way the report's preamble names its files: drive, directory,
// name and extension of the absolute path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvex {

struct PathParts {
    std::string drive;      // letter and colon, e.g. "C:"; empty where there are no drives
    std::string directory;  // after the drive, up to and including the last separator
    std::string name;       // after the last separator, up to the last period
    std::string extension;  // from the last period of the name on, period included
};

// Longest kept text of each part; a longer part is cut.
inline constexpr std::size_t kDriveWidth = 3;
inline constexpr std::size_t kDirectoryWidth = 256;
inline constexpr std::size_t kNameWidth = 256;
inline constexpr std::size_t kExtensionWidth = 5;

// Splits an already absolute path. With Windows semantics a leading "X:" is the drive and
// both '\' and '/' separate; otherwise only '/' separates and there is no drive.
PathParts splitAbsolutePath(std::string_view absolutePath, bool windowsSemantics);

// A path field of a fixed-width record: trailing blanks removed, made absolute against
// the current directory, then split as above. A path that cannot be made absolute gives
// four empty parts.
PathParts splitPath(std::string_view field);

}  // namespace morvex
