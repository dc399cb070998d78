#include "textio/ListWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "textio/FieldWriter.h"

namespace morvex {

namespace {

constexpr std::size_t kMargin = 80;       // characters in one output record at most
constexpr std::size_t kIntegerWidth = 12;
constexpr std::size_t kRealWidth = 15;
constexpr std::size_t kFixedWidth = 11;   // the fixed-point form: F11 and four blanks
constexpr int kSignificantDigits = 7;     // of the fixed-point form
constexpr int kExponentDigits = 8;        // of the exponent form: one more than a float holds

// The exponent after the 'e' of a to_chars scientific form ("e+07", "e-45").
int decimalExponent(const char* mark, const char* end) {
    int exponent = 0;
    if (mark == end) return exponent;
    const char* digits = mark + 1;
    if (digits != end && *digits == '+') ++digits;  // from_chars takes a minus sign only
    std::from_chars(digits, end, exponent);
    return exponent;
}

// The exponent form, right-justified in the field: "  1.2345678E+07", " -6.2500000E-02".
// The digits are the shortest decimal that reads back as the same float, padded with zeros
// to 8 digits: 0.05 is written 5.0000000E-02, although its exact value 0.0500000007450...
// would round to 5.0000001E-02. Only a float whose shortest form needs 9 digits is rounded
// from its exact value to 8.
void writeExponentForm(std::span<char> field, float value) {
    char text[48];
    const float magnitude = std::fabs(value);
    std::to_chars_result written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    const char* mark = std::find(text, written.ptr, 'e');
    const std::size_t shortestDigits = static_cast<std::size_t>(mark - text) - (mark - text > 1 ? 1 : 0);
    if (shortestDigits > static_cast<std::size_t>(kExponentDigits)) {
        written = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                                std::chars_format::scientific, kExponentDigits - 1);
        mark = std::find(text, written.ptr, 'e');
    }
    const int exponent = decimalExponent(mark, written.ptr);

    char mantissa[kExponentDigits];
    std::fill(std::begin(mantissa), std::end(mantissa), '0');
    std::size_t count = 0;
    for (const char* c = text; c != mark && count < sizeof mantissa; ++c) {
        if (*c != '.') mantissa[count++] = *c;
    }

    std::size_t at = 0;
    char built[kRealWidth];
    if (value < 0.0f) built[at++] = '-';
    built[at++] = mantissa[0];
    built[at++] = '.';
    for (int i = 1; i < kExponentDigits; ++i) built[at++] = mantissa[i];
    built[at++] = 'E';
    built[at++] = exponent < 0 ? '-' : '+';
    const int tens = std::abs(exponent);  // a float's decimal exponent lies within -45 and +38
    built[at++] = static_cast<char>('0' + tens / 10);
    built[at++] = static_cast<char>('0' + tens % 10);
    writeTextField(field, std::string_view(built, at));
}

// 15 columns: fixed-point with 7 significant digits for magnitudes from 0.1 to below 10^7
// (after rounding to 7 digits), otherwise the exponent form. 1.5 -> "   1.500000    ",
// -0.25 -> " -0.2500000    ", 12345678.0 -> "  1.2345678E+07".
// Infinities and NaNs have no digits; they are written as 15 asterisks, the form of a value
// that does not fit its field.
void writeRealField(std::span<char> field, float value) {
    if (!std::isfinite(value)) {
        fillAsterisks(field);
        return;
    }
    if (value == 0.0f) {
        writeExponentForm(field, 0.0f);  // either sign: "  0.0000000E+00"
        return;
    }
    // The decimal exponent of the value correctly rounded to 7 significant digits.
    char text[48];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, std::fabs(static_cast<double>(value)),
                                         std::chars_format::scientific, kSignificantDigits - 1);
    const int exponent = decimalExponent(std::find(text, end, 'e'), end);
    if (ec != std::errc() || exponent < -1 || exponent > 6) {
        writeExponentForm(field, value);
        return;
    }
    const int integerDigits = exponent >= 0 ? exponent + 1 : 0;
    writeFixedField(field.first(kFixedWidth), value, kSignificantDigits - integerDigits);
    std::fill(field.begin() + kFixedWidth, field.end(), ' ');
}

class ListRecord {
public:
    explicit ListRecord(RecordSink& channel) : channel_(channel) {}

    // Numeric fields carry their own leading blanks; one that does not fit opens a new record.
    std::span<char> numericField(std::size_t width) {
        if (record_.size() + width > kMargin) emit();
        const std::size_t start = record_.size();
        record_.resize(start + width);
        return {record_.data() + start, width};
    }

    // A text goes after the previous field as it is; one that opens a record gets a blank
    // before it. A text longer than a whole record is not split: it runs past the margin.
    void text(std::string_view text) {
        if (!record_.empty() && record_.size() + text.size() > kMargin) emit();
        if (record_.empty()) record_.push_back(' ');
        record_.append(text);
    }

    // A record that received nothing is written as one blank.
    void emit() {
        if (record_.empty()) record_.push_back(' ');
        channel_.writeRecord(record_);
        record_.clear();
    }

private:
    RecordSink& channel_;
    std::string record_;
};

}  // namespace

void writeList(RecordSink& channel, std::span<const OutputItem> items) {
    ListRecord record(channel);
    for (const OutputItem& item : items) {
        switch (item.kind) {
        case OutputItem::Kind::Integer:
            writeIntegerField(record.numericField(kIntegerWidth), item.integer);
            break;
        case OutputItem::Kind::Real:
            writeRealField(record.numericField(kRealWidth), item.real);
            break;
        case OutputItem::Kind::Text:
            record.text(item.text);
            break;
        }
    }
    record.emit();
}

}  // namespace morvex
