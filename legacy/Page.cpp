/*
 * Writes the start of each report page and the small pieces the tables share: the form-feed eject,
 * the boxed banner with the problem's two title lines, and the continuation label.
 */
#include "legacy/Page.h"

#include <algorithm>
#include <array>
#include <span>

#include "textio/RecordWriter.h"
#include "textio/TextWord.h"

namespace morvex {

namespace {

constexpr char kFormFeed = '\f';  // byte 12

}  // namespace

void writePageEject(RecordSink& out) {
    writeFormatted<"(A1)">(out, std::string_view(&kFormFeed, 1));
}

void startPage(RecordSink& out, const Problem& problem, PageKind kind) {
    writePageEject(out);
    if (kind == PageKind::Table5Or6) writeFormatted<"('1')">(out);
    // The 34 title words: 17 for each 68-character line, trailing blanks included.
    std::array<TextWord, 34> title{};
    // Each title line becomes 17 four-character words. The second line fills slots 17 to 33, so
    // each of the format's two 17A4 groups prints one line.
    const auto first = textWords<17>(problem.title[0], 4);
    const auto second = textWords<17>(problem.title[1], 4);
    std::copy(first.begin(), first.end(), title.begin());
    std::copy(second.begin(), second.end(), title.begin() + 17);
    writeFormatted<"(18X,'******************************************',/,18X,'*                                        *',/,18X,'*     FOUNDATION SETTLEMENT ANALYSIS     *',/,18X,'*                                        *',/,18X,'******************************************',/,/,/,6X,17A4,/,8X,17A4,/,/)">(
        out, std::span<const TextWord>(title));
}

// Both texts are six characters wide, so the table title has the same layout on every page.
std::string_view continuationLabel(bool continued) {
    return continued ? "(CONT)" : "      ";
}

}  // namespace morvex
