#include "check/CheckListing.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <vector>

#include "textio/QuotedText.h"
#include "textio/RecordSource.h"

namespace morvex {
namespace {

struct Finding {
    std::size_t line = 0;
    std::size_t column = 0;
    bool error = false;
    std::string_view text;
    std::string message;
};

bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }  // UTF-8

// How much of a line a finding quotes under its message (the offending text in the message
// is cut as every message cuts it), so that a 5 MB value is not printed three times over.
constexpr std::size_t kQuotedLineBytes = 240;

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20u || byte == 0x7Fu;
}


// The line as it stands, control characters other than tabs shown as '?' so that the listing
// stays one line; below it a caret under `column`, with tildes under the rest of `text` when
// the line holds it there. Tabs are kept and other characters become blanks, so the caret
// lines up with the text on any terminal.
void quoteLine(std::string& out, std::string_view whole, std::size_t column, std::string_view text) {
    // A long line is shown up to its first bytes; a caret beyond them is left out.
    std::string_view line = whole;
    if (line.size() > kQuotedLineBytes) {
        std::size_t end = kQuotedLineBytes;
        while (end > 0 && continuesCharacter(line[end])) --end;
        line = line.substr(0, end);
    }
    for (const char c : line) out.push_back(isControl(c) && c != '\t' ? '?' : c);
    if (line.size() < whole.size()) out += "... (" + std::to_string(whole.size()) + " bytes)";
    out.push_back('\n');
    if (column == 0 || (line.size() < whole.size() && column > line.size())) return;
    for (std::size_t i = 0; i + 1 < column; ++i) {
        if (i >= line.size()) {
            out.push_back(' ');  // past the end of the line: where an early end wanted a value
        } else if (!continuesCharacter(line[i])) {
            out.push_back(line[i] == '\t' ? '\t' : ' ');
        }
    }
    out.push_back('^');
    if (column - 1 < line.size() && whole.substr(column - 1, text.size()) == text && !text.empty()) {
        text = line.substr(column - 1, text.size());  // as much of it as the line shows
        const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return !continuesCharacter(c); });
        if (characters > 1) out.append(static_cast<std::size_t>(characters - 1), '~');
    }
    out.push_back('\n');
}

std::string counted(std::size_t count, std::string_view noun) {
    if (count == 0) return "no " + std::string(noun) + "s";
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace

std::string printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!isControl(c)) {
            out.push_back(c);
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xFu]);
    }
    return out;
}

std::string formatEngineProblem(const std::string& path, const Problem& given, const EngineProblem& engine) {
    if (!needsEngineProblem(given)) return {};
    const Problem& problem = engine.problem;
    const bool si = problem.unitSystem == kUnitSystemSI;
    const std::string length = si ? " m" : " ft";
    const std::string weight = si ? " kN/m3" : " lb/ft3";
    const std::string pressure = si ? " kPa" : " ksf";
    // Numbers to read, not to copy: six significant digits (convert writes every bit).
    const auto number = [](float value, int digits = 6) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        return std::string(text);
    };
    std::string out = printable(path) + ": the soil as the engine takes it";
    if (given.waterTableDepth) {
        out += " (water " + number(waterUnitWeight(problem.unitSystem)) + weight + " below the water table at " +
               number(*given.waterTableDepth) + length;
        // Off the grid: the line it is taken at.
        for (const Diagnostic& note : engine.notes) {
            if (note.kind == DiagnosticKind::WaterTableOffGrid) out += ", taken at " + number(note.secondNumber) + length;
        }
        out += ")";
    }
    out += ":\n";
    const auto generated = [&](std::int32_t curve) { return curve > static_cast<std::int32_t>(given.curves.size()); };
    const auto ownCurve = [&](std::size_t i) {
        const std::int32_t curve = problem.layers[i].curveNumber;
        return generated(curve) && problem.curves[static_cast<std::size_t>(curve - 1)].isTable();
    };
    for (std::size_t i = 0; i < problem.layers.size();) {
        // Parts of a layer with a table curve each and one weight share a line.
        std::size_t last = i;
        while (ownCurve(i) && last + 1 < problem.layers.size() && ownCurve(last + 1) &&
               engine.sourceLayer[last + 1] == engine.sourceLayer[i] &&
               problem.layers[last + 1].unitWeight == problem.layers[i].unitWeight) {
            ++last;
        }
        const SoilLayer& layer = problem.layers[i];
        const SoilLayer& source = given.layers[static_cast<std::size_t>(engine.sourceLayer[i] - 1)];
        const float top = i == 0 ? 0.0f : problem.layers[i - 1].bottomDepth;
        out += "  layer " + std::to_string(engine.sourceLayer[i]) + " from " + number(top) + " to " +
               number(problem.layers[last].bottomDepth) + length + ": " + number(layer.unitWeight) + weight +
               (layer.unitWeight != source.unitWeight ? " buoyant" : "") + ", ";
        out += last == i ? "curve " + std::to_string(layer.curveNumber)
                         : "curves " + std::to_string(layer.curveNumber) + " to " +
                               std::to_string(problem.layers[last].curveNumber) + ", one a sublayer";
        out += "\n";
        i = last + 1;
    }
    for (std::size_t c = given.curves.size(); c < problem.curves.size(); ++c) {
        const CompressibilityCurve& curve = problem.curves[c];
        out += "  curve " + std::to_string(c + 1) + ": " + printable(curve.title);
        if (curve.isTable()) {
            std::string strains;
            std::string pressures;
            for (const CurvePoint& point : curve.table) {
                strains += (strains.empty() ? "" : ", ") + number(point.strain, 4);
                pressures += (pressures.empty() ? "" : ", ") + number(point.pressure, 4);
            }
            out += ": strain " + strains + " at " + pressures + pressure;
        }
        out += "\n";
    }
    return out;
}

std::string formatCheck(std::string path, std::string_view text, const InputCheck& check) {
    std::vector<Finding> findings;
    for (const Diagnostic& error : check.errors) {
        std::string message = describe(error, DiagnosticStyle::Report);
        if (!error.text.empty()) message += ": '" + shortenedInputText(error.text) + "'";
        findings.push_back(Finding{error.place.line, error.place.column, true, error.text, std::move(message)});
    }
    for (const Diagnostic& warning : check.warnings) {
        findings.push_back(Finding{warning.place.line, warning.place.column, false, warning.text,
                                   describe(warning, DiagnosticStyle::Report) + " [" +
                                       std::string(checkName(warning.kind)) + "]"});
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if (a.line != b.line) return a.line < b.line;
        if (a.column != b.column) return a.column < b.column;
        return a.error && !b.error;
    });

    RecordSource source{std::string(text)};
    std::vector<std::string_view> lines;
    for (std::string_view line; source.next(line);) lines.push_back(line);

    std::string out;
    for (const Finding& finding : findings) {
        out += printable(path) + ":";
        if (finding.line != 0) {
            out += std::to_string(finding.line) + ":";
            if (finding.column != 0) out += std::to_string(finding.column) + ":";
        }
        out += finding.error ? " error: " : " warning: ";
        out += printable(finding.message);
        out.push_back('\n');
        if (finding.line != 0 && finding.line <= lines.size()) {
            quoteLine(out, lines[finding.line - 1], finding.column, finding.text);
        }
    }
    out += printable(path) + ": " + counted(check.errors.size(), "data error") + ", " +
           counted(check.warnings.size(), "warning") + "\n";
    return out;
}

}  // namespace morvex
