#include "engine/ChannelTable.h"

#include <cerrno>

#include "platform/FileAccess.h"

namespace morvex {

bool OutputFile::open(const std::string& path) {
    close();
    errno = 0;
    file_ = openForUpdate(path);
    pending_.clear();
    pending_.reserve(kBlockBytes + 256);
    written_ = 0;
    stored_ = 0;
    failed_ = false;
    error_ = 0;
    if (file_ == nullptr) {
        error_ = errno != 0 ? errno : EINVAL;
        return false;
    }
    // Records are gathered into blocks here, so the library's own buffer is not needed, and
    // without it every count fwrite returns is what the system took.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    regular_ = fileKind(path) == FileKind::Regular;
    return true;
}

void OutputFile::writeRecord(std::string_view text) {
    if (file_ == nullptr) return;
    pending_.append(text);
    pending_.append("\r\n");
    written_ += text.size() + 2;
    if (pending_.size() >= kBlockBytes) flush();
}

void OutputFile::fail() {
    if (!failed_) error_ = errno != 0 ? errno : EIO;
    failed_ = true;
}

void OutputFile::flush() {
    // After a failure nothing more is written: the file ends where the system stopped taking.
    if (!pending_.empty() && !failed_) {
        errno = 0;
        const std::size_t taken = std::fwrite(pending_.data(), 1, pending_.size(), file_);
        stored_ += taken;
        if (taken != pending_.size()) fail();
    }
    pending_.clear();
}

bool OutputFile::close() {
    if (file_ == nullptr) return !failed_;
    flush();
    // A file this run wrote to ends after the last byte stored; one it did not write to
    // keeps its earlier content byte for byte. A device is written, never cut: cutting
    // /dev/null fails although every record went where it was sent.
    errno = 0;
    if (written_ > 0 && regular_ && !truncateFile(file_, stored_)) fail();
    errno = 0;
    if (std::fclose(file_) != 0) fail();
    file_ = nullptr;
    return !failed_;
}

void ConsoleChannel::writeRecord(std::string_view text) {
    std::string record;
    record.reserve(text.size() + 2);
    record.append(text);
    record.append("\r\n");
    writeStandardError(record);
}

bool ChannelTable::closeRunChannels() {
    input.assign(std::string());
    const bool outputOk = output.close();
    const bool plotOk = plot.close();
    const bool logOk = log.close();
    return outputOk && plotOk && logOk;
}

}  // namespace morvex
