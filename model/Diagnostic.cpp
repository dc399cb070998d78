// Every wording of a diagnostic, from its kind, place and values.
#include "morvex/diagnostic.hpp"

#include <string>

#include "textio/RecordSink.h"
#include "textio/RecordWriter.h"
#include "textio/ShortestFloat.h"

namespace morvex {
namespace {

struct KindEntry {
    std::string_view name;
    Severity severity;
    std::string_view description;
};

constexpr KindEntry kKinds[] = {
#define MORVEX_DIAGNOSTIC(Name, NAME, jsonName, severity, what) {#jsonName, Severity::severity, what},
#include "morvex/diagnostic_kinds.def"
#undef MORVEX_DIAGNOSTIC
};
static_assert(std::size(kKinds) == kDiagnosticKindCount);

const KindEntry& entryOf(DiagnosticKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return kKinds[index < std::size(kKinds) ? index : 0];
}

// A data error the reader of the input data file found at a line opens with that line.
std::string lineOpening(const Diagnostic& error) {
    if (error.place.line == 0) return {};
    return "LINE " + std::to_string(error.place.line) + " OF THE INPUT DATA FILE: ";
}

// An item named as the subject of "= value": "THE NUMBER OF PILE GROUPS" says "NUMBER OF ...".
std::string_view withoutArticle(std::string_view item) {
    constexpr std::string_view kArticle = "THE ";
    return item.starts_with(kArticle) ? item.substr(kArticle.size()) : item;
}

std::string areaOpening(const Diagnostic& error) {
    return "LOADED AREA " + std::to_string(error.place.area) + " ('" + error.place.areaId + "'): ";
}

std::string tablePointOpening(const Diagnostic& error) {
    return "COMPRESSIBILITY CURVE " + std::to_string(error.place.curve) + ", POINT " +
           std::to_string(error.place.tablePoint) + ": ";
}

std::string rangeText(const Diagnostic& error) {
    return " = " + std::to_string(error.value) + " IS OUTSIDE " + std::to_string(error.low) + " TO " +
           std::to_string(error.high);
}

std::string errorText(const Diagnostic& error) {
    const DiagnosticPlace& place = error.place;
    switch (error.kind) {
        case DiagnosticKind::CurveTooLong:
            return lineOpening(error) + std::string(withoutArticle(place.item)) + " = " + std::to_string(error.value) +
                   " IS MORE THAN " + std::to_string(error.high);
        case DiagnosticKind::BadShape:
            return areaOpening(error) + "SHAPE = " + std::to_string(error.value) + " IS NOT 1 OR 2";
        case DiagnosticKind::OffBoundary:
            return areaOpening(error) + "ELEVATION = " + shortestFloatText(error.number) +
                   " IS NOT A LAYER BOUNDARY DEPTH";
        case DiagnosticKind::CurvePressure: return tablePointOpening(error) + "A PRESSURE OF 0.0 OR LESS";
        case DiagnosticKind::StrainTooLarge: return tablePointOpening(error) + "A STRAIN OF 100 PERCENT OR MORE";
        case DiagnosticKind::BadValue:
            if (!place.pointer.empty()) return place.pointer + ": " + error.detail;
            return lineOpening(error) + place.item + " IS NOT A VALID " + error.detail;
        case DiagnosticKind::EndOfInput:
            return "THE INPUT DATA FILE ENDS AFTER LINE " + std::to_string(place.line) + " BEFORE " + place.item;
        case DiagnosticKind::CountOutOfRange: {
            std::string text = lineOpening(error) + std::string(withoutArticle(place.item)) + rangeText(error);
            if (error.capacity != 0) {
                text += " (LOADED AREAS AND PILE GROUPS TOGETHER AT MOST " + std::to_string(error.capacity) + ")";
            }
            return text;
        }
        case DiagnosticKind::BadReference:
            if (place.layer != 0) return "SOIL LAYER " + std::to_string(place.layer) + ": CURVE NUMBER" + rangeText(error);
            return "SETTLEMENT POINT " + std::to_string(place.point) + ": STARTING LAYER" + rangeText(error);
        case DiagnosticKind::BadPileType:
            return lineOpening(error) + "PILE TYPE = " + std::to_string(error.value) + " IS NOT 1, 2 OR 3";
        case DiagnosticKind::FileUnreadable:
            return "CANNOT READ THE PROBLEM FILE '" + place.file +
                   "': " + (error.error ? error.error.message() : error.detail);
        case DiagnosticKind::ProfileTooDeep:
            return "THE SOIL LAYERS NEED MORE THAN " + std::to_string(error.high) + " SUBLAYERS (A PROFILE DEEPER THAN " +
                   std::to_string(error.high / 2) + (error.high % 2 != 0 ? ".5" : ".0") + " LENGTH UNITS)";
        case DiagnosticKind::NotJson:
            return "line " + std::to_string(place.line) + ": not valid JSON: " + error.detail;
        case DiagnosticKind::StressAboveCurve:
        case DiagnosticKind::StressBelowCurve: break;
    }
    return std::string(entryOf(error.kind).description);
}

// The report's four lines of a warning, as its formatted records print them.
std::string reportWarning(const Diagnostic& warning) {
    StringSink lines;
    if (warning.kind == DiagnosticKind::StressAboveCurve) {
        writeFormatted<"(' THE CALCULATED STRESS ',F10.4,/,' IS HIGHER THAN THE LARGEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.')">(
            lines, warning.stress, warning.pressure, warning.place.curve);
    } else {
        writeFormatted<"(' THE CALCULATED STRESS ',F10.4,/,' IS SMALLER THAN THE SMALLEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.')">(
            lines, warning.stress, warning.pressure, warning.place.curve);
    }
    std::string text;
    const std::string& bytes = lines.bytes();
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (!text.empty()) text += '\n';
        text.append(bytes, at, end - at);
        at = end + 2;
    }
    return text;
}

std::string sentenceWarning(const Diagnostic& warning, std::string_view unit) {
    const bool above = warning.kind == DiagnosticKind::StressAboveCurve;
    std::string unitText;  // appended: GCC 12 warns falsely (-Wrestrict) on a literal + std::string&&
    if (!unit.empty()) unitText.append(" ").append(unit);
    return "point " + std::to_string(warning.place.point) + ", sublayer " + std::to_string(warning.place.sublayer) +
           ": the final stress " + shortestFloatText(warning.stress) + unitText +
           (above ? " is above the largest pressure " : " is below the smallest pressure ") +
           shortestFloatText(warning.pressure) + unitText + " of curve " + std::to_string(warning.place.curve) +
           "; the curve's end strain was used";
}

}  // namespace

Severity severityOf(DiagnosticKind kind) { return entryOf(kind).severity; }

std::string_view kindName(DiagnosticKind kind) { return entryOf(kind).name; }

std::string_view kindDescription(DiagnosticKind kind) { return entryOf(kind).description; }

std::string describe(const Diagnostic& diagnostic, DiagnosticStyle style, std::string_view pressureUnit) {
    if (diagnostic.isError()) return errorText(diagnostic);
    return style == DiagnosticStyle::Report ? reportWarning(diagnostic) : sentenceWarning(diagnostic, pressureUnit);
}

}  // namespace morvex
