// Every wording of a diagnostic, from its kind, place and values.
#include "morvex/diagnostic.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "model/PlausibleValues.h"
#include "textio/QuotedText.h"
#include "textio/RecordSink.h"
#include "textio/RecordWriter.h"
#include "textio/ShortestFloat.h"

namespace morvex {
namespace {

// One row per diagnostic kind: its JSON name made into a string, its severity and its fixed
// description.
struct KindEntry {
    std::string_view name;
    Severity severity;
    std::string_view description;
};

// Rows follow the .def order, and indexOf reads them by the kind's numeric value, so that order
// decides which row a kind gets.
constexpr KindEntry kKinds[] = {
#define MORVEX_DIAGNOSTIC(Name, NAME, jsonName, severity, what) {#jsonName, Severity::severity, what},
#include "morvex/diagnostic_kinds.def"
#undef MORVEX_DIAGNOSTIC
};
// Only the row count is checked here.
static_assert(std::size(kKinds) == kDiagnosticKindCount);

// A value outside the table falls back to row 0, so no lookup reads past the table.
std::size_t indexOf(DiagnosticKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < kDiagnosticKindCount ? index : 0;
}

// Every public lookup goes through this, so an unknown kind answers with row 0's values.
const KindEntry& entryOf(DiagnosticKind kind) { return kKinds[indexOf(kind)]; }

// A kind's name in the check's listing, made from its JSON name when the library is built.
struct CheckName {
    // size counts the chars in use and no terminator is stored, so checkName builds its view from
    // size.
    std::array<char, 40> chars{};
    std::size_t size = 0;
};

constexpr CheckName hyphenated(std::string_view jsonName) {
    CheckName name;
    for (char c : jsonName) {
        // Each ASCII capital becomes a hyphen and its lowercase letter: a name such as
        // "decimalComma" becomes "decimal-comma", 13 chars.
        if (c >= 'A' && c <= 'Z') {
            name.chars[name.size++] = '-';
            c = static_cast<char>(c - 'A' + 'a');
        }
        name.chars[name.size++] = c;  // a name too long for `chars` stops the build here
    }
    return name;
}

// Built at compile time in the same .def order as kKinds, so one index finds a kind in both
// tables.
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
    // Only a leading "THE " in capitals is dropped; any other item passes unchanged.
    return item.starts_with(kArticle) ? item.substr(kArticle.size()) : item;
}

std::string areaOpening(const Diagnostic& error) {
    // Example: area 2 with id "A1" opens "LOADED AREA 2 ('A1'): ", with the id as stored and not
    // shortened.
    return "LOADED AREA " + std::to_string(error.place.area) + " ('" + error.place.areaId + "'): ";
}

std::string tablePointOpening(const Diagnostic& error) {
    // Example: curve 3, table point 4 gives "COMPRESSIBILITY CURVE 3, POINT 4: ", which the caller
    // ends with what the point holds.
    return "COMPRESSIBILITY CURVE " + std::to_string(error.place.curve) + ", POINT " +
           std::to_string(error.place.tablePoint) + ": ";
}

// The leading " = " lets callers append it straight after an item word, as ": LAYER" and "CURVE
// NUMBER" do.
std::string rangeText(const Diagnostic& error) {
    return " = " + std::to_string(error.value) + " IS OUTSIDE " + std::to_string(error.low) + " TO " +
           std::to_string(error.high);
}

// The check's advice quotes input text as the listing quotes an error's offending text (built
// by appending, as the unit of a warning's sentence is).
std::string quoted(std::string_view text) {
    // The text passes through shortenedInputText before the single quotes go around it.
    std::string result(1, '\'');
    result += shortenedInputText(text);
    result.push_back('\'');
    return result;
}

// A value the diagnostic quotes (an empty one if it has fewer).
const QuotedValue& quoteOf(const Diagnostic& advice, std::size_t index) {
    // A default QuotedValue is returned for an index past quotes, so callers read an empty text
    // and item and never index past the vector.
    static const QuotedValue kNone;
    return index < advice.quotes.size() ? advice.quotes[index] : kNone;
}

// A record numbered out of the sequence: `position` is its place in the file, `low` the number
// of the record before it.
std::string numberingText(const Diagnostic& advice, std::int32_t position, std::string_view note) {
    // Example: record "SOIL LAYER 3" numbered 5 after 2 gives "SOIL LAYER 3 IS NUMBERED 5 AFTER 2,
    // OUT OF THE SEQUENCE 1, 2, 3...: " and then the note.
    std::string text = advice.place.record + " IS NUMBERED " + std::to_string(advice.value);
    // The record at position 1 has none before it, so it gets no AFTER clause.
    if (position > 1) text += " AFTER " + std::to_string(advice.low);
    return text + ", OUT OF THE SEQUENCE 1, 2, 3...: " + std::string(note);
}

// Sublayers are built from each layer's thickness, its bottom less the bottom above it.
std::string layerOrderText(const Diagnostic& advice) {
    // number holds this layer's bottom, secondNumber the bottom above it, and high the last
    // layer's number.
    const std::int32_t layer = advice.place.layer;
    std::string text = advice.place.item + " (" + shortestFloatText(advice.number) + ") IS NOT BELOW ";
    // Layer 1, or a layer numbered 0, is compared with the ground surface; any other with the
    // layer above.
    text += layer <= 1 ? std::string("THE GROUND SURFACE")
                       : "THAT OF SOIL LAYER " + std::to_string(layer - 1) + " (" +
                             shortestFloatText(advice.secondNumber) + ")";
    text += ": THE LAYER GETS NO SUBLAYER";
    // The next layer's thickness is mentioned only when a layer follows this one.
    if (layer < advice.high) {
        text += ", AND THE THICKNESS OF SOIL LAYER " + std::to_string(layer + 1) + " IS MEASURED FROM " +
                shortestFloatText(advice.number);
    }
    return text;
}

std::string extraValuesText(const Diagnostic& advice) {
    // item is the value after which the line is cut; the text that was ignored is quoted.
    std::string text = "THE REST OF THE LINE AFTER " + advice.place.item + " IS IGNORED: " + quoted(advice.text);
    // A non-empty detail names the item that is then taken from the next line.
    if (!advice.detail.empty()) text += "; " + advice.detail + " IS READ FROM THE NEXT LINE";
    // Each quote's text is flagged as a likely decimal comma; with no quotes nothing more is
    // added.
    for (const QuotedValue& comma : advice.quotes) text += "; " + quoted(comma.text) + " LOOKS LIKE A DECIMAL COMMA";
    return text;
}

std::string continuedRecordText(const Diagnostic& advice) {
    const std::string line = std::to_string(advice.place.line);
    // place.line is the line the record starts on; each quote names a value the reader took, with
    // the line it came from.
    std::string text = advice.place.record + " DOES NOT END ON LINE " + line + ": THE READER TOOK ";
    // Taken values are listed in quote order and separated by commas.
    for (std::size_t i = 0; i < advice.quotes.size(); ++i) {
        const QuotedValue& taken = advice.quotes[i];
        if (i > 0) text += ", ";
        text += taken.item + " (" + quoted(taken.text) + ") FROM LINE " + std::to_string(taken.line);
    }
    return text + "; IF A VALUE IS MISSING ON LINE " + line + ", EVERY LATER RECORD IS READ FROM THE WRONG LINE";
}

// The halves of the comma, as the reader took them.
std::string decimalCommaText(const Diagnostic& advice) {
    // Quote 0 prints before the point and quote 1 after it: "1,5" read as 1 and 5 is advised as
    // WRITE 1.5.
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

// Rows are looked up by the OutOfRange detail; code rows print the integer value, the others print
// number and are checked for being finite.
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
    // The names are distinct, so at most one row matches, and the loop keeps it.
    for (const RangedItem& ranged : kRangedItems) {
        if (ranged.name == error.detail) item = &ranged;
    }
    std::string text = error.place.record + ": ";
    // A detail that has no row is printed as given, and its range then reads IN ITS RANGE.
    text += item != nullptr ? std::string(item->words) : error.detail;
    text += " = ";
    // A code is printed as an integer and is not tested for being finite.
    if (item != nullptr && item->code) {
        return text + std::to_string(error.value) + " IS NOT " + std::string(item->range);
    }
    text += shortestFloatText(error.number);
    // A NaN or infinite number gets this wording in place of the range.
    if (!std::isfinite(error.number)) return text + " IS NOT A FINITE NUMBER";
    return text + " IS NOT " + (item != nullptr ? std::string(item->range) : std::string("IN ITS RANGE"));
}

// An output time: none at all (`value` 0), one that is no number of days, or one not after the
// time before it.
std::string badTimeText(const Diagnostic& error) {
    // value 0 means that no time was given; otherwise value is the time's index and secondNumber
    // the time before it.
    if (error.value == 0) return "THE TIME ANALYSIS HAS NO OUTPUT TIME";
    const std::string time = "OUTPUT TIME " + std::to_string(error.value) + " = " + shortestFloatText(error.number);
    if (!std::isfinite(error.number)) return time + " IS NOT A FINITE NUMBER OF DAYS";
    // Negativity is tested before order, so a negative time that also falls is reported only as
    // negative.
    if (error.number < 0.0f) return time + " IS NOT 0 OR MORE";
    // Example: time 3 = 2 after time 2 = 5 gives "OUTPUT TIME 3 = 2 IS NOT AFTER OUTPUT TIME 2 =
    // 5: THE TIMES MUST INCREASE".
    return time + " IS NOT AFTER OUTPUT TIME " + std::to_string(error.value - 1) + " = " +
           shortestFloatText(error.secondNumber) + ": THE TIMES MUST INCREASE";
}

// A soil layer left out (no record), a listed layer that is none, or one listed again.
std::string layerListingText(const Diagnostic& error) {
    const DiagnosticPlace& place = error.place;
    // An empty record means the layer was left out, not listed wrongly.
    if (place.record.empty()) {
        return "SOIL LAYER " + std::to_string(place.layer) +
               " IS NOT AMONG THE CONSOLIDATION LAYERS: THE TIME ANALYSIS NEEDS THE PROPERTIES OF EVERY LAYER "
               "(A SAND OR GRAVEL IS LISTED AS FREE DRAINING)";
    }
    // A number outside low to high names no layer; one inside that range can only be a repeat
    // here.
    if (error.value < error.low || error.value > error.high) return place.record + ": LAYER" + rangeText(error);
    return place.record + " LISTS SOIL LAYER " + std::to_string(error.value) + " A SECOND TIME";
}

std::string smearZoneText(const Diagnostic& error) {
    // value 2 picks the triangular wording and factor, any other value the square one; the factors
    // only print, and number and secondNumber come in already computed.
    const bool triangular = error.value == 2;
    return error.place.record + ": THE SMEARED ZONE, " + shortestFloatText(error.number) +
           " ACROSS (SMEAR RATIO x DIAMETER), DOES NOT FIT INSIDE THE ZONE OF INFLUENCE, " +
           shortestFloatText(error.secondNumber) + " ACROSS (" + (triangular ? "1.050" : "1.128") + " x SPACING, " +
           (triangular ? "TRIANGULAR" : "SQUARE") + " PATTERN)";
}

// ---- The lint's advice about likely slips (check/ProblemLint) ----------------------------

// A computed value in a message: `digits` significant digits, or `digits` decimals when
// `fixed`, without a locale.
std::string numberText(double value, int digits, bool fixed = false) {
    // to_chars writes without a locale: general format gives digits significant digits, fixed
    // gives digits decimals; 0.57735 with 3 gives "0.577", and 30 fixed with 1 gives "30.0".
    std::array<char, 64> buffer{};
    const auto format = fixed ? std::chars_format::fixed : std::chars_format::general;
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, digits);
    // If 64 bytes do not suffice, shortestFloatText prints the value as a float.
    if (ec != std::errc()) return shortestFloatText(static_cast<float>(value));
    return std::string(buffer.data(), end);
}

