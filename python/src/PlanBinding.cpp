// plan_svg() for Python: the plan view of a problem as an SVG drawing, showing the total
// settlements of its results (the command line's --svg, byte for byte) or any field of values
// per point, such as a study's percentiles of settlement or probabilities of exceeding a limit.
// The drawing is made with the GIL released, from copies taken while it was held.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Bindings.h"
#include "export/PlanField.h"
#include "export/PlanSvg.h"
#include "export/RefinedGrid.h"
#include "morvex/analysis.hpp"
#include "export/UnitNames.h"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

using ValueArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Maps the label_points keyword to a PointLabels choice. None and 'automatic' both give Automatic,
// and any other string raises ValueError quoting it; the match is exact, so 'Largest' is refused.
PointLabels pointLabelsFrom(const std::optional<std::string>& which) {
    if (!which || *which == "automatic") return PointLabels::Automatic;
    if (*which == "all") return PointLabels::All;
    if (*which == "largest") return PointLabels::LargestOnly;
    throw py::value_error("label_points must be None, 'automatic', 'all' or 'largest', not '" + *which + "'");
}

// Checks a value_range pair before it sets the contour levels. Both ends must be finite and
// strictly ordered, so (0, 0), (1, 0.5) and (0, inf) all raise. The negated comparison also
// refuses NaN, because every comparison with NaN is false.
FieldRange rangeFrom(const std::pair<double, double>& range) {
    if (!std::isfinite(range.first) || !std::isfinite(range.second) || !(range.first < range.second)) {
        throw py::value_error("value_range must be two finite numbers (low, high) with low < high");
    }
    return {range.first, range.second};
}

// Builds the per-point field that planSvg draws in place of settlements. The array must be
// one-dimensional with exactly one value per point of the problem, in the problem's point order.
// The numbers are copied into the PlanField here, while the GIL is held, so the drawing never
// reads the numpy buffer afterwards.
PlanField fieldFrom(const Problem& problem, const ValueArray& values, const std::optional<std::string>& name,
                    const std::optional<std::string>& unit, bool percent, const std::optional<std::string>& subtitle,
                    const std::optional<std::pair<double, double>>& range) {
    if (values.ndim() != 1) {
        throw py::value_error("values must be one-dimensional, one per point, not of " + std::to_string(values.ndim()) +
                              " dimensions");
    }
    const auto count = static_cast<std::size_t>(values.shape(0));
    // A count mismatch raises with both numbers, e.g. 'values has 24 items; the problem has 25
    // points'.
    if (count != problem.points.size()) {
        throw py::value_error("values has " + std::to_string(count) + " items; the problem has " +
                              std::to_string(problem.points.size()) + " points");
    }
    PlanField field;
    field.values.assign(values.data(), values.data() + count);
    // With percent the values are probabilities. Only finite values are range-checked, so NaN and
    // inf pass this loop. For example, 0.9 passes, while 1.2 at item 7 raises naming item 7 and
    // its value.
    if (percent) {
        for (std::size_t p = 0; p < count; ++p) {
            const double value = field.values[p];
            if (std::isfinite(value) && (value < 0.0 || value > 1.0)) {
                throw py::value_error("with percent=True the values are probabilities from 0 to 1; item " +
                                      std::to_string(p) + " is " + py::str(py::float_(value)).cast<std::string>());
            }
        }
        field.name = name.value_or("probability");
        field.unit = unit.value_or("%");
        // A scale of 100 with no decimals shows a probability as a whole percent: 0.9 is drawn as
        // 90 and 0.125 as 13 (rounded to no decimals).
        field.scale = 100.0;
        field.decimals = 0;
        // Without value_range the levels span the whole probability range 0 to 1, so maps of
        // several studies share their contour levels by default.
        field.levelRange = range ? rangeFrom(*range) : FieldRange{0.0, 1.0};
        field.colours = FieldColours::Probability;
    } else {
        field.name = name.value_or("settlement");
        // The default unit is the problem's settlement unit name. Decimals are 1 for kUnitSystemSI
        // and 2 for any other unit system code.
        field.unit = unit.value_or(std::string(unitNames(problem.unitSystem).settlement));
        field.decimals = problem.unitSystem == kUnitSystemSI ? 1 : 2;
        // Without value_range, levelRange keeps the PlanField default.
        if (range) field.levelRange = rangeFrom(*range);
    }
    field.subtitle = subtitle.value_or("");
    return field;
}

