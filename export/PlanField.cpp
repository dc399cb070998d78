#include "export/PlanField.h"

#include <cmath>

#include "export/SvgMarkup.h"
#include "export/UnitNames.h"

namespace morvex {

namespace {

// The name with its first letter (ASCII) in capitals, to begin a legend's title.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// The ends of each ramp: ColorBrewer's sequential Blues and Purples (Cynthia Brewer,
// colorbrewer2.org), from the fifth of their nine classes, light enough to read the level's
// label in it on white, to the ninth.
struct Ramp {
    double light[3], deep[3];  // red, green, blue
};
constexpr Ramp kSettlementRamp = {{107.0, 174.0, 214.0}, {8.0, 48.0, 107.0}};
constexpr Ramp kProbabilityRamp = {{158.0, 154.0, 200.0}, {63.0, 0.0, 125.0}};

}  // namespace

PlanField totalSettlementField(const Problem& problem, const Results* results) {
    PlanField field;
    if (results != nullptr && results->completed() && results->pointCount() == problem.points.size()) {
        field.values.reserve(results->pointCount());
        for (std::size_t p = 0; p < results->pointCount(); ++p) {
            field.values.push_back(static_cast<double>(results->totalSettlement(p)));
        }
    }
    field.name = "total settlement";
    field.unit = unitNames(problem.unitSystem).settlement;
    field.decimals = problem.unitSystem == kUnitSystemSI ? 1 : 2;
    field.largestTitle = "Largest settlement";
    return field;
}

std::string shownValueText(const PlanField& field, double value) {
    return fixedNumber(value * field.scale, field.decimals) + " " + xmlText(field.unit);
}

std::string fieldHeading(const PlanField& field) {
    if (!field.subtitle.empty()) return xmlText(field.subtitle);
    return "Plan view: loaded areas and " + xmlText(field.name) + " (" + xmlText(field.unit) + ")";
}

std::string largestValueTitle(const PlanField& field) {
    return xmlText(field.largestTitle.empty() ? "Largest " + field.name : field.largestTitle);
}

std::string contourTitle(const PlanField& field) { return xmlText(capitalised(field.name) + " contour"); }

std::string contourColour(FieldColours colours, std::size_t level, std::size_t levelCount) {
    const Ramp& ramp = colours == FieldColours::Probability ? kProbabilityRamp : kSettlementRamp;
    const double t = levelCount > 1 ? static_cast<double>(level) / static_cast<double>(levelCount - 1) : 1.0;
    constexpr char kHex[] = "0123456789abcdef";
    std::string colour = "#";
    for (std::size_t c = 0; c < 3; ++c) {
        const auto channel = static_cast<unsigned>(std::lround(ramp.light[c] + t * (ramp.deep[c] - ramp.light[c])));
        colour += kHex[channel >> 4];
        colour += kHex[channel & 0xF];
    }
    return colour;
}

}  // namespace morvex
