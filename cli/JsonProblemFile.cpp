#include "cli/JsonProblemFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "check/CheckListing.h"

namespace morvex {

bool isJsonProblemName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".json";
}

bool looksLikeJson(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

std::string jsonErrorLine(const Diagnostic& error) {
    std::string words = describe(error, DiagnosticStyle::Report);
    const std::string& pointer = error.place.pointer;
    if (pointer.empty() || words.starts_with(pointer + ": ")) return words;
    return pointer + ": " + words;
}

std::string formatJsonCheck(const std::string& path, const std::vector<Diagnostic>& errors) {
    const std::string name = printable(path);
    std::string listing;
    for (const Diagnostic& error : errors) listing += name + ": error: " + printable(jsonErrorLine(error)) + "\n";
    // The closing line of every check, though a JSON problem has no warnings.
    const std::size_t count = errors.size();
    const std::string counted = count == 0 ? "no data errors" : std::to_string(count) + (count == 1 ? " data error" : " data errors");
    return listing + name + ": " + counted + ", no warnings\n";
}

}  // namespace morvex
