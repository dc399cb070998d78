// Every wording of a diagnostic, from its kind, place and values.
#include "morvex/diagnostic.hpp"

#include <array>
#include <cmath>
#include <string>

#include "textio/QuotedText.h"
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

std::size_t indexOf(DiagnosticKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kDiagnosticKindCount ? index : 0;
}

const KindEntry& entryOf(DiagnosticKind kind) { return kKinds[indexOf(kind)]; }

// A kind's name in the check's listing, made from its JSON name when the library is built.
struct CheckName {
    std::array<char, 40> chars{};
    std::size_t size = 0;
};

constexpr CheckName hyphenated(std::string_view jsonName) {
    CheckName name;
    for (char c : jsonName) {
        if (c >= 'A' && c <= 'Z') {
            name.chars[name.size++] = '-';
            c = static_cast<char>(c - 'A' + 'a');
        }
        name.chars[name.size++] = c;  // a name too long for `chars` stops the build here
    }
    return name;
}

constexpr CheckName kCheckNames[] = {
#define MORVEX_DIAGNOSTIC(Name, NAME, jsonName, severity, what) hyphenated(#jsonName),
#include "morvex/diagnostic_kinds.def"
#undef MORVEX_DIAGNOSTIC
};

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

// The check's advice quotes input text as the listing quotes an error's offending text (built
// by appending, as the unit of a warning's sentence is).
std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result += shortenedInputText(text);
    result.push_back('\'');
    return result;
}

// A value the diagnostic quotes (an empty one if it has fewer).
const QuotedValue& quoteOf(const Diagnostic& advice, std::size_t index) {
    static const QuotedValue kNone;
    return index < advice.quotes.size() ? advice.quotes[index] : kNone;
}

// A record numbered out of the sequence: `position` is its place in the file, `low` the number
// of the record before it.
std::string numberingText(const Diagnostic& advice, std::int32_t position, std::string_view note) {
    std::string text = advice.place.record + " IS NUMBERED " + std::to_string(advice.value);
    if (position > 1) text += " AFTER " + std::to_string(advice.low);
    return text + ", OUT OF THE SEQUENCE 1, 2, 3...: " + std::string(note);
}

// Sublayers are built from each layer's thickness, its bottom less the bottom above it.
std::string layerOrderText(const Diagnostic& advice) {
    const std::int32_t layer = advice.place.layer;
    std::string text = advice.place.item + " (" + shortestFloatText(advice.number) + ") IS NOT BELOW ";
    text += layer <= 1 ? std::string("THE GROUND SURFACE")
                       : "THAT OF SOIL LAYER " + std::to_string(layer - 1) + " (" +
                             shortestFloatText(advice.secondNumber) + ")";
    text += ": THE LAYER GETS NO SUBLAYER";
    if (layer < advice.high) {
        text += ", AND THE THICKNESS OF SOIL LAYER " + std::to_string(layer + 1) + " IS MEASURED FROM " +
                shortestFloatText(advice.number);
    }
    return text;
}

std::string extraValuesText(const Diagnostic& advice) {
    std::string text = "THE REST OF THE LINE AFTER " + advice.place.item + " IS IGNORED: " + quoted(advice.text);
    if (!advice.detail.empty()) text += "; " + advice.detail + " IS READ FROM THE NEXT LINE";
    for (const QuotedValue& comma : advice.quotes) text += "; " + quoted(comma.text) + " LOOKS LIKE A DECIMAL COMMA";
    return text;
}

std::string continuedRecordText(const Diagnostic& advice) {
    const std::string line = std::to_string(advice.place.line);
    std::string text = advice.place.record + " DOES NOT END ON LINE " + line + ": THE READER TOOK ";
    for (std::size_t i = 0; i < advice.quotes.size(); ++i) {
        const QuotedValue& taken = advice.quotes[i];
        if (i > 0) text += ", ";
        text += taken.item + " (" + quoted(taken.text) + ") FROM LINE " + std::to_string(taken.line);
    }
    return text + "; IF A VALUE IS MISSING ON LINE " + line + ", EVERY LATER RECORD IS READ FROM THE WRONG LINE";
}

