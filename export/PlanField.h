// What the plan view shows at its points and along its contours: one value per settlement
// point (the total settlements of an analysis, or a field a study makes of many analyses, such
// as a percentile of settlement or the probability of exceeding a limit), with its unit, its
// wording and the colours of its contour lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "morvex/problem.hpp"
#include "morvex/results.hpp"

namespace morvex {

// The contour lines' colours, from a light one at the lowest level to a deep one at the highest.
enum class FieldColours : std::uint8_t {
    Settlement,   // blues
    Probability,  // purples, so that a map of probabilities is not taken for one of settlements
};

struct FieldRange {
    double low, high;  // low < high, in the field's values (before its scale)
};

struct PlanField {
    std::vector<double> values;  // one per problem point; a value that is no finite number is left out
    // What a value is, as a phrase in lower case that reads after "Largest" and before "(unit)":
    // "total settlement", "settlement exceeded with 10 % probability", "probability of exceeding 2 in".
    std::string name;
    std::string unit;    // of the shown values: "in", "mm", "%"
    double scale = 1.0;  // > 0; a value is shown as value * scale (100 for a probability in percent)
    int decimals = 2;    // digits after the point in the points' labels
    // The span the contour levels divide in round steps, so that every map of the field has the
    // same levels (a probability: 0 to 1). None: from the least to the greatest value.
    std::optional<FieldRange> levelRange;
    // The line under the problem's title saying what the map is ("Study of 2000 samples: 90th
    // percentile of settlement"). Empty: "Plan view: loaded areas and <name> (<unit>)".
    std::string subtitle;
    std::string largestTitle;  // the legend's entry for the greatest value; empty: "Largest <name>"
    FieldColours colours = FieldColours::Settlement;
};

// The total settlements, worded and coloured as the plan view has always shown them: their
// values the results' totals (widened to double) when the results are complete and for the
// problem's points, else none.
PlanField totalSettlementField(const Problem& problem, const Results* results);

// The texts below are XML character data: the field's own words escaped.

// A shown value: value * scale to the field's decimals, a space and the unit ("11.51 in",
// "62 %"); "n/a" and the unit for a value that is no finite number.
std::string shownValueText(const PlanField& field, double value);

// The wording of the map: the line under the title, and the legend's titles of the greatest
// value's entry and of the contours' entry ("Total settlement contour").
std::string fieldHeading(const PlanField& field);
std::string largestValueTitle(const PlanField& field);
std::string contourTitle(const PlanField& field);

// The colour (#rrggbb) of contour level `level` of `levelCount`, along the field's ramp.
std::string contourColour(FieldColours colours, std::size_t level, std::size_t levelCount);

}  // namespace morvex
