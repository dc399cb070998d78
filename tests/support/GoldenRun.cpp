/*
 * Sets up and reads back golden-case runs. copyGoldenCase fills a scratch directory from the
 * case's folder, and a run then writes there. readRunOutputs finds the outputs through names.dat,
 * whose sixth to eighth records name the report, plot and log. The report passes through
 * maskRunSpecific, so two runs compare byte for byte.
 */
#include "support/GoldenRun.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

namespace morvex::testing {

namespace {

namespace fs = std::filesystem;

// The records of names.dat without their line ends and trailing blanks.
std::vector<std::string> manifestRecords(const ScratchDirectory& scratch) {
    std::istringstream in(scratch.read("names.dat"));
    std::vector<std::string> records;
    for (std::string record; std::getline(in, record);) {
        // On a record of only blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // record is emptied.
        record.erase(record.find_last_not_of(" \r") + 1);
        records.push_back(record);
    }
    return records;
}

}  // namespace

std::string maskRunSpecific(const std::string& report) {
    static const std::string kDateLine = "               Date:  ";
    static const std::string kPathLine = "     Path to file locations      : ";
    std::string masked;
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find("\r\n", start);
        // Each line keeps its CR LF. A last line without one runs to the end of the report.
        end = end == std::string::npos ? report.size() : end + 2;
        const std::string_view line(report.data() + start, end - start);
        if (line.starts_with(kDateLine)) {
            masked += kDateLine + "(date and time of the run)\r\n";
        } else if (line.starts_with(kPathLine)) {
            masked += kPathLine + "(directory of the run)\r\n";
        } else {
            masked.append(line);
        }
        start = end;
    }
    return masked;
}

void copyGoldenCase(const ScratchDirectory& scratch, const std::string& name) {
    // Only regular files are copied, so subfolders such as expected/ stay behind.
    for (const auto& entry : fs::directory_iterator(fs::path(MORVEX_GOLDEN_DIR) / name)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        scratch.write(entry.path().filename().string(),
                      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
}

RunOutputs readRunOutputs(const ScratchDirectory& scratch) {
    const std::vector<std::string> records = manifestRecords(scratch);
    // A missing names.dat reads as empty, giving no records, so it yields all-empty outputs like
    // any manifest under eight records.
    if (records.size() < 8) return {};
    return {maskRunSpecific(scratch.read(records[5])), scratch.read(records[6]), scratch.read(records[7])};
}

}  // namespace morvex::testing
