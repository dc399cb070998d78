/*
 * Writes a data-error message under the error banner, identically to the report first and then the
 * run log.
 */
#include "input/DataErrorReport.h"

#include "textio/RecordWriter.h"

namespace morvex {

void reportDataError(RecordSink& output, RecordSink& log, std::string_view message) {
    for (RecordSink* unit : {&output, &log}) {
        writeFormatted<"(/,/,'************ERROR**************',/,A,/,/)">(*unit, message);
    }
}

}  // namespace morvex
