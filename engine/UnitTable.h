// The run's I/O units in one place: 0 the console, 2 the manifest, 6 the report, 5 the
// input data file, 4 the plot output file, 7 the run log. Closing is RAII, so every way
// out of a run closes units 5, 6, 4 and 7, in that order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {

// An output file under the engine's opening rule: an existing file is opened with its
// content and written from its first byte; it ends after the last record written, and
// keeps its content when nothing is written.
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

private:
    std::FILE* file_ = nullptr;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    bool regular_ = false;  // a device (/dev/null) has no length to cut
};

// Unit 0: the host's standard error, written directly.
class ConsoleUnit final : public RecordSink {
public:
    void writeRecord(std::string_view text) override;
};

struct UnitTable {
    explicit UnitTable(RecordSink& consoleUnit) : console(consoleUnit) {}

    RecordSink& console;   // unit 0
    RecordSource manifest; // unit 2, read whole at opening
    OutputFile plot;       // unit 4
    RecordSource input;    // unit 5, read whole at opening
    OutputFile output;     // unit 6
    OutputFile log;        // unit 7

    // Closes units 5, 6, 4 and 7 in this order. False when an output file failed.
    bool closeRunUnits();

    ~UnitTable() { closeRunUnits(); }
};

}  // namespace morvex
