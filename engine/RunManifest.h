// names.dat: the version label, three reserved records and the four file paths.
#pragma once

#include <cstdint>
#include <string>

#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex {

struct RunManifest {
    std::string versionLabel;   // 12 characters, blank padded
    std::string reservedText1;  // 256 characters, kept
    std::string reservedText2;
    std::int32_t reservedNumber = 0;
    std::string inputPath;      // trailing blanks removed, at most 255 characters
    std::string outputPath;
    std::string plotPath;
    std::string logPath;
};

// A formatted (Aw) read: the first `width` characters, padded with blanks.
std::string readTextField(std::string_view record, std::size_t width);

// The path of a path record: its first 255 characters without trailing blanks.
std::string pathFromRecord(std::string_view record);

// Reads the eight records from `source`. On any fault (end of file before record 8, an
// unreadable record 4) writes "DATA ERRORS" on the console and returns false; the
// manifest's paths are then not to be used.
bool readRunManifest(RecordSource& source, RunManifest& manifest, RecordSink& console);

}  // namespace morvex
