#include "textio/ListReader.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace morvex {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSeparator(char c) { return isBlank(c) || c == ',' || c == '/'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isQuote(char c) { return c == '\'' || c == '"'; }

std::string_view trimTrailingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// An optionally signed string of decimal digits within the 32-bit range.
bool parseInteger(std::string_view text, std::int32_t& value) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
    if (at == text.size()) return false;
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;  // magnitude of the most negative value
    std::uint64_t magnitude = 0;
    for (; at < text.size(); ++at) {
        if (!isDigit(text[at])) return false;
        magnitude = magnitude * 10u + static_cast<std::uint64_t>(text[at] - '0');
        if (magnitude > kLimit) return false;  // checked per digit, so it never wraps
    }
    if (!negative && magnitude == kLimit) return false;
    value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
    return true;
}

// An optionally signed number with or without a point, optionally followed by an exponent
// (E, e, D or d, then an optionally signed integer), correctly rounded to float. A value too
// large for a float is refused; one too small for the smallest denormal becomes a zero.
bool parseReal(std::string_view text, float& value) {
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
    const std::size_t mantissaStart = at;

    // The decimal exponent of the leading nonzero digit, to tell an overflow from an underflow.
    std::int64_t leadExponent = 0;
    bool nonZero = false;
    std::size_t digits = 0;
    std::int64_t integerDigits = 0;  // counted from the first nonzero digit
    std::int64_t fractionZeros = 0;  // zeros after the point before the first nonzero digit
    for (; at < text.size() && isDigit(text[at]); ++at, ++digits) {
        if (text[at] != '0') nonZero = true;
        if (nonZero) ++integerDigits;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at, ++digits) {
            if (!nonZero && text[at] == '0') ++fractionZeros;
            if (text[at] != '0') nonZero = true;
        }
    }
    if (digits == 0) return false;
    leadExponent = integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1);

    std::size_t letterAt = text.size();
    std::int64_t exponent = 0;
    if (at < text.size()) {
        const char letter = text[at];
        if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return false;
        letterAt = at++;
        const bool exponentNegative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        if (at == text.size()) return false;
        for (; at < text.size(); ++at) {
            if (!isDigit(text[at])) return false;
            // Saturates: beyond this the value is zero or infinite anyway.
            exponent = std::min<std::int64_t>(exponent * 10 + (text[at] - '0'), 1'000'000'000);
        }
        if (exponentNegative) exponent = -exponent;
    }

    std::string_view number = text.substr(mantissaStart);
    std::string withLetterE;  // from_chars knows only E for the exponent: a D is rewritten
    if (letterAt < text.size() && (text[letterAt] == 'D' || text[letterAt] == 'd')) {
        withLetterE.assign(number);
        withLetterE[letterAt - mantissaStart] = 'e';
        number = withLetterE;
    }
    float magnitude = 0.0f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), magnitude,
                                           std::chars_format::general);
    if (end != number.data() + number.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        if (!nonZero || leadExponent + exponent >= 0) return false;  // too large for a float
        magnitude = 0.0f;                                             // below every denormal
    } else if (ec != std::errc() || !std::isfinite(magnitude)) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// The records of one statement and the reading position within the current one.
class Cursor {
public:
    explicit Cursor(RecordSource& channel) : channel_(channel) {}

    // At the end of the file the last record taken stays the current one.
    bool nextRecord() {
        if (!channel_.next(record_)) return false;
        at_ = 0;
        return true;
    }
    std::string_view record() const { return record_; }
    std::size_t position() const { return at_; }
    bool atRecordEnd() const { return at_ >= record_.size(); }
    char peek() const { return record_[at_]; }
    void advance() { ++at_; }
    void skipBlanks() {
        while (!atRecordEnd() && isBlank(peek())) ++at_;
    }
    // Whether the value ends here: at a separator or the end of the record.
    bool atValueEnd() const { return atRecordEnd() || isSeparator(peek()); }

    // The digits of a repeat count "r*" at the position, with the asterisk taken too; empty
    // (and nothing taken) when no repeat count stands here.
    std::string_view takeRepeatCount() {
        std::size_t end = at_;
        while (end < record_.size() && isDigit(record_[end])) ++end;
        if (end == at_ || end == record_.size() || record_[end] != '*') return {};
        const std::string_view count = record_.substr(at_, end - at_);
        at_ = end + 1;
        return count;
    }

    std::string_view takeUndelimited() {
        const std::size_t start = at_;
        while (!atValueEnd()) ++at_;
        return record_.substr(start, at_ - start);
    }

    // A text between apostrophes or quotation marks, a doubled delimiter standing for one. It
    // may go on over the next records; the record ends are not part of it. False at end of file.
    bool takeDelimited(std::string& text) {
        const char delimiter = peek();
        advance();
        for (;;) {
            if (atRecordEnd()) {
                if (!nextRecord()) return false;
                continue;
            }
            const char c = peek();
            advance();
            if (c == delimiter) {
                if (atRecordEnd() || peek() != delimiter) return true;
                advance();
            }
            text.push_back(c);
        }
    }

private:
    RecordSource& channel_;
    std::string_view record_;
    std::size_t at_ = 0;
};

