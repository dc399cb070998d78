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

// Keeps everything written in memory: the console of a test, or a scratch channel.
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

// Forgets everything written: the console of a host that does not show the echo.
class DiscardSink final : public RecordSink {
public:
    void writeRecord(std::string_view) override {}
};

// Writes each record to two sinks, first then second: texts that go to the report and the
// run log alike.
class TeeSink final : public RecordSink {
public:
    TeeSink(RecordSink& first, RecordSink& second) : first_(first), second_(second) {}
    void writeRecord(std::string_view text) override {
        first_.writeRecord(text);
        second_.writeRecord(text);
    }

private:
    RecordSink& first_;
    RecordSink& second_;
};

}  // namespace morvex
