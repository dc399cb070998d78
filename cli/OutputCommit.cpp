/*
 * Outputs first go to temporaries. `create` makes one, and `write` makes one and fills it. Each
 * temporary made becomes an entry of pending_ with an empty reason, and `fail` marks entries.
 * Failed creations and `notMade` go to failures_. `commit` hands failures_ to the caller, then
 * walks pending_ in creation order: it reports marked entries, skips empty ones, copies "-" to
 * standard output and renames the rest. Last it calls `discard`, which the destructor also runs,
 * so no temporary outlives the object.
 */
#include "cli/OutputCommit.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/FileAccess.h"

#if defined(_WIN32)
#include <process.h>
#define MORVEX_PROCESS_ID _getpid
#else
#include <unistd.h>
#define MORVEX_PROCESS_ID getpid
#endif

namespace morvex {

namespace fs = std::filesystem;

// The generic category gives the standard errno wording on every platform.
std::string systemReason(int error) { return std::generic_category().message(error); }

namespace {

// Most significant digit first, since each remainder goes in front: 75 gives 3 then 2, so "23".
// The do loop makes zero "0".
std::string base36(std::uint64_t value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value != 0);
    return digits;
}

std::string folderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

// The process id, run number and this object's count make names that differ between runs and
// between files of one run. Process 1000 (27*36+28), run 1, first file gives
// ".morvex-rs-1-0.part"; made_ grows even when creation fails.
std::optional<std::string> PendingOutputs::create(const std::string& finalName, OutputFailure& failure) {
    // At most about 25 bytes, whatever the final name's length.
    const std::string leaf = ".morvex-" + base36(static_cast<std::uint64_t>(MORVEX_PROCESS_ID())) + "-" +
                             base36(runNumber_) + "-" + base36(made_++) + ".part";
    fs::path temporary;
    if (finalName == "-") {
        std::error_code fault;
        const fs::path folder = fs::temp_directory_path(fault);
        if (fault) {
            failure = {finalName, "NO TEMPORARY FOLDER TO HOLD STANDARD OUTPUT: " + fault.message()};
            return std::nullopt;
        }
        temporary = folder / leaf;
    } else {
        // A bare final name has an empty parent, so the temporary lands in the current folder.
        temporary = fs::path(finalName).parent_path() / leaf;
    }
    if (const int error = createNewFile(temporary.string())) {
        failure = {finalName, finalName == "-"
                                  ? "CANNOT MAKE A FILE TO HOLD STANDARD OUTPUT IN THE TEMPORARY FOLDER '" +
                                        folderOf(temporary) + "': " + systemReason(error)
                                  : "CANNOT MAKE A NEW FILE IN THE FOLDER '" + folderOf(temporary) +
                                        "': " + systemReason(error)};
        return std::nullopt;
    }
    // Only temporaries actually made are recorded, so discard removes no file this object did not
    // create.
    pending_.push_back({finalName, temporary.string(), {}});
    return temporary.string();
}

// A create failure has no entry for fail to mark, so it goes straight to failures_. A failed write
// instead marks its entry, and the partial temporary is removed with the others.
void PendingOutputs::write(const std::string& finalName, std::string_view bytes) {
    OutputFailure failure;
    const std::optional<std::string> temporary = create(finalName, failure);
    if (!temporary) {
        failures_.push_back(std::move(failure));
        return;
    }
    if (const int error = writeWholeFile(*temporary, bytes)) fail(finalName, systemReason(error));
}

// An entry already marked keeps its first reason.
void PendingOutputs::fail(const std::string& finalName, std::string reason) {
    for (Pending& item : pending_) {
        if (item.finalName == finalName && item.reason.empty()) item.reason = std::move(reason);
    }
}

void PendingOutputs::notMade(const std::string& finalName, std::string reason) {
    failures_.push_back({finalName, std::move(reason)});
}

namespace {

// Copies the file to standard output; 0 or the errno of the failure.
int copyToStandardOutput(const std::string& temporary) {
    // Reads in 64 KiB blocks. errno is cleared before each write so a stale value is not reported,
    // and EIO is used when the library sets none.
    std::FILE* in = std::fopen(temporary.c_str(), "rb");
    if (in == nullptr) return errno != 0 ? errno : EIO;
    char buffer[1 << 16];
    int error = 0;
    std::size_t count = 0;
    while (error == 0 && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        errno = 0;
        if (std::fwrite(buffer, 1, count, stdout) != count) error = errno != 0 ? errno : EIO;
    }
    if (error == 0 && std::ferror(in) != 0) error = EIO;
    std::fclose(in);
    errno = 0;
    // The flush brings out errors of data still buffered here instead of leaving them to exit.
    if (error == 0 && std::fflush(stdout) != 0) error = errno != 0 ? errno : EIO;
    return error;
}

// rename() replaces an existing file on POSIX; on Windows the existing one goes first.
std::error_code giveName(const std::string& temporary, const std::string& finalName) {
    std::error_code fault;
    fs::rename(temporary, finalName, fault);
    if (!fault) return fault;
    std::error_code other;
    if (!fs::exists(finalName, other)) return fault;
    fs::remove(finalName, other);
    if (other) return other;
    fs::rename(temporary, finalName, fault);
    return fault;
}

}  // namespace

std::vector<std::string> PendingOutputs::commit(std::vector<OutputFailure>& failed) {
    failed.insert(failed.end(), failures_.begin(), failures_.end());
    failures_.clear();
    std::vector<std::string> written;
    for (const Pending& item : pending_) {
        if (!item.reason.empty()) {
            failed.push_back({item.finalName, item.reason});
            continue;
        }
        std::error_code fault;
        const auto size = fs::file_size(item.temporary, fault);
        // A size that cannot be read counts as nothing written, not as a failure.
        if (fault || size == 0) continue;  // nothing written there
        if (item.finalName == "-") {
            if (const int error = copyToStandardOutput(item.temporary)) {
                failed.push_back({item.finalName, systemReason(error)});
                continue;
            }
        } else if (const std::error_code named = giveName(item.temporary, item.finalName)) {
            failed.push_back({item.finalName, "COULD NOT BE GIVEN ITS NAME: " + named.message()});
            continue;
        }
        written.push_back(item.finalName);
    }
    discard();
    return written;
}

void PendingOutputs::discard() {
    for (const Pending& item : pending_) {
        std::error_code fault;
        fs::remove(item.temporary, fault);
    }
    pending_.clear();
}

}  // namespace morvex
