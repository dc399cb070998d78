// List-directed input: values separated by commas, slashes or blanks (tabs count as
// blanks), r*c and r* repeats, nulls that leave an item unchanged, a slash that ends the
// statement, continuation over records, the rest of the last record skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "textio/RecordSource.h"

namespace morvex {

struct InputItem {
    enum class Kind : std::uint8_t { Integer, Real, Text };
    Kind kind = Kind::Integer;
    void* destination = nullptr;  // std::int32_t*, float* or std::string*

    static InputItem of(std::int32_t& v) { return {Kind::Integer, &v}; }
    static InputItem of(float& v) { return {Kind::Real, &v}; }
    static InputItem of(std::string& v) { return {Kind::Text, &v}; }
};

// Where an item's value stands in the file, for messages that quote it. `text` views the
// channel's bytes: it is valid until the channel is given other bytes or destroyed.
struct ValuePlace {
    std::size_t line = 0;    // 0: the item took no value (a null, a slash, or the read stopped first)
    std::size_t column = 0;  // 1-based, in bytes
    std::string_view text;   // the value as typed, with its repeat count; a text's first record only
};

// One list-directed read: how it ended and, for a fault, where.
struct ListRead {
    enum class Result : std::uint8_t {
        Ok,
        EndOfFile,  // the file ended before every item had its value
        BadValue,   // a value is not a valid constant for its item (or out of its range)
    };
    Result result = Result::Ok;
    std::size_t line = 0;       // record on which the statement ended or the fault was found
    std::size_t item = 0;       // 0-based index of the item concerned (BadValue, EndOfFile)
    std::size_t firstLine = 0;  // first record the statement took (0: it took none)
    // What the statement leaves to quote, on record `line` (a view as ValuePlace::text):
    // BadValue: the faulty value as typed, at its column. EndOfFile: the last record the
    // statement took, trailing blanks excluded, and the column just past it (0 and empty when it
    // took none). Ok: the text left unread after the last value, from its first non-blank
    // character, trailing blanks excluded (0 and empty when only blanks are left).
    std::size_t column = 0;
    std::string_view text;
    bool ok() const { return result == Result::Ok; }
};

// Reads one statement. On a fault the items before the faulty one keep what they were
// given; the faulty one and those after it are unchanged.
// Integers must fit in 32 bits. Reals take E, e, D or d exponents and are correctly rounded
// to float; one too large for a float is a BadValue, one below the smallest denormal reads
// as a zero of its sign; "nan" and "inf" are no constants. A delimited text may go on over
// several records (their line ends are not part of it). A statement without items still
// takes one record. On Ok, `item` is 0.
// `places`, when not empty, has one entry per item and receives where each value stood; what
// is read never depends on it.
ListRead readList(RecordSource& channel, std::span<const InputItem> items, std::span<ValuePlace> places = {});

template <typename... Args>
ListRead readList(RecordSource& channel, Args&... destinations) {
    const InputItem items[] = {InputItem::of(destinations)...};
    return readList(channel, std::span<const InputItem>(items));
}

}  // namespace morvex
