#include "engine/ChannelTable.h"

#include "platform/FileAccess.h"

namespace morvex {

bool OutputFile::open(const std::string& path) {
    close();
    file_ = openForUpdate(path);
    written_ = 0;
    failed_ = false;
    regular_ = file_ != nullptr && fileKind(path) == FileKind::Regular;
    return file_ != nullptr;
}

void OutputFile::writeRecord(std::string_view text) {
    if (file_ == nullptr) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fwrite("\r\n", 1, 2, file_) != 2) {
        failed_ = true;
    }
    written_ += text.size() + 2;
}

bool OutputFile::close() {
    if (file_ == nullptr) return !failed_;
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