// The halves of the comma, as the reader took them.
std::string decimalCommaText(const Diagnostic& advice) {
    const QuotedValue& left = quoteOf(advice, 0);
    const QuotedValue& right = quoteOf(advice, 1);
    return quoted(advice.text) + " LOOKS LIKE A DECIMAL COMMA: IT IS READ AS THE TWO VALUES " + left.text + " AND " +
           right.text + " (" + left.item + " AND " + right.item + " OF " + advice.place.record + "); WRITE " +
           left.text + "." + right.text + " FOR ONE VALUE";
}

// The items an OutOfRange error names (its `detail`: the item's name in the problem and the
// JSON format), in words, with the range each keeps (model/ProblemCheck.cpp holds the rules).
struct RangedItem {
    std::string_view name;
    std::string_view words;
    std::string_view range;  // what the value is not: "IS NOT " + range
    bool code;               // an enumeration's code, in `value` (else a number, in `number`)
};

constexpr RangedItem kRangedItems[] = {
    {"top",                  "TOP",                   "1 (DRAINED) OR 2 (UNDRAINED)",  true},
    {"bottom",               "BOTTOM",                "1 (DRAINED) OR 2 (UNDRAINED)",  true},
    {"cv",                   "CV",                    "ABOVE 0",                       false},
    {"ch",                   "CH",                    "0 OR MORE",                     false},
    {"secondaryCompression", "SECONDARY COMPRESSION", "0 OR MORE AND BELOW 1",         false},
    {"spacing",              "SPACING",               "ABOVE 0",                       false},
    {"pattern",              "PATTERN",               "1 (SQUARE) OR 2 (TRIANGULAR)",  true},
    {"diameter",             "DIAMETER",              "ABOVE 0",                       false},
    {"smearRatio",           "SMEAR RATIO",           "1 OR MORE",                     false},
    {"permeabilityRatio",    "PERMEABILITY RATIO",    "ABOVE 0",                       false},
    {"depth",                "DEPTH",                 "ABOVE 0",                       false},
    {"appliedAt",            "APPLIED AT",            "0 OR MORE",                     false},
    {"rampDays",             "RAMP DAYS",             "0 OR MORE",                     false},
};

// "CONSOLIDATION LAYER 1: CV = 0 IS NOT ABOVE 0"; a number that is not finite says so.
std::string outOfRangeText(const Diagnostic& error) {
    const RangedItem* item = nullptr;
    for (const RangedItem& ranged : kRangedItems) {
        if (ranged.name == error.detail) item = &ranged;
    }
    std::string text = error.place.record + ": ";
    text += item != nullptr ? std::string(item->words) : error.detail;
    text += " = ";
    if (item != nullptr && item->code) {
        return text + std::to_string(error.value) + " IS NOT " + std::string(item->range);
    }
    text += shortestFloatText(error.number);
    if (!std::isfinite(error.number)) return text + " IS NOT A FINITE NUMBER";
    return text + " IS NOT " + (item != nullptr ? std::string(item->range) : std::string("IN ITS RANGE"));
}

// An output time: none at all (`value` 0), one that is no number of days, or one not after the
// time before it.
std::string badTimeText(const Diagnostic& error) {
    if (error.value == 0) return "THE TIME ANALYSIS HAS NO OUTPUT TIME";
    const std::string time = "OUTPUT TIME " + std::to_string(error.value) + " = " + shortestFloatText(error.number);
    if (!std::isfinite(error.number)) return time + " IS NOT A FINITE NUMBER OF DAYS";
    if (error.number < 0.0f) return time + " IS NOT 0 OR MORE";
    return time + " IS NOT AFTER OUTPUT TIME " + std::to_string(error.value - 1) + " = " +
           shortestFloatText(error.secondNumber) + ": THE TIMES MUST INCREASE";
}

// A soil layer left out (no record), a listed layer that is none, or one listed again.
std::string layerListingText(const Diagnostic& error) {
    const DiagnosticPlace& place = error.place;
    if (place.record.empty()) {
        return "SOIL LAYER " + std::to_string(place.layer) +
               " IS NOT AMONG THE CONSOLIDATION LAYERS: THE TIME ANALYSIS NEEDS THE PROPERTIES OF EVERY LAYER "
               "(A SAND OR GRAVEL IS LISTED AS FREE DRAINING)";
    }
    if (error.value < error.low || error.value > error.high) return place.record + ": LAYER" + rangeText(error);
    return place.record + " LISTS SOIL LAYER " + std::to_string(error.value) + " A SECOND TIME";
}

