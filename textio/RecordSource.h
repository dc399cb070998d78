// The records of a text file held in memory, read one after another. A record ends at
// LF, CR LF or a lone CR; a last line without a line end is a record too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {

class RecordSource {
public:
    RecordSource() = default;
    explicit RecordSource(std::string bytes);

    // Replaces the content and rewinds to the first record.
    void assign(std::string bytes);

    // Takes the next record; false at end of file.
    bool next(std::string_view& record);

    // 1-based number of the record last taken by next() (0 before the first).
    std::size_t lineNumber() const { return current_; }
    bool atEnd() const { return current_ >= starts_.size(); }

private:
    std::string bytes_;
    std::vector<std::size_t> starts_;   // offset of each record
    std::vector<std::size_t> lengths_;  // length of each record, line end excluded
    std::size_t current_ = 0;
};

}  // namespace morvex