// The value a warning concerns: as typed in the input data file (quoted), else as held.
std::string valueText(const Diagnostic& advice, float held) {
    // A non-empty text is quoted as it was typed; otherwise held is printed in its shortest form.
    return advice.text.empty() ? shortestFloatText(held) : quoted(advice.text);
}

// Only kUnitSystemSI gives metric words; every other value gives the U.S. ones, as unitLabels
// does.
std::string_view lengthUnit(std::int64_t unitSystem) { return unitSystem == kUnitSystemSI ? "M" : "FT"; }
std::string_view pressureWords(std::int64_t unitSystem) { return unitSystem == kUnitSystemSI ? "KPA" : "KSF"; }

// Both ends are scaled and printed to three significant digits: low 0.2, high 2 and scale 1 give
// "0.2 TO 2".
std::string rangeWords(const ValueRange& range, double scale) {
    return numberText(double(range.low) * scale, 3) + " TO " + numberText(double(range.high) * scale, 3);
}

// Sublayers are 0.5 units thick on one grid from the ground surface, and a layer gets the
// whole half-units of its thickness: the rest is lost and the layers below move up.
std::string offSublayerGridText(const Diagnostic& advice) {
    const std::string layer = "SOIL LAYER " + std::to_string(advice.place.layer);
    const std::string unit = " " + std::string(lengthUnit(advice.value));
    const std::string end = shortestFloatText(advice.number) + unit;
    const std::string bottom = valueText(advice, advice.secondNumber) + unit;
    // gap is the bottom less the end of the sublayers: a bottom at 3.3 FT with sublayers ending at
    // 3 FT gives a gap of 0.3 FT, ABOVE the bottom.
    const double gap = double(advice.secondNumber) - double(advice.number);
    const std::string gapText = numberText(std::fabs(gap), 4) + unit;
    const std::string side = gap > 0.0 ? " ABOVE" : " BELOW";  // below only after a bottom out of order
    std::string text;
    // low 0 marks a layer that got no sublayer; any other value marks one whose sublayers stop
    // short of its bottom.
    if (advice.low == 0) {
        text = layer + " IS THINNER THAN 0.5" + unit + " AND GETS NO SUBLAYER: THE SUBLAYERS ABOVE ITS BOTTOM AT " +
               bottom + " END AT " + end + ", " + gapText + side + " IT";
    } else {
        text = "THE SUBLAYERS OF " + layer + " END AT " + end + ", " + gapText + side + " ITS BOTTOM AT " + bottom;
    }
    text += " (THE SOIL IS CUT INTO 0.5" + unit + " SUBLAYERS ON ONE GRID FROM THE GROUND SURFACE; A LAYER GETS THE "
            "WHOLE 0.5" + unit + " STEPS OF ITS THICKNESS)";
    // high is the last layer's number; only a layer above it has layers below that move.
    if (advice.place.layer < advice.high) {
        text += "; THE LAYERS BELOW START " + gapText + (gap > 0.0 ? " HIGHER" : " LOWER");
    } else {
        text += "; THE SOIL COLUMN ENDS THERE";
    }
    return text + ": GIVE LAYER BOTTOMS AT MULTIPLES OF 0.5" + unit;
}

