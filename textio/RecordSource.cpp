#include "textio/RecordSource.h"

#include <utility>

namespace morvex {

RecordSource::RecordSource(std::string bytes) {
    assign(std::move(bytes));
}

void RecordSource::assign(std::string bytes) {
    bytes_ = std::move(bytes);
    starts_.clear();
    lengths_.clear();
    current_ = 0;

    const std::size_t size = bytes_.size();
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < size) {
        const char c = bytes_[at];
        if (c != '\n' && c != '\r') {
            ++at;
            continue;
        }
        starts_.push_back(start);
        lengths_.push_back(at - start);
        // CR LF is one line end; a CR alone ends a record too (files written on old Macs).
        at += (c == '\r' && at + 1 < size && bytes_[at + 1] == '\n') ? 2u : 1u;
        start = at;
    }
    if (start < size) {  // a last line without a line end
        starts_.push_back(start);
        lengths_.push_back(size - start);
    }
}

bool RecordSource::next(std::string_view& record) {
    if (atEnd()) return false;
    record = std::string_view(bytes_).substr(starts_[current_], lengths_[current_]);
    ++current_;
    return true;
}

}  // namespace morvex
