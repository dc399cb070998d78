// The report of a data error of our own: the same banner as the engine's other data
// errors, one line naming the record and the value, on the report and the run log.
#pragma once

#include <string_view>

#include "textio/RecordSink.h"

namespace morvex {

void reportDataError(RecordSink& output, RecordSink& log, std::string_view message);

}  // namespace morvex
