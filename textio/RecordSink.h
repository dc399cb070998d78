// Where records go. A record is the text of one line; the sink adds the CR LF that
// ends every record the engine writes, so callers never write line ends themselves.
#pragma once

#include <string>
#include <string_view>

namespace morvex {

class RecordSink {
public:
    virtual ~RecordSink() = default;
    // Appends `text` followed by carriage return and line feed.
    virtual void writeRecord(std::string_view text) = 0;
};

// Keeps everything written in memory: the console of a test, or a scratch unit.
class StringSink final : public RecordSink {
public:
    void writeRecord(std::string_view text) override {
        bytes_.append(text);
        bytes_.append("\r\n");
    }
    const std::string& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

private:
    std::string bytes_;
};

}  // namespace morvex
