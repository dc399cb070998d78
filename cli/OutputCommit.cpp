#include "cli/OutputCommit.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <process.h>
#define MORVEX_PROCESS_ID _getpid
#else
#include <unistd.h>
#define MORVEX_PROCESS_ID getpid
#endif

namespace morvex {

namespace fs = std::filesystem;

std::string PendingOutputs::temporaryFor(const std::string& finalName) {
    const std::string suffix = ".part-" + std::to_string(MORVEX_PROCESS_ID()) + "-" + std::to_string(runNumber_) + "-" +
                               std::to_string(pending_.size());
    std::string temporary;
    if (finalName == "-") {
        std::error_code fault;
        temporary = (fs::temp_directory_path(fault) / ("morvex-stdout" + suffix)).string();
    } else {
        temporary = finalName + suffix;
    }
    pending_.push_back({finalName, temporary});
    return temporary;
}

bool PendingOutputs::write(const std::string& finalName, std::string_view bytes) {
    const std::string temporary = temporaryFor(finalName);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) unwritable_.push_back(finalName);
    return static_cast<bool>(out);
}

namespace {

bool copyToStandardOutput(const std::string& temporary) {
    std::ifstream in(temporary, std::ios::binary);
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto count = static_cast<std::size_t>(in.gcount());
        if (count > 0 && std::fwrite(buffer, 1, count, stdout) != count) return false;
    }
    return std::fflush(stdout) == 0;
}

// rename() replaces an existing file on POSIX; on Windows the existing one goes first.
bool giveName(const std::string& temporary, const std::string& finalName) {
    std::error_code fault;
    fs::rename(temporary, finalName, fault);
    if (!fault) return true;
    if (!fs::exists(finalName)) return false;
    fs::remove(finalName, fault);
    if (fault) return false;
    fs::rename(temporary, finalName, fault);
    return !fault;
}

}  // namespace

std::vector<std::string> PendingOutputs::commit(std::vector<std::string>& failed) {
    failed.insert(failed.end(), unwritable_.begin(), unwritable_.end());
    std::vector<std::string> written;
    for (const Pending& item : pending_) {
        std::error_code fault;
        const auto size = fs::file_size(item.temporary, fault);
        if (fault || size == 0) continue;  // never opened, or nothing written there
        if (std::find(unwritable_.begin(), unwritable_.end(), item.finalName) != unwritable_.end()) continue;
        const bool done = item.finalName == "-" ? copyToStandardOutput(item.temporary)
                                                : giveName(item.temporary, item.finalName);
        (done ? written : failed).push_back(item.finalName);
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
