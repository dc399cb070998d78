/*
 * Helpers for JSON problem inputs: spotting them by extension or by content, prefixing diagnostics
 * with their JSON pointer, linting only when reading got far enough, and building the check
 * listing that ends with an error and warning count line.
 */
#include "cli/JsonProblemFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "check/CheckListing.h"
#include "morvex/lint.hpp"

namespace morvex {

bool isJsonProblemName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".json";
}

// A leading UTF-8 byte order mark and whitespace are skipped. Empty or all-whitespace text is not
// JSON.
bool looksLikeJson(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

std::string jsonErrorLine(const Diagnostic& error) {
    std::string words = describe(error, DiagnosticStyle::Report);
    const std::string& pointer = error.place.pointer;
    // This check keeps the pointer from appearing twice when the description already begins with
    // it.
    if (pointer.empty() || words.starts_with(pointer + ": ")) return words;
    return pointer + ": " + words;
}

std::vector<Diagnostic> lintJsonProblem(const ProblemRead& read) {
    // If the text was not JSON, held a bad value or could not be read, the problem is not linted
    // and no warnings are returned.
    for (const Diagnostic& error : read.errors) {
        const DiagnosticKind kind = error.kind;
        if (kind == DiagnosticKind::NotJson || kind == DiagnosticKind::BadValue || kind == DiagnosticKind::FileUnreadable) {
            return {};
        }
    }
    return lintProblem(read.problem);
}

std::string formatJsonCheck(const std::string& path, const std::vector<Diagnostic>& errors,
                            const std::vector<Diagnostic>& warnings, const std::string& details) {
    const std::string name = printable(path);
    std::string listing;
    for (const Diagnostic& error : errors) listing += name + ": error: " + printable(jsonErrorLine(error)) + "\n";
    for (const Diagnostic& warning : warnings) {
        listing += name + ": warning: " + printable(jsonErrorLine(warning)) + " [" +
                   std::string(checkName(warning.kind)) + "]\n";
    }
    listing += details;
    // For example, 0 gives "no warnings", 1 gives "1 warning" and 3 gives "3 data errors".
    const auto counted = [](std::size_t count, const char* noun) {
        return count == 0 ? "no " + std::string(noun) + "s"
                          : std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
    };
    return listing + name + ": " + counted(errors.size(), "data error") + ", " + counted(warnings.size(), "warning") +
           "\n";
}

}  // namespace morvex