// The lookup takes the first point, in the order given, whose pressure is not below the stress.
std::string pressureOrderText(const Diagnostic& advice) {
    const std::int32_t point = advice.place.tablePoint;
    // point is the table point whose pressure fails to rise above that of point - 1; secondNumber
    // is that earlier pressure.
    std::string text = "POINT " + std::to_string(point) + " OF COMPRESSIBILITY CURVE " + std::to_string(advice.place.curve) +
                       ": THE PRESSURE " + valueText(advice, advice.number) + " IS NOT ABOVE THAT OF POINT " +
                       std::to_string(point - 1) + " (" + shortestFloatText(advice.secondNumber) + ")";
    // value counts the points that do not rise, this one included, and high counts the table's
    // points. With 4 points, value 3 means no step rises, value 2 adds "1 MORE PRESSURE" and value
    // 1 adds nothing; a 2-point table takes neither clause.
    if (advice.value + 1 == advice.high && advice.high > 2) {
        text += ", AND NO PRESSURE OF THE TABLE RISES FROM ONE POINT TO THE NEXT";
    } else if (advice.value > 1) {
        const bool one = advice.value == 2;
        text += ", AND " + std::to_string(advice.value - 1) +
                (one ? " MORE PRESSURE OF THE TABLE IS NOT ABOVE THE ONE BEFORE IT"
                     : " MORE PRESSURES OF THE TABLE ARE NOT ABOVE THE ONES BEFORE THEM");
    }
    return text + ": THE STRAIN IS LOOKED UP AT THE FIRST POINT, IN THE ORDER GIVEN, WHOSE PRESSURE IS NOT BELOW THE "
                  "STRESS, SO STRAINS ARE TAKEN FROM THE WRONG POINTS; GIVE THE POINTS FROM THE SMALLEST PRESSURE UP";
}

