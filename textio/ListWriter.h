// List-directed output: 12-column integers, 15-column reals, texts as they are, records
// wrapped at 80 columns. The host reads the plot file written this way.
#pragma once

#include <span>

#include "textio/OutputItem.h"
#include "textio/RecordSink.h"

namespace morvex {

// Infinities and NaNs are written as 15 asterisks. A text longer than a whole record is not
// split: it opens a record of its own and runs past column 80.
void writeList(RecordSink& unit, std::span<const OutputItem> items);

template <typename... Args>
void writeList(RecordSink& unit, const Args&... items) {
    writeList(unit, OutputList(items...).items());
}

}  // namespace morvex