std::string smearZoneText(const Diagnostic& error) {
    const bool triangular = error.value == 2;
    return error.place.record + ": THE SMEARED ZONE, " + shortestFloatText(error.number) +
           " ACROSS (SMEAR RATIO x DIAMETER), DOES NOT FIT INSIDE THE ZONE OF INFLUENCE, " +
           shortestFloatText(error.secondNumber) + " ACROSS (" + (triangular ? "1.050" : "1.128") + " x SPACING, " +
           (triangular ? "TRIANGULAR" : "SQUARE") + " PATTERN)";
}

// One line: a data error as the report and run log write it, the check's advice as its
// listing does.
std::string oneLine(const Diagnostic& error) {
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
        case DiagnosticKind::LayerOrder: return layerOrderText(error);
        case DiagnosticKind::LayerNumber:
            return numberingText(error, place.layer,
                                 "THE NUMBER IS ONLY A LABEL; THE READER TAKES THE LAYERS IN FILE ORDER "
                                 "(IS ONE MISSING OR REPEATED?)");
        case DiagnosticKind::CurveNumber:
            return numberingText(error, place.curve,
                                 "LAYERS NAME CURVES BY THEIR POSITION IN THE FILE, NOT BY THIS NUMBER");
        case DiagnosticKind::PointNumber:
            return numberingText(error, place.point,
                                 "THE NUMBER IS ONLY A LABEL IN THE TABLES; THE READER TAKES THE POINTS IN FILE ORDER");
        case DiagnosticKind::ExtraValues: return extraValuesText(error);
        case DiagnosticKind::ContinuedRecord: return continuedRecordText(error);
        case DiagnosticKind::OnePointCurve: {
            const QuotedValue& slope = quoteOf(error, 0);
            return place.record + " DECLARES ONE POINT: IT IS READ AS A SLOPE CURVE WHOSE SLOPE IS THE FIRST VALUE " +
                   "OF LINE " + std::to_string(slope.line) + " (" + quoted(slope.text) +
                   "); A TABLE NEEDS AT LEAST TWO POINTS";
        }
        case DiagnosticKind::DecimalComma: return decimalCommaText(error);
        case DiagnosticKind::NoInfluence:
            return place.record + " (X = " + shortestFloatText(error.number) + ", Y = " +
                   shortestFloatText(error.secondNumber) +
                   ") RECEIVES NO STRESS FROM ANY LOAD AT ANY LEVEL: ITS SETTLEMENT IS 0";
        case DiagnosticKind::BadTime: return badTimeText(error);
        case DiagnosticKind::OutOfRange: return outOfRangeText(error);
        case DiagnosticKind::LayerListing: return layerListingText(error);
        case DiagnosticKind::DrainsOverlap:
            return place.record + ": SPACING = " + shortestFloatText(error.number) + " IS BELOW THE DRAIN DIAMETER " +
                   shortestFloatText(error.secondNumber) + ", SO THE DRAINS WOULD OVERLAP";
        case DiagnosticKind::SmearZoneTooWide: return smearZoneText(error);
        case DiagnosticKind::SoilParameters: return place.record + ": " + error.detail;
        case DiagnosticKind::WaterTableOffGrid:
            return "THE WATER TABLE AT DEPTH " + shortestFloatText(error.number) +
                   " IS NOT ON THE SUBLAYERS' 0.5 GRID: THE SOIL BELOW DEPTH " + shortestFloatText(error.secondNumber) +
                   " TAKES BUOYANT UNIT WEIGHTS";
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

std::string_view checkName(DiagnosticKind kind) {
    const CheckName& name = kCheckNames[indexOf(kind)];
    return {name.chars.data(), name.size};
}

std::string describe(const Diagnostic& diagnostic, DiagnosticStyle style, std::string_view pressureUnit) {
    if (severityOf(diagnostic.kind) != Severity::Warning) return oneLine(diagnostic);
    return style == DiagnosticStyle::Report ? reportWarning(diagnostic) : sentenceWarning(diagnostic, pressureUnit);
}

}  // namespace morvex