std::string unitWeightText(const Diagnostic& advice) {
    // value selects the rule, whose unit prints everywhere; low is a 1-based index into its
    // mixups, and secondNumber is the weight the likely mixup gives.
    const UnitWeightRule& rule = unitWeightRule(static_cast<std::int32_t>(advice.value));
    const std::string unit(rule.unit);
    std::string text = "SOIL LAYER " + std::to_string(advice.place.layer) + ": THE UNIT WEIGHT " +
                       (advice.text.empty() ? numberText(advice.number, 4) : quoted(advice.text)) + " " + unit +
                       " IS NOT A SOIL'S (ABOUT " +
                       rangeWords(rule.plausible, 1.0) + " " + unit + ", MOIST, SATURATED OR SUBMERGED)";
    const auto mixup = static_cast<std::size_t>(advice.low);
    std::string fix = "GIVE THE SOIL'S UNIT WEIGHT IN " + unit;
    // low 0, or low past the rule's mixups, leaves out the mixup clause and keeps the general fix.
    if (mixup >= 1 && mixup <= rule.mixups.size()) {
        const UnitWeightMixup& likely = rule.mixups[mixup - 1];
        const std::string weight = numberText(advice.secondNumber, 1, true) + " " + unit;
        text += ": IT LOOKS LIKE " + std::string(likely.words) + ", WHICH WOULD BE " + weight;
        // A mixup with no fix of its own advises giving the computed weight, printed with one
        // fixed decimal.
        fix = likely.fix.empty() ? "GIVE THE WEIGHT, " + weight : std::string(likely.fix);
    }
    return text + "; THE OVERBURDEN PRESSURE OF EVERY SUBLAYER BELOW IS BUILT FROM IT: " + fix;
}

