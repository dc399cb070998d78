/*
 * Wraps file-system calls for Windows and POSIX and reports failures as errno-style codes. lookUp
 * classifies a path, and fileKind and entryKind expose it either following or not following a
 * final link. openForUpdate and the Windows branch of readFile use that classification to refuse
 * directories and other non-files before opening. On POSIX, createNewFile and writeWholeFile
 * refuse a final symbolic link through O_NOFOLLOW. Each write loop keeps going after partial
 * writes until the bytes run out or an error ends it.
 */
#include "platform/FileAccess.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace morvex {

namespace {

#ifndef _WIN32
// A Link result can only come from lstat, since stat resolves links first. Sockets and FIFOs fall
// to Other.
FileKind kindOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return FileKind::Directory;
    if (S_ISREG(info.st_mode)) return FileKind::Regular;
    if (S_ISLNK(info.st_mode)) return FileKind::Link;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return FileKind::Device;
    return FileKind::Other;
}
#endif

// When error is given, it gets 0 on success and an errno value otherwise. NotAName, Missing and
// Unknown all mean the path could not be classified.
FileKind lookUp(const std::string& path, bool followLink, int* error) {
    if (error != nullptr) *error = 0;
    // An embedded NUL would make the C string name a shorter path, so it is refused with EINVAL.
    // An empty name counts as not found.
    if (path.empty() || path.find('\0') != std::string::npos) {
        if (error != nullptr) *error = path.empty() ? ENOENT : EINVAL;
        return FileKind::NotAName;
    }
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        // Only these two codes mean absence. Every other code becomes EACCES with Unknown.
        const bool missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        if (error != nullptr) *error = missing ? ENOENT : EACCES;
        return missing ? FileKind::Missing : FileKind::Unknown;
    }
    // Windows yields no Device here. A reparse point is Link only when not following, and whatever
    // is not a directory is Regular.
    if (!followLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return FileKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Directory;
    return FileKind::Regular;
#else
    struct stat info {};
    const int looked = followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    if (looked != 0) {
        const int cause = errno;
        if (error != nullptr) *error = cause;
        // ENOTDIR means an earlier component is not a directory, so the name cannot exist either.
        return cause == ENOENT || cause == ENOTDIR ? FileKind::Missing : FileKind::Unknown;
    }
    return kindOf(info);
#endif
}

}  // namespace

FileKind fileKind(const std::string& path, int* error) { return lookUp(path, true, error); }

FileKind entryKind(const std::string& path, int* error) { return lookUp(path, false, error); }

// Creates an empty file only if none exists, since O_EXCL fails with EEXIST otherwise, and closes
// it at once. Returns 0 or an errno value.
int createNewFile(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return EINVAL;
#ifdef _WIN32
    const int descriptor = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    // A failure that leaves errno at 0 is reported as EIO, so callers always see a non-zero code.
    if (descriptor < 0) return errno != 0 ? errno : EIO;
    return _close(descriptor) == 0 ? 0 : EIO;
#else
    const int descriptor = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0) return errno;
    return ::close(descriptor) == 0 ? 0 : errno;
#endif
}

