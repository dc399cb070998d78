/*
 * Starts report pages with a form feed record, an extra '1' record for Table5Or6 pages, and then
 * the banner and the problem title as two lines of 17 words each. continuationLabel supplies the
 * heading suffix.
 */
#include "report/Page.h"

#include <span>

#include "textio/RecordWriter.h"

namespace morvex {

namespace {

constexpr char kFormFeed = '\f';  // byte 12

}  // namespace

void writePageEject(RecordSink& out) {
    writeFormatted<"(A1)">(out, std::string_view(&kFormFeed, 1));
}

void startPage(RecordSink& out, const ProblemData& problem, PageKind kind) {
    writePageEject(out);
    if (kind == PageKind::Table5Or6) writeFormatted<"('1')">(out);
    // The 34 title words: 17 for each 68-character line, trailing blanks included.
    writeFormatted<"(18X,'******************************************',/,18X,'*                                        *',/,18X,'*     FOUNDATION SETTLEMENT ANALYSIS     *',/,18X,'*                                        *',/,18X,'******************************************',/,/,/,6X,17A4,/,8X,17A4,/,/)">(
        out, std::span<const TextWord>(problem.title));
}

std::string_view continuationLabel(bool continued) {
    // Both texts are six characters long, so the A6 field in a heading has the same width on first
    // and continued pages.
    return continued ? "(CONT)" : "      ";
}

}  // namespace morvex