// The input data file reads strains in percent; a problem holds them as fractions.
std::string smallStrainsText(const Diagnostic& advice) {
    // number is the table's largest strain as a fraction, so 100 times it is the percentage.
    const std::string percent = numberText(double(advice.number) * 100.0, 3);
    std::string text = "COMPRESSIBILITY CURVE " + std::to_string(advice.place.curve) +
                       ": EVERY STRAIN OF THE TABLE IS BELOW 1 PERCENT, THE LARGEST ";
    // A non-zero line means the curve came from the input data file, where strains are typed in
    // percent: a typed 0.05 is held as 0.0005 and reported as 0.05 PERCENT.
    if (advice.place.line != 0) {
        return text + quoted(advice.text) + " (POINT " + std::to_string(advice.place.tablePoint) +
               "): STRAINS ARE READ IN PERCENT, SO THIS IS " + percent +
               " PERCENT; WERE FRACTIONS TYPED? A STRAIN OF 5 PERCENT IS TYPED 5, NOT 0.05";
    }
    return text + shortestFloatText(advice.number) + " (" + percent + " PERCENT, POINT " +
           std::to_string(advice.place.tablePoint) +
           "): A PROBLEM HOLDS STRAINS AS FRACTIONS, 0.05 FOR 5 PERCENT; WERE THEY DIVIDED BY 100 TWICE?";
}

