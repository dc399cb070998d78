/*
 * Reads the run manifest record by record into a copy, so the caller's manifest changes only when
 * all eight records were read. The text records become fixed-width fields, and the paths lose
 * their trailing blanks.
 */
#include "engine/RunManifest.h"

#include "textio/ListReader.h"
#include "textio/RecordWriter.h"

namespace morvex {

std::string readTextField(std::string_view record, std::size_t width) {
    std::string field(record.substr(0, width));
    field.resize(width, ' ');
    return field;
}

std::string pathFromRecord(std::string_view record) {
    std::string path = readTextField(record, 255);
    const std::size_t end = path.find_last_not_of(' ');
    // An all-blank record has no non-blank character, so npos leaves an empty path.
    path.resize(end == std::string::npos ? 0 : end + 1);
    return path;
}

bool readRunManifest(RecordSource& source, RunManifest& manifest, RecordSink& console) {
    std::string_view record;
    RunManifest read = manifest;
    bool complete = source.next(record);
    if (complete) read.versionLabel = readTextField(record, 12);
    complete = complete && source.next(record);
    if (complete) read.reservedText1 = readTextField(record, 256);
    complete = complete && source.next(record);
    if (complete) read.reservedText2 = readTextField(record, 256);
    // complete chains every read, so after the first failure no further record is taken.
    complete = complete && readList(source, read.reservedNumber).ok();
    std::string* const paths[] = {&read.inputPath, &read.outputPath, &read.plotPath, &read.logPath};
    for (std::string* path : paths) {
        complete = complete && source.next(record);
        if (complete) *path = pathFromRecord(record);
    }
    if (!complete) {
        writeFormatted<"('DATA ERRORS')">(console);
        return false;
    }
    manifest = std::move(read);
    return true;
}

}  // namespace morvex
