// The formatted record writer: one output statement from an edit-descriptor format and
// its items. Formats are literal texts at the call site, parsed once at compile time:
//
//     writeFormatted<"(5X,'COMPUTING AREA ',I3,' AT POINT ',I3)">(log, area, point);
//
// A malformed format literal fails to compile.
#pragma once

#include <span>
#include <string_view>

#include "textio/FormatParser.h"
#include "textio/OutputItem.h"
#include "textio/RecordSink.h"

namespace morvex {

// Runs one statement of an already parsed format over `items`. Throws FormatError for an item
// whose kind does not suit its descriptor (I integer, F real, A text), and for items left over
// when the part of the format that reversion repeats has no data descriptor; the records
// emitted before the fault stay written.
void writeParsed(RecordSink& channel, const ParsedFormat& format, std::span<const OutputItem> items);

template <FixedString Format, typename... Args>
void writeFormatted(RecordSink& channel, const Args&... items) {
    static constexpr ParsedFormat kParsed = parseFormat(Format.view());
    writeParsed(channel, kParsed, OutputList(items...).items());
}

}  // namespace morvex
