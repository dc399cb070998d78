// List-directed output: 12-column integers, 15-column reals, texts as they are, records
// wrapped at 80 columns. The host reads the plot file written this way.
#pragma once

#include <span>

#include "textio/OutputItem.h"
#include "textio/RecordSink.h"

namespace morvex {

// Infinities and NaNs are written as 15 asterisks. A text longer than a whole record is not
// split: it opens a record of its own and runs past column 80.
void writeList(RecordSink& channel, std::span<const OutputItem> items);

template <typename... Args>
void writeList(RecordSink& channel, const Args&... items) {
    writeList(channel, OutputList(items...).items());
}

}  // namespace morvex
