/*
 * Writes the preamble at the top of the report: the banner with the version label, the input
 * file's full location, the output and plot file names, and then the time and date block. Each
 * path is split by splitPath, and its parts are trimmed of trailing blanks before they are
 * printed.
 */
#include "legacy/Preamble.h"

#include <cassert>
#include <cstdint>

#include "legacy/PathSplit.h"
#include "textio/ListWriter.h"
#include "textio/RecordWriter.h"

namespace morvex {

namespace {

// Drops trailing blanks only. An empty or all-blank part gives an empty view.
std::string_view trimmed(std::string_view part) {
    const std::size_t end = part.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : part.substr(0, end + 1);
}

}  // namespace

void writePreamble(RecordSink& out, const PreambleNames& names, const LocalDateTime& now) {
    // A12 right-justifies a shorter text; the label must arrive padded, as the manifest reads it.
    assert(names.versionLabel.size() == 12);
    writeFormatted<"(5X,73('='),/,/,20X,'  MORVEX for Windows, Version ',A12,/,/,20X,'   A Program for Analysis of Foundation Settlement ',/,/,5X,73('='),/,/)">(
        out, names.versionLabel);

    // Only the input file's lines show the drive and directory; the output and plot lines show the
    // name and extension alone.
    const PathParts input = splitPath(names.inputPath);
    // The format has two A pairs: the drive and directory follow the first label, and the name and
    // extension follow the second.
    writeFormatted<"(5X,'Path to file locations      : ',A,A,/,5X,'Name of input data file     : ',A,A)">(
        out, trimmed(input.drive), trimmed(input.directory), trimmed(input.name), trimmed(input.extension));
    const PathParts output = splitPath(names.outputPath);
    writeFormatted<"(5X,'Name of output file         : ',A,A)">(out, trimmed(output.name),
                                                                    trimmed(output.extension));
    const PathParts plot = splitPath(names.plotPath);
    writeFormatted<"(5X,'Name of plot output file    : ',A,A)">(out, trimmed(plot.name),
                                                                    trimmed(plot.extension));
    writeList(out);  // an empty list-directed statement: one record holding a blank
    writeDateBlock(out, now);
}

void writeDateBlock(RecordSink& out, const LocalDateTime& now) {
    writeFormatted<"(5X,73('-'),/,26X,'Time and Date of Analysis',/,5X,73('-'),/)">(out);
    const auto day = static_cast<std::int32_t>(now.day);
    const auto year = static_cast<std::int32_t>(now.year);
    const auto hour = static_cast<std::int32_t>(now.hour);
    const auto minute = static_cast<std::int32_t>(now.minute);
    const auto second = static_cast<std::int32_t>(now.second);
    // The month's name, then one blank, before the day; no month name, no date line.
    static constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",
                                                       "May",     "June",     "July",      "August",
                                                       "September", "October", "November", "December"};
    // The month is checked before it indexes kMonthNames. Month 0 or 13 writes the rules and
    // heading but no date line.
    if (now.month < 1 || now.month > 12) return;
    writeFormatted<"(15X,'Date:  ',A,' ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)">(
        out, kMonthNames[now.month - 1], day, year, hour, minute, second);
}

}  // namespace morvex