// Replaces the content of an existing file. Without O_CREAT a missing file fails, and O_TRUNC
// empties it before writing.
int writeWholeFile(const std::string& path, std::string_view bytes) {
    if (path.empty() || path.find('\0') != std::string::npos) return EINVAL;
#ifdef _WIN32
    const int descriptor = _open(path.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
    if (descriptor < 0) return errno != 0 ? errno : EIO;
    int error = 0;
    while (!bytes.empty() && error == 0) {
        // _write takes an unsigned count, so at most 1 MiB goes per call. A short write only
        // advances the view.
        const unsigned chunk = static_cast<unsigned>(bytes.size() > (1u << 20) ? (1u << 20) : bytes.size());
        const int written = _write(descriptor, bytes.data(), chunk);
        if (written <= 0) {
            error = errno != 0 ? errno : EIO;
        } else {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    if (_close(descriptor) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error;
#else
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) return errno;
    int error = 0;
    while (!bytes.empty() && error == 0) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0) {
            error = EIO;
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    // A file system that reports a full disk only when the data leaves the cache says so here.
    if (::close(descriptor) != 0 && error == 0) error = errno;
    return error;
#endif
}

// Opens read-write without truncating, creating the file only when missing. A refused kind returns
// null with errno set: EISDIR, EINVAL for Other, otherwise lookUp's code.
std::FILE* openForUpdate(const std::string& path) {
    int error = 0;
    const FileKind kind = fileKind(path, &error);
    if (kind == FileKind::NotAName || kind == FileKind::Directory || kind == FileKind::Other ||
        kind == FileKind::Unknown) {
        errno = kind == FileKind::Directory ? EISDIR : kind == FileKind::Other ? EINVAL : error;
        return nullptr;
    }
    // "r+b" keeps an existing file's content; only a missing file is created.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    // Creating only on ENOENT keeps other failures, such as EACCES, from being hidden by a create
    // attempt.
    if (file == nullptr && errno == ENOENT) file = std::fopen(path.c_str(), "w+b");
    return file;
}

bool truncateFile(std::FILE* file, std::uint64_t length) {
    // Buffered output is flushed first. Written after the resize, it would land beyond the new
    // length and grow the file again.
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _chsize_s(_fileno(file), static_cast<long long>(length)) == 0;
#else
    return ::ftruncate(::fileno(file), static_cast<off_t>(length)) == 0;
#endif
}

FileRead readFile(const std::string& path) {
    FileRead read;
    if (path.find('\0') != std::string::npos) {
        read.error = EINVAL;  // the system would read another name, cut at the NUL
        return read;
    }
#ifdef _WIN32
    // Every kind other than Regular and Directory, Unknown included, is reported as ENOENT.
    const FileKind kind = fileKind(path);
    if (kind != FileKind::Regular) {
        read.error = kind == FileKind::Directory ? EISDIR : ENOENT;
        return read;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        read.error = errno != 0 ? errno : EIO;
        return read;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    // fread returns 0 both at end of file and on error, and ferror tells them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        read.error = EIO;
        return read;
    }
#else
    // Opened without waiting (a FIFO opens at once), then judged by what was opened, so the
    // file read is the file looked at.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        read.error = errno;
        return read;
    }
    struct stat info {};
    const bool looked = ::fstat(descriptor, &info) == 0;
    if (!looked || !S_ISREG(info.st_mode)) {
        // A FIFO, socket or device gives error 0 with special set, so callers can tell a non-file
        // from a failed read.
        read.error = !looked ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
        read.special = looked && !S_ISDIR(info.st_mode);
        ::close(descriptor);
        return read;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            // Any error other than EINTR discards what was read so far.
            read.error = errno;
            ::close(descriptor);
            return read;
        }
    }
    ::close(descriptor);
#endif
    // bytes is set only after a complete read. Every earlier return leaves it as constructed, with
    // an error or the special flag.
    read.bytes = std::move(bytes);
    return read;
}

// Keeps only the bytes and drops the error code and the special flag.
std::optional<std::string> readWholeFile(const std::string& path) { return readFile(path).bytes; }

// Best-effort write that returns nothing: a failed or zero-length write stops it silently.
void writeStandardError(std::string_view bytes) {
#ifdef _WIN32
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(bytes.size() > 65536 ? 65536 : bytes.size());
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) return;
        bytes.remove_prefix(written);
    }
#else
    // A standard error that is a pipe without a reader must not end the host with
    // SIGPIPE: the signal is blocked for this thread during the write, and one that the
    // write raised is consumed before the old mask comes back.
    sigset_t pipeSignal;
    sigset_t previousMask;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    // Checked before blocking: a SIGPIPE already pending is not this write's and stays pending.
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previousMask);
    bool brokenPipe = false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EPIPE) brokenPipe = true;
        if (written <= 0) break;  // a closed console loses the echo, never the run
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (brokenPipe && !alreadyPending) {
        const timespec noWait{0, 0};
        // A zero timeout makes sigtimedwait take a pending SIGPIPE without waiting. EINTR retries,
        // and any other failure ends the loop.
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
#endif
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
#ifdef _WIN32
    // Access 0 needs no read permission, and backup semantics let a directory be opened.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = GetFileInformationByHandle(handle, &info);
    CloseHandle(handle);
    if (!ok) return std::nullopt;
    // The volume serial and the 64-bit file index, joined from its halves, together identify the
    // file.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // stat follows links, so the device and inode are those of the file the path resolves to.
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
#endif
}

}  // namespace morvex
