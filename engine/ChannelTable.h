// The run's I/O channels in one place, under the numbers hosts know them by: 0 the console,
// 2 the manifest, 6 the report, 5 the input data file, 4 the plot output file, 7 the run
// log. Closing is RAII, so every way out of a run closes channels 5, 6, 4 and 7, in that order.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {

// An output file under the engine's opening rule: an existing file is opened with its
// content and written from its first byte; it ends after the last record written, and
// keeps its content when nothing is written. When a write fails (a full disk), nothing more
// is written and the file ends after the last byte the system took: never padded to the
// length the run meant to write.
class OutputFile final : public RecordSink {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() override { close(); }

    bool open(const std::string& path);
    void writeRecord(std::string_view text) override;
    // Returns false when a write, the final truncation or the close failed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    // The errno of the first failure since open (0: none).
    int error() const { return error_; }

private:
    // Records are gathered here and written in blocks: one system write per block, not two
    // library calls per record.
    static constexpr std::size_t kBlockBytes = 1 << 16;
    void flush();
    void fail();  // keeps the errno of the first failure

    std::FILE* file_ = nullptr;
    std::string pending_;
    std::uint64_t written_ = 0;  // bytes the run sent
    std::uint64_t stored_ = 0;   // bytes the system took
    bool failed_ = false;
    int error_ = 0;
    bool regular_ = false;  // a device (/dev/null) has no length to cut
};

// Channel 0: the host's standard error, written directly.
class ConsoleChannel final : public RecordSink {
public:
    void writeRecord(std::string_view text) override;
};

struct ChannelTable {
    explicit ChannelTable(RecordSink& consoleChannel) : console(consoleChannel) {}

    RecordSink& console;   // channel 0
    RecordSource manifest; // channel 2, read whole at opening
    OutputFile plot;       // channel 4
    RecordSource input;    // channel 5, read whole at opening
    OutputFile output;     // channel 6
    OutputFile log;        // channel 7

    // Closes channels 5, 6, 4 and 7 in this order. False when an output file failed.
    bool closeRunChannels();
    // After closeRunChannels: the errno of each output's first failure (0: written whole),
    // for the report, the plot output file and the run log.
    std::array<int, 3> outputErrors() const { return {output.error(), plot.error(), log.error()}; }

    ~ChannelTable() { closeRunChannels(); }
};

}  // namespace morvex