// Checks every keyword combination while the GIL is held, then draws without it. Grid counts are
// checked first, then grid against values and results, then values against results. Without
// values, the keywords that describe values are refused, and results must have the problem's point
// count. Every check raises ValueError before any work is done.
std::string planSvgOf(const Problem& problem, const std::shared_ptr<Results>& results,
                      const std::optional<ValueArray>& values, const std::optional<std::string>& name,
                      const std::optional<std::string>& unit, bool percent, const std::optional<std::string>& subtitle,
                      const std::optional<std::pair<double, double>>& valueRange,
                      const std::optional<std::string>& labelPoints,
                      const std::optional<std::pair<std::int64_t, std::int64_t>>& grid) {
    PlanOptions options;
    options.pointLabels = pointLabelsFrom(labelPoints);
    if (grid) {
        // These are the same bounds grid_over_loads enforces, so (1, 10) or (10, 2001) raise here.
        if (grid->first < 2 || grid->second < 2 || grid->first > 2000 || grid->second > 2000) {
            throw py::value_error("grid must be two counts (nx, ny) from 2 to 2000");
        }
        // A grid re-analyses the problem for the contours of total settlements, so it needs
        // results and cannot be combined with values.
        if (values || !results) throw py::value_error("grid contours the total settlements: give results, not values");
    }
    if (values) {
        if (results) throw py::value_error("give results or values, not both");
        options.field = fieldFrom(problem, *values, name, unit, percent, subtitle, valueRange);
    } else {
        // percent is a plain bool, so only percent=True counts as given here; False is the same as
        // leaving it out.
        if (name || unit || percent || subtitle || valueRange) {
            throw py::value_error("name, unit, percent, subtitle and value_range describe values: give values too");
        }
        // Results from another point count are refused, e.g. 25 result points against a problem of
        // 30 points, since each result is drawn at the point of its index.
        if (results && results->pointCount() != problem.points.size()) {
            throw py::value_error("the results are of " + std::to_string(results->pointCount()) +
                                  " points; the problem has " + std::to_string(problem.points.size()));
        }
    }
    // The copy is made before the GIL is released, so the drawing and the re-analysis read this
    // copy and not the Python-owned problem. No Python object may be touched after the next line.
    const Problem copy = problem;
    const py::gil_scoped_release released;
    // refined and contours are declared outside the if block so they outlive it: options keeps raw
    // pointers to both until planSvg returns.
    RefinedGrid refined;
    Results contours;
    if (grid) {
        // The command line's --grid: the grid refined near the loads' rims, analysed once more.
        refined = refinedGridOverLoads(copy, static_cast<std::uint32_t>(grid->first), static_cast<std::uint32_t>(grid->second));
        contours = analyse(withRefinedGrid(copy, refined), Options{});
        // If the re-analysis does not complete, no error is raised: the pointers stay unset and
        // planSvg gets the options as if no grid had been asked for.
        if (contours.completed()) {
            options.contourResults = &contours;
            options.refinedGrid = &refined;
        }
    }
    // results.get() is null when no results were given. planSvg then has either the value field in
    // options, or neither results nor field.
    return planSvg(copy, results.get(), options);
}

}  // namespace

// Registers plan_svg with problem and results taken by position and every other argument
// keyword-only. A None default arrives as an empty optional, and percent defaults to false.
void bindPlan(py::module_& module) {
    module.def("plan_svg", &planSvgOf, py::arg("problem"), py::arg("results") = py::none(), py::kw_only(),
               py::arg("values") = py::none(), py::arg("name") = py::none(), py::arg("unit") = py::none(),
               py::arg("percent") = false, py::arg("subtitle") = py::none(), py::arg("value_range") = py::none(),
               py::arg("label_points") = py::none(), py::arg("grid") = py::none(),
               "The plan view of `problem` as an SVG 1.1 document (a str, LF line ends): the loads to scale, the "
               "points, a legend, a scale bar and a north arrow; coordinates in ft or m.\n\n"
               "With `results` (the analysis of `problem`) the points show their total settlements (in or mm), "
               "contoured when the points form a grid: the same bytes as the command line's --svg. Without "
               "results or values, the loads and the points alone.\n\n"
               "With `values` (one float per point of `problem`, e.g. a study's 90th percentile of settlement, in or "
               "mm) the points show those, and their contours are drawn when the points form a grid (see "
               "with_grid). Values that are no finite number are left out.\n"
               "name: what a value is, a lower-case phrase that reads after 'Largest': 'settlement exceeded with "
               "10 % probability' (default 'settlement', or 'probability' with percent).\n"
               "unit: of the values as shown (default the problem's settlement unit, in or mm; '%' with percent).\n"
               "percent: the values are probabilities from 0 to 1, shown in percent, contoured at round percents "
               "of 0 to 100 % in purples.\n"
               "subtitle: the line under the problem's title saying what the map is ('Study of 2000 samples: 90th "
               "percentile of settlement'); default 'Plan view: loaded areas and <name> (<unit>)'.\n"
               "value_range: (low, high), in the values' units (a probability: 0 to 1): the contour levels are "
               "round steps of this span, so that maps of several studies share them; default the values' own "
               "range (0 to 1 with percent).\n"
               "label_points: None or 'automatic' (every point's value up to 60 points, else the largest alone), "
               "'all' or 'largest'. A label that has no free place (clear of the other labels, the contour lines and "
               "the loads' outlines) is left out, but for the largest value's.\n"
               "grid: (nx, ny), with results: contours from an nx x ny grid over the loads, refined near their rims "
               "and corners and analysed once more (the command line's --grid, the same bytes).\n\n"
               "Points farther from the loads than half the loads' larger extent are drawn as arrows at the frame's "
               "edge, with their label, coordinates and distance from the nearest load.\n\n"
               "Raises ValueError for values not one per point, a grid count outside 2 to 2000, a grid with values, probabilities outside 0 to 1, results of another "
               "point count, or both results and values.");
}

}  // namespace morvex
