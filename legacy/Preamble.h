// The report's preamble, written once at the start of a run: the program banner, the
// names of the input, output and plot files, and the time and date of the analysis.
#pragma once

#include <string_view>

#include "platform/LocalClock.h"
#include "textio/RecordSink.h"

namespace morvex {

// What the preamble names, as the run manifest gives it.
struct PreambleNames {
    std::string_view versionLabel;  // 12 characters, trailing blanks included
    std::string_view inputPath;     // the manifest's path fields; their trailing blanks do not matter
    std::string_view outputPath;
    std::string_view plotPath;
};

void writePreamble(RecordSink& out, const PreambleNames& names, const LocalDateTime& now);

// Rules and heading, then the date line with the month's name; no date line when the
// month is not 1..12.
void writeDateBlock(RecordSink& out, const LocalDateTime& now);

}  // namespace morvex
