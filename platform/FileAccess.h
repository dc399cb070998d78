// The file-system and console services the engine needs, behind one small interface so
// each platform supplies its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace morvex {

// Opens `path` for reading and writing from its first byte, creating it when missing and
// keeping its content when it exists (nothing is truncated here). Binary mode: the engine
// writes its own CR LF. Returns nullptr when it cannot be opened or created, or is not a
// regular file or a device.
std::FILE* openForUpdate(const std::string& path);

// Ends the open file `file` after its first `length` bytes.
bool truncateFile(std::FILE* file, std::uint64_t length);

// Device: a character or block device such as /dev/null. Other: a FIFO or socket, which
// would block the run (and the host) once its buffer fills. NotAName: empty, or holding a
// NUL byte, which the system would cut the name at, so another file would be used.
// Link: a symbolic link, named only by entryKind. Unknown: the name could not be looked up
// (a loop of symbolic links, a folder on the way that cannot be searched); `error` says why.
enum class FileKind : std::uint8_t { Missing, Regular, Directory, Device, Other, NotAName, Link, Unknown };
FileKind fileKind(const std::string& path, int* error = nullptr);
// The kind of the entry itself: a symbolic link is Link, never what it points to.
FileKind entryKind(const std::string& path, int* error = nullptr);

// Creates the file `path`, empty, failing when anything exists under the name. Returns 0, or
// the errno of the call that failed.
int createNewFile(const std::string& path);

// Writes `bytes` over the existing regular file `path` (made by createNewFile), which ends
// after them. Returns 0, or the errno of the call that failed (a full disk: ENOSPC).
int writeWholeFile(const std::string& path, std::string_view bytes);

// A whole file's bytes, or why they could not be read: the errno of the call that failed
// (ENOENT, EACCES, EISDIR...), or none with `special` set for a device, FIFO or socket, whose
// reading could wait for ever (a FIFO without a writer) or never end (/dev/zero).
struct FileRead {
    std::optional<std::string> bytes;
    int error = 0;
    bool special = false;
};
FileRead readFile(const std::string& path);

// Reads a whole existing regular file; nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Writes bytes to the host process's standard error handle directly, so the host's own
// stream buffering and text mode are left alone.
void writeStandardError(std::string_view bytes);

// Identity of an existing file (device and inode, or volume and index on Windows), so two
// different names of one file can be recognised. nullopt for a missing file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::string& path);

}  // namespace morvex
