// The report's preamble, written once at the start of a run: the program banner, the
// names of the input, output and plot files, and the time and date of the analysis.
#pragma once

#include <string_view>

#include "platform/LocalClock.h"
#include "textio/RecordSink.h"

namespace morvex {

// versionLabel is the 12-character label of the run manifest, trailing blanks included.
// The paths are the manifest's path fields; their trailing blanks do not matter.
void writePreamble(RecordSink& out, std::string_view versionLabel, std::string_view inputPath,
                   std::string_view outputPath, std::string_view plotPath, const LocalDateTime& now);

// Rules and heading, then the date line with the month's name; no date line when the
// month is not 1..12.
void writeDateBlock(RecordSink& out, const LocalDateTime& now);

}  // namespace morvex