// One constant as read, before it is converted for the item it goes to.
struct Constant {
    std::string_view undelimited;
    std::string delimited;
    bool isDelimited = false;
};

// Converts `constant` for `item` and stores it; false (item unchanged) when it is no valid
// constant of the item's kind.
bool store(const InputItem& item, const Constant& constant) {
    switch (item.kind) {
    case InputItem::Kind::Integer: {
        std::int32_t value = 0;
        if (constant.isDelimited || !parseInteger(constant.undelimited, value)) return false;
        *static_cast<std::int32_t*>(item.destination) = value;
        return true;
    }
    case InputItem::Kind::Real: {
        float value = 0.0f;
        if (constant.isDelimited || !parseReal(constant.undelimited, value)) return false;
        *static_cast<float*>(item.destination) = value;
        return true;
    }
    case InputItem::Kind::Text:
        if (constant.isDelimited) {
            *static_cast<std::string*>(item.destination) = constant.delimited;
        } else {
            static_cast<std::string*>(item.destination)->assign(constant.undelimited);
        }
        return true;
    }
    return false;
}

}  // namespace

ListRead readList(RecordSource& channel, std::span<const InputItem> items, std::span<ValuePlace> places) {
    assert(places.empty() || places.size() == items.size());
    std::fill(places.begin(), places.end(), ValuePlace{});
    Cursor in(channel);
    ListRead outcome;
    const auto finish = [&](ListRead::Result result, std::size_t item) {
        outcome.result = result;
        outcome.line = channel.lineNumber();
        outcome.item = item;
        return outcome;
    };
    const auto endOfFile = [&](std::size_t item) {
        if (outcome.firstLine != 0) {
            outcome.text = trimTrailingBlanks(in.record());
            outcome.column = outcome.text.size() + 1;
        }
        return finish(ListRead::Result::EndOfFile, item);
    };
    if (!in.nextRecord()) return endOfFile(0);
    outcome.firstLine = channel.lineNumber();

    // A comma at the start of the values, or right after another comma, is a null value; a
    // comma after a value only ends that value.
    bool commaIsNull = true;
    std::size_t index = 0;
    Constant constant;
    while (index < items.size()) {
        in.skipBlanks();
        if (in.atRecordEnd()) {  // the end of a record acts as a blank
            if (!in.nextRecord()) return endOfFile(index);
            continue;
        }
        if (in.peek() == '/') break;  // the items not reached keep their values
        if (in.peek() == ',') {
            in.advance();
            if (commaIsNull) ++index;
            commaIsNull = true;
            continue;
        }
        commaIsNull = false;

        // The value as typed, repeat count included, for the places and a fault; a delimited
        // text that goes on over records is quoted on its first record.
        const std::string_view startRecord = in.record();
        const std::size_t start = in.position();
        const std::size_t startLine = channel.lineNumber();
        const auto typed = [&] {
            if (channel.lineNumber() != startLine) return startRecord.substr(start);
            return startRecord.substr(start, in.position() - start);
        };
        // The fault is quoted on the record where it is found, to the end of the value.
        const auto badValue = [&](std::size_t item) {
            while (!in.atValueEnd()) in.advance();
            const std::size_t from = channel.lineNumber() == startLine ? start : 0;
            outcome.column = from + 1;
            outcome.text = in.record().substr(from, in.position() - from);
            return finish(ListRead::Result::BadValue, item);
        };

        std::size_t copies = 1;
        if (const std::string_view count = in.takeRepeatCount(); !count.empty()) {
            std::int32_t repeat = 0;
            if (!parseInteger(count, repeat) || repeat < 1) return badValue(index);
            copies = static_cast<std::size_t>(repeat);
            if (in.atValueEnd()) {  // r*: r null values
                index += std::min(copies, items.size() - index);
                continue;
            }
        }

        constant.delimited.clear();
        constant.isDelimited = items[index].kind == InputItem::Kind::Text && isQuote(in.peek());
        if (constant.isDelimited) {
            if (!in.takeDelimited(constant.delimited)) return endOfFile(index);
            if (!in.atValueEnd()) return badValue(index);
        } else {
            constant.undelimited = in.takeUndelimited();
        }
        for (; copies > 0 && index < items.size(); --copies, ++index) {
            if (!store(items[index], constant)) return badValue(index);
            if (!places.empty()) places[index] = ValuePlace{startLine, start + 1, typed()};
        }
    }
    in.skipBlanks();
    if (!in.atRecordEnd()) {
        outcome.column = in.position() + 1;
        outcome.text = trimTrailingBlanks(in.record().substr(in.position()));
    }
    return finish(ListRead::Result::Ok, 0);
}

}  // namespace morvex