std::string rotationSlopeText(const Diagnostic& advice) {
    // secondNumber holds the turning angle in degrees, printed with one fixed decimal; the slope
    // is its tangent.
    return areaOpening(advice) + "THE SLOPE " + valueText(advice, advice.number) +
           " IS THE TANGENT OF THE RECTANGLE'S ANGLE AND TURNS IT BY " + numberText(advice.secondNumber, 1, true) +
           " DEGREES: WAS AN ANGLE IN DEGREES TYPED? 30 DEGREES IS A SLOPE OF 0.577 AND 45 DEGREES ONE OF 1; A "
           "RECTANGLE TURNED BY 90 DEGREES IS GIVEN BY EXCHANGING XLEN AND YLEN";
}

// A negative slope selects an F-P curve (strain per unit pressure), a positive one an F-log P
// curve (strain per tenfold pressure).
std::string slopeSignText(const Diagnostic& advice) {
    // value carries the unit system, which picks the F-P range and its pressure word; number is
    // the slope as a fraction, shown in percent.
    const auto unitSystem = static_cast<std::int32_t>(advice.value);
    const std::string perPressure = " PERCENT PER " + std::string(pressureWords(unitSystem));
    const std::string perCycle = " PERCENT PER TENFOLD PRESSURE";
    const ValueRange& linear = linearSlopeRange(unitSystem);
    // Example: a slope of -0.05 prints as a size of 5 percent per pressure unit.
    const std::string size = numberText(std::fabs(double(advice.number)) * 100.0, 3);
    const std::string linearRange = rangeWords(linear, 100.0) + perPressure;
    const std::string logRange = rangeWords(kLogSlope, 100.0) + perCycle;
    std::string text = "COMPRESSIBILITY CURVE " + std::to_string(advice.place.curve) + ": THE SLOPE " +
                       valueText(advice, advice.number);
    // A negative slope takes the F-P wording; any other takes the F-log P wording, and both ranges
    // print scaled by 100.
    if (advice.number < 0.0f) {
        return text + " IS NEGATIVE AND SELECTS AN F-P CURVE OF " + size + perPressure +
               ", BEYOND A SOIL'S COMPRESSIBILITY (ABOUT " + linearRange + ") BUT TYPICAL OF AN F-LOG P CURVE (ABOUT " +
               logRange + "): WAS THE SIGN TYPED THE OTHER WAY? A POSITIVE SLOPE SELECTS THE F-LOG P CURVE";
    }
    return text + " IS POSITIVE AND SELECTS AN F-LOG P CURVE OF " + size + perCycle + ", BELOW A SOIL'S (ABOUT " +
           logRange + ") BUT TYPICAL OF AN F-P CURVE (ABOUT " + linearRange +
           "): WAS THE SIGN TYPED THE OTHER WAY? A NEGATIVE SLOPE SELECTS THE F-P CURVE";
}

// Tables 4, 6 and 7 print a point's number in two columns; the plot file marks a point by its
// position in two columns and the run log names it in three.
std::string pointLabelOverflowText(const Diagnostic& advice) {
    std::string text = "SETTLEMENT POINT " + std::to_string(advice.place.point);
    // number is true when the point's number falls outside the two-column range; low counts the
    // points numbered that way, this one included, and high counts all points.
    const bool number = advice.value < kTablePointNumberLow || advice.value > kTablePointNumberHigh;
    if (number) {
        text += " IS NUMBERED " + std::to_string(advice.value) + ", WHICH TABLES 4, 6 AND 7 PRINT AS ** (THEY HOLD " +
                std::to_string(kTablePointNumberLow) + " TO " + std::to_string(kTablePointNumberHigh) + ")";
        // Other points with such numbers are counted only; this message still names just this
        // point.
        if (advice.low > 1) {
            text += ", AS THEY DO THE NUMBERS OF " + std::to_string(advice.low - 1) +
                    (advice.low == 2 ? " MORE POINT" : " MORE POINTS");
        }
    }
    // The plot file and run log clauses depend only on how many points there are, not on this
    // point's number.
    if (advice.high > kPlotFilePoints) {
        text += number ? "; " : ": ";
        text += "THE PLOT FILE MARKS POINTS BY POSITION AND MARKS POINTS " + std::to_string(kPlotFilePoints + 1) +
                " TO " + std::to_string(advice.high) + " AS **";
        // Nested, so the run log clause appears only together with the plot file clause.
        if (advice.high > kRunLogPoints) {
            text += ", AND THE RUN LOG NAMES POINTS FROM " + std::to_string(kRunLogPoints + 1) + " ON AS ***";
        }
    }
    text += ": THE RESULTS ARE COMPUTED, BUT THERE THE POINTS' LABELS ARE LOST";
    if (number) {
        text += "; NUMBER THE POINTS FROM " + std::to_string(kTablePointNumberLow) + " TO " +
                std::to_string(kTablePointNumberHigh);
    }
    // The closing advice repeats the order of the clauses above, so each limit named earlier gets
    // its remedy.
    if (advice.high > kPlotFilePoints) {
        text += "; A PROBLEM WHOSE PLOT FILE IS READ TAKES AT MOST " + std::to_string(kPlotFilePoints) + " POINTS";
    }
    return text;
}

