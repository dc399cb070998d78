#include "engine/ChannelTable.h"

#include "platform/FileAccess.h"

namespace morvex {

bool OutputFile::open(const std::string& path) {
    close();
    file_ = openForUpdate(path);
    pending_.clear();
    pending_.reserve(kBlockBytes + 256);
    written_ = 0;
    failed_ = false;
    regular_ = file_ != nullptr && fileKind(path) == FileKind::Regular;
    return file_ != nullptr;
}

void OutputFile::writeRecord(std::string_view text) {
    if (file_ == nullptr) return;
    pending_.append(text);
    pending_.append("\r\n");
    written_ += text.size() + 2;
    if (pending_.size() >= kBlockBytes) flush();
}

void OutputFile::flush() {
    if (!pending_.empty() && std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) failed_ = true;
    pending_.clear();
}

bool OutputFile::close() {
    if (file_ == nullptr) return !failed_;
    flush();
    // A file this run wrote to ends after its last record; one it did not write to
    // keeps its earlier content byte for byte. A device is written, never cut: cutting
    // /dev/null fails although every record went where it was sent.
    if (written_ > 0 && regular_ && !truncateFile(file_, written_)) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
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
