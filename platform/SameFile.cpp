#include "platform/SameFile.h"

#include <optional>

#include "platform/FileAccess.h"

#ifdef _WIN32
#include <windows.h>

#include <string_view>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>
#endif

namespace morvex {

namespace {

#ifdef _WIN32

// The code page the narrow file functions (and so the C library's fopen) read names in.
UINT fileCodePage() { return AreFileApisANSI() ? CP_ACP : CP_OEMCP; }

// The name as the system completes it before any lookup: made absolute, either separator
// turned into '\', "." and ".." collapsed, trailing dots and blanks of the last component
// dropped. The file system sees nothing else, so this is the name's whole meaning.
std::optional<std::wstring> systemFullName(const std::string& name) {
    if (name.empty() || name.size() > 32767) return std::nullopt;  // 32767: the longest Windows path
    const UINT codePage = fileCodePage();
    const int nameSize = static_cast<int>(name.size());
    const int wideSize = MultiByteToWideChar(codePage, 0, name.data(), nameSize, nullptr, 0);
    if (wideSize <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    MultiByteToWideChar(codePage, 0, name.data(), nameSize, wide.data(), wideSize);

    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::nullopt;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return std::nullopt;
    full.resize(length);
    return full;
}

// The file systems' rule for names: ordinal, upper-cased character by character, whatever
// the user's locale (a Turkish dotted i is not folded to 'I' here, nor by NTFS).
bool equalIgnoringCase(std::wstring_view first, std::wstring_view second) {
    return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

std::optional<FileIdentity> directoryIdentity(const std::wstring& directory) {
    HANDLE handle = CreateFileW(directory.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!ok || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Catches names whose directory does not exist either, which no identity can compare.
bool sameFullName(const std::string& first, const std::string& second) {
    const std::optional<std::wstring> firstFull = systemFullName(first);
    const std::optional<std::wstring> secondFull = systemFullName(second);
    return firstFull && secondFull && equalIgnoringCase(*firstFull, *secondFull);
}

// A name not yet created is one with another when both are the same last component in one
// directory, however the directory is reached (another case, a junction, a short name).
bool sameEntryOfOneDirectory(const std::string& first, const std::string& second) {
    const std::optional<std::wstring> firstFull = systemFullName(first);
    const std::optional<std::wstring> secondFull = systemFullName(second);
    if (!firstFull || !secondFull) return false;

    const std::size_t firstSlash = firstFull->rfind(L'\\');
    const std::size_t secondSlash = secondFull->rfind(L'\\');
    if (firstSlash == std::wstring::npos || secondSlash == std::wstring::npos) return false;
    const std::wstring_view firstLeaf = std::wstring_view(*firstFull).substr(firstSlash + 1);
    const std::wstring_view secondLeaf = std::wstring_view(*secondFull).substr(secondSlash + 1);
    if (firstLeaf.empty() || !equalIgnoringCase(firstLeaf, secondLeaf)) return false;

    // A drive's root keeps its separator: "C:" alone is the current directory on drive C.
    const auto directoryOf = [](const std::wstring& full, std::size_t slash) {
        std::wstring directory = full.substr(0, slash);
        if (directory.empty() || directory.back() == L':') directory += L'\\';
        return directory;
    };
    const std::optional<FileIdentity> firstDirectory = directoryIdentity(directoryOf(*firstFull, firstSlash));
    return firstDirectory && firstDirectory == directoryIdentity(directoryOf(*secondFull, secondSlash));
}

#else

struct NameParts {
    std::string directory;  // as written, so the system resolves "link/.." itself (physically)
    std::string leaf;
};

NameParts splitName(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {".", name};
    if (slash == 0) return {"/", name.substr(1)};
    return {name.substr(0, slash), name.substr(slash + 1)};
}

// Opening a dangling symbolic link to write creates the file it points to, so that file's
// name is the one to compare. Followed as far as the system would follow it.
std::string createdName(std::string name) {
    constexpr int kMaxLinksFollowed = 40;  // Linux's MAXSYMLINKS
    std::vector<char> target(PATH_MAX);
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) break;
        std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative target is taken from the directory holding the link.
        if (next.front() != '/') next = splitName(name).directory + "/" + next;
        name = std::move(next);
    }
    return name;
}

bool sameEntryOfOneDirectory(const std::string& first, const std::string& second) {
    const NameParts firstParts = splitName(first);
    const NameParts secondParts = splitName(second);
    // "x/", "x/." and "x/.." name directories, never a file to create in a directory.
    const std::string& leaf = firstParts.leaf;
    if (leaf.empty() || leaf == "." || leaf == ".." || leaf != secondParts.leaf) return false;
    const std::optional<FileIdentity> firstDirectory = fileIdentity(firstParts.directory);
    return firstDirectory && firstDirectory == fileIdentity(secondParts.directory);
}

// Made absolute with "." and ".." collapsed (at any length): catches names whose directory
// does not exist either, which no identity can compare.
bool sameFullName(const std::string& first, const std::string& second) {
    std::error_code firstError;
    std::error_code secondError;
    const auto firstAbsolute = std::filesystem::absolute(first, firstError).lexically_normal();
    const auto secondAbsolute = std::filesystem::absolute(second, secondError).lexically_normal();
    return !firstError && !secondError && firstAbsolute == secondAbsolute;
}

#endif

}  // namespace

bool namesOneFile(const std::string& first, const std::string& second) {
    if (first == second) return true;
    // Such a name is never opened: the system would cut it at the NUL and reach another file.
    if (first.find('\0') != std::string::npos || second.find('\0') != std::string::npos) return false;
    const std::optional<FileIdentity> firstIdentity = fileIdentity(first);
    const std::optional<FileIdentity> secondIdentity = fileIdentity(second);
    // Two existing files: their identity decides, whatever their names look like.
    if (firstIdentity && secondIdentity) return *firstIdentity == *secondIdentity;
#ifdef _WIN32
    // Symbolic links need a privilege to make on Windows; a dangling one is not followed.
    const std::string& firstCreated = first;
    const std::string& secondCreated = second;
#else
    const std::string firstCreated = firstIdentity ? first : createdName(first);
    const std::string secondCreated = secondIdentity ? second : createdName(second);
#endif
    return sameEntryOfOneDirectory(firstCreated, secondCreated) || sameFullName(firstCreated, secondCreated);
}

}  // namespace morvex