std::string duplicatePointText(const Diagnostic& advice) {
    // value is the point's starting layer, low the earlier point it repeats, and number and
    // secondNumber its X and Y.
    return "SETTLEMENT POINT " + std::to_string(advice.place.point) + " (X = " + shortestFloatText(advice.number) +
           ", Y = " + shortestFloatText(advice.secondNumber) + ", STARTING LAYER " + std::to_string(advice.value) +
           ") REPEATS SETTLEMENT POINT " + std::to_string(advice.low) +
           ": ITS RESULTS ARE THE SAME; WAS A COORDINATE TYPED WRONG?";
}

// One line: a data error as the report and run log write it, the check's advice as its
// listing does.
std::string oneLine(const Diagnostic& error) {
    // Each case reads value, number, low, high and the place fields as its kind fills them; only
    // the two stress-curve kinds break out of the switch.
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
            // A JSON pointer, when present, replaces the line opening, and detail carries the rest
            // of the message.
            if (!place.pointer.empty()) return place.pointer + ": " + error.detail;
            return lineOpening(error) + place.item + " IS NOT A VALID " + error.detail;
        case DiagnosticKind::EndOfInput:
            return "THE INPUT DATA FILE ENDS AFTER LINE " + std::to_string(place.line) + " BEFORE " + place.item;
        case DiagnosticKind::CountOutOfRange: {
            std::string text = lineOpening(error) + std::string(withoutArticle(place.item)) + rangeText(error);
            // capacity 0 means there is no shared limit, so the parenthesis is left out.
            if (error.capacity != 0) {
                text += " (LOADED AREAS AND PILE GROUPS TOGETHER AT MOST " + std::to_string(error.capacity) + ")";
            }
            return text;
        }
        case DiagnosticKind::BadReference:
            // A non-zero layer means a soil layer names a curve out of range; otherwise a point
            // names a starting layer out of range.
            if (place.layer != 0) return "SOIL LAYER " + std::to_string(place.layer) + ": CURVE NUMBER" + rangeText(error);
            return "SETTLEMENT POINT " + std::to_string(place.point) + ": STARTING LAYER" + rangeText(error);
        case DiagnosticKind::BadPileType:
            return lineOpening(error) + "PILE TYPE = " + std::to_string(error.value) + " IS NOT 1, 2 OR 3";
        case DiagnosticKind::FileUnreadable:
            // When error.error tests true, its message() is used; otherwise detail gives the
            // reason.
            return "CANNOT READ THE PROBLEM FILE '" + place.file +
                   "': " + (error.error ? error.error.message() : error.detail);
        case DiagnosticKind::ProfileTooDeep:
            // Sublayers are half a length unit, so high sublayers reach high / 2: 100 gives "50.0"
            // and 101 gives "50.5".
            return "THE SOIL LAYERS NEED MORE THAN " + std::to_string(error.high) + " SUBLAYERS (A PROFILE DEEPER THAN " +
                   std::to_string(error.high / 2) + (error.high % 2 != 0 ? ".5" : ".0") + " LENGTH UNITS)";
        case DiagnosticKind::NotJson:
            // This message alone is in lower case, with detail after it.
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
        case DiagnosticKind::OffSublayerGrid: return offSublayerGridText(error);
        case DiagnosticKind::PressureOrder: return pressureOrderText(error);
        case DiagnosticKind::ImplausibleUnitWeight: return unitWeightText(error);
        case DiagnosticKind::SmallStrains: return smallStrainsText(error);
        case DiagnosticKind::RotationSlope: return rotationSlopeText(error);
        case DiagnosticKind::SlopeSign: return slopeSignText(error);
        case DiagnosticKind::PointLabelOverflow: return pointLabelOverflowText(error);
        case DiagnosticKind::DuplicatePoint: return duplicatePointText(error);
        case DiagnosticKind::SoilParameters: return place.record + ": " + error.detail;
        case DiagnosticKind::WaterTableOffGrid:
            return "THE WATER TABLE AT DEPTH " + shortestFloatText(error.number) +
                   " IS NOT ON THE SUBLAYERS' 0.5 GRID: THE SOIL BELOW DEPTH " + shortestFloatText(error.secondNumber) +
                   " TAKES BUOYANT UNIT WEIGHTS";
        // These have no wording of their own here; describe sends warnings to reportWarning or
        // sentenceWarning, and a direct call ends in the description below.
        case DiagnosticKind::StressAboveCurve:
        case DiagnosticKind::StressBelowCurve: break;
    }
    // Reached by the break above, and by any kind that no case names.
    return std::string(entryOf(error.kind).description);
}

// The report's four lines of a warning, as its formatted records print them.
std::string reportWarning(const Diagnostic& warning) {
    // The format's '/' edits split the text into four records in the StringSink, which are then
    // joined into one string.
    StringSink lines;
    // StressAboveCurve takes the HIGHER/LARGEST wording; any other kind that reaches here,
    // StressBelowCurve among them, takes the SMALLER/SMALLEST one.
    if (warning.kind == DiagnosticKind::StressAboveCurve) {
        writeFormatted<"(' THE CALCULATED STRESS ',F10.4,/,' IS HIGHER THAN THE LARGEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.')">(
            lines, warning.stress, warning.pressure, warning.place.curve);
    } else {
        writeFormatted<"(' THE CALCULATED STRESS ',F10.4,/,' IS SMALLER THAN THE SMALLEST PRESSURE',F10.4,/,' ON THE SOIL COMPRESSIBILITY CURVE NUMBER',I5,/,' ADD NEW PRESSURE DATA.')">(
            lines, warning.stress, warning.pressure, warning.place.curve);
    }
    std::string text;
    const std::string& bytes = lines.bytes();
    // Each record ends in CR LF in the sink's bytes; lines are joined with '\n', and none follows
    // the last line.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (!text.empty()) text += '\n';
        text.append(bytes, at, end - at);
        at = end + 2;
    }
    return text;
}

std::string sentenceWarning(const Diagnostic& warning, std::string_view unit) {
    // Example: point 2, sublayer 5, stress 3.5 above pressure 3 of curve 1 with unit KPA gives
    // "point 2, sublayer 5: the final stress 3.5 KPA is above the largest pressure 3 KPA of curve
    // 1; the curve's end strain was used".
    const bool above = warning.kind == DiagnosticKind::StressAboveCurve;
    std::string unitText;  // appended: GCC 12 warns falsely (-Wrestrict) on a literal + std::string&&
    // An empty unit leaves both numbers bare; otherwise one blank and the unit follow both the
    // stress and the pressure.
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

// The view points into the static kCheckNames table and stays valid for as long as the program
// runs.
std::string_view checkName(DiagnosticKind kind) {
    const CheckName& name = kCheckNames[indexOf(kind)];
    return {name.chars.data(), name.size};
}

// Errors and every other non-warning kind get oneLine in either style; warnings take the report's
// four-line form or the one-sentence form, and only the sentence form uses pressureUnit.
std::string describe(const Diagnostic& diagnostic, DiagnosticStyle style, std::string_view pressureUnit) {
    if (severityOf(diagnostic.kind) != Severity::Warning) return oneLine(diagnostic);
    return style == DiagnosticStyle::Report ? reportWarning(diagnostic) : sentenceWarning(diagnostic, pressureUnit);
}

}  // namespace morvex
