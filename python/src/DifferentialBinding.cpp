// _differential() for Python: differential settlement of a problem's results (angular
// distortion of its grid's neighbours and along sections, rigid tilt of every load), as a state
// the package's morvex.differential() turns into records of numpy arrays. The sections' samples
// are analysed here, with the GIL released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "analysis/Analysis.h"
#include "differential/DifferentialSettlement.h"
#include "api/SectionAnalysis.h"
#include "differential/SectionLine.h"
#include "export/DifferentialCsv.h"
#include "export/DifferentialNames.h"
#include "export/DistortionSvg.h"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

using VertexArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Most samples a section may have, as the command line allows.
constexpr std::size_t kMaxSamples = 10000;

// The computed state kept for Python: a copy of the problem taken when it was computed, so that
// point numbers and load labels stay those the settlements were computed for, even if the problem
// changes afterwards, with the differential settlement computed from it. The shared_ptr holder
// given in bindDifferential lets the returned object and the class share one instance.
struct DifferentialState {
    Problem problem;
    DifferentialSettlement differential;
};

// Converts one section's array into vertices, checking the shape (n, 2), that every coordinate is
// finite and that the section has some length; `index` only names the section in error messages.
std::vector<SectionVertex> verticesFrom(const VertexArray& array, std::size_t index) {
    const std::string which = "section " + std::to_string(index);
    if (array.ndim() != 2 || array.shape(1) != 2) {
        throw py::value_error(which + " must be a sequence of (x, y) vertices, shape (n, 2)");
    }
    std::vector<SectionVertex> vertices;
    const auto at = array.unchecked<2>();
    for (py::ssize_t k = 0; k < array.shape(0); ++k) {
        const SectionVertex vertex{at(k, 0), at(k, 1)};
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y)) {
            throw py::value_error(which + ": vertex " + std::to_string(k) + " is no finite number");
        }
        vertices.push_back(vertex);
    }
    // The negated test also rejects a NaN length, and rejects a section whose vertices all
    // coincide, e.g. [(0, 0), (0, 0)] with length 0.
    if (!(sectionLength(vertices) > 0.0)) {
        throw py::value_error(which + " needs two or more vertices apart from each other");
    }
    return vertices;
}

// Checks every argument first, then turns each section into samples, and only then releases the
// GIL to run the analysis. A bad argument therefore raises ValueError before any work is done, and
// while the GIL is released no Python object is built.
std::shared_ptr<DifferentialState> differentialOf(const Problem& problem, const Results& results,
                                                  const std::vector<VertexArray>& sectionArrays,
                                                  std::optional<double> step, const std::vector<double>& limits,
                                                  bool diagonals) {
    if (!results.completed()) throw py::value_error("the results hold no computed settlements");
    if (results.pointCount() != problem.points.size()) {
        throw py::value_error("the results are of " + std::to_string(results.pointCount()) +
                              " points; the problem has " + std::to_string(problem.points.size()));
    }
    // The negated comparison rejects NaN as well as values outside the range: 0.002 passes, while
    // 500 (a "1 in" figure) and 1.0 raise.
    for (const double limit : limits) {
        if (!(limit > 0.0 && limit < 1.0)) {
            throw py::value_error("a distortion limit is a ratio above 0 and below 1 (1/500 is 0.002), not " +
                                  py::str(py::float_(limit)).cast<std::string>());
        }
    }
    // A missing step is allowed; a given one must be positive and finite, so infinity is rejected
    // too.
    if (step && !(*step > 0.0 && std::isfinite(*step))) throw py::value_error("step must be a length above 0");
    std::vector<SectionResults> sections;
    for (std::size_t s = 0; s < sectionArrays.size(); ++s) {
        std::vector<SectionVertex> vertices = verticesFrom(sectionArrays[s], s);
        // Without a step each section gets a fiftieth of its own length: a 100 m section is
        // sampled every 2 m.
        const double spacing = step.value_or(sectionLength(vertices) / 50.0);
        const std::size_t count = sampleCount(vertices, spacing);
        // The count is checked before sampleSection runs, so an over-fine step raises before any
        // of the samples are allocated.
        if (count > kMaxSamples) {
            throw py::value_error("step " + py::str(py::float_(spacing)).cast<std::string>() + " samples section " +
                                  std::to_string(s) + " at " + std::to_string(count) + " points; at most " +
                                  std::to_string(kMaxSamples));
        }
        // The vertices have just been moved into the section, so the samples are taken from
        // section.vertices and not from the emptied local vector.
        SectionResults section{std::move(vertices), {}, {}};
        section.samples = sampleSection(section.vertices, spacing);
        sections.push_back(std::move(section));
    }
    auto state = std::make_shared<DifferentialState>();
    state->problem = problem;
    // Released only after the last Python call, the error formatting above. It is restored when
    // the function returns, before pybind11 converts the state into a Python object.
    const py::gil_scoped_release released;
    analyseSections(state->problem, sections, Options{});
    state->differential = differentialSettlement(state->problem, results, sections, {diagonals, limits});
    return state;
}

// Builds a one-dimensional numpy array of `count` values, calling get(k) for each index. With
// Value = float the doubles are stored in 32 bits (about seven significant digits); station uses
// double.
template <typename Value, typename Get>
py::array column(std::size_t count, Get get) {
    py::array_t<Value> values(static_cast<py::ssize_t>(count));
    auto out = values.template mutable_unchecked<1>();
    for (std::size_t k = 0; k < count; ++k) out(static_cast<py::ssize_t>(k)) = get(k);
    return values;
}

// One table of columns with one entry per pair. `from` and `to` index into `points` and are
// reported by those points' numbers and coordinates. It serves both the grid, given the problem's
// points, and a section, given that section's sample points. limits_exceeded is the result of
// limitsExceeded for the pair's distortion against the state's limits.
py::dict pairsOf(std::span<const SettlementPoint> points, std::span<const NeighbourDistortion> pairs,
                 std::span<const double> limits) {
    py::dict out;
    const std::size_t n = pairs.size();
    out["from_point"] = column<std::int32_t>(n, [&](std::size_t k) { return points[pairs[k].from].number; });
    out["to_point"] = column<std::int32_t>(n, [&](std::size_t k) { return points[pairs[k].to].number; });
    py::list along;
    for (const NeighbourDistortion& pair : pairs) along.append(std::string(neighbourKindName(pair.kind)));
    // The kind names go into a numpy array of fixed width, eight characters, instead of an object
    // array.
    out["along"] = py::module_::import("numpy").attr("array")(along, "U8");
    out["x_from"] = column<float>(n, [&](std::size_t k) { return points[pairs[k].from].x; });
    out["y_from"] = column<float>(n, [&](std::size_t k) { return points[pairs[k].from].y; });
    out["x_to"] = column<float>(n, [&](std::size_t k) { return points[pairs[k].to].x; });
    out["y_to"] = column<float>(n, [&](std::size_t k) { return points[pairs[k].to].y; });
    out["length"] = column<float>(n, [&](std::size_t k) { return pairs[k].length; });
    out["difference"] = column<float>(n, [&](std::size_t k) { return pairs[k].difference; });
    out["distortion"] = column<float>(n, [&](std::size_t k) { return pairs[k].distortion; });
    out["one_in"] = column<float>(n, [&](std::size_t k) { return pairs[k].oneIn; });
    out["limits_exceeded"] = column<std::int32_t>(
        n, [&](std::size_t k) { return static_cast<std::int32_t>(limitsExceeded(pairs[k].distortion, limits)); });
    return out;
}

// One dict per section. The vertices are returned as an (n, 2) float64 array. x, y and settlement
// read points[k] and settlements[k] for each of the n samples, so those vectors hold at least as
// many entries as samples.
py::list sectionsOf(const DifferentialState& state) {
    py::list out;
    for (const SectionProfile& section : state.differential.sections) {
        py::dict item;
        const std::size_t n = section.samples.size();
        py::array_t<double> vertices({static_cast<py::ssize_t>(section.vertices.size()), py::ssize_t{2}});
        auto v = vertices.mutable_unchecked<2>();
        for (std::size_t k = 0; k < section.vertices.size(); ++k) {
            v(static_cast<py::ssize_t>(k), 0) = section.vertices[k].x;
            v(static_cast<py::ssize_t>(k), 1) = section.vertices[k].y;
        }
        item["vertices"] = vertices;
        item["x"] = column<float>(n, [&](std::size_t k) { return section.points[k].x; });
        item["y"] = column<float>(n, [&](std::size_t k) { return section.points[k].y; });
        item["station"] = column<double>(n, [&](std::size_t k) { return section.samples[k].station; });
        item["settlement"] = column<float>(n, [&](std::size_t k) { return section.settlements[k]; });
        // A section's pairs index into its own sample points, so those points, not the problem's,
        // are passed.
        item["pairs"] = pairsOf(section.points, section.pairs, state.differential.options.limits);
        out.append(item);
    }
    return out;
}

// One dict per area or pile group. Values that cannot be computed are NaN rather than None, so
// each field keeps a float type. mean needs at least one point; the plane's centre, gradients,
// tilt and direction need a fit whose status is Fitted. reason takes its text from fitReason.
py::list loadsOf(const DifferentialState& state) {
    py::list out;
    for (const RigidLoad& load : state.differential.loads) {
        const RigidFit& fit = load.fit;
        const bool fitted = fit.status == RigidFitStatus::Fitted;
        const float none = std::nanf("");
        py::dict item;
        item["load"] = loadLabel(state.problem, load);
        item["kind"] = load.kind == RigidLoadKind::Area ? "area" : "pile group";
        item["x"] = load.centreX;
        item["y"] = load.centreY;
        // A load's points are indices into the copied problem's points; they are reported by their
        // numbers.
        item["points"] = column<std::int32_t>(load.points.size(),
                                              [&](std::size_t k) { return state.problem.points[load.points[k]].number; });
        item["fitted"] = fitted;
        item["mean"] = fit.pointCount > 0 ? fit.meanSettlement : none;
        item["centre"] = fitted ? fit.centreSettlement : none;
        item["gradient_x"] = fitted ? fit.gradientX : none;
        item["gradient_y"] = fitted ? fit.gradientY : none;
        item["tilt"] = fitted ? fit.tilt : none;
        item["direction"] = fitted ? fit.direction : none;
        item["reason"] = fitReason(fit);
        out.append(item);
    }
    return out;
}

}  // namespace

// Registers the state class and the function that makes it. Every property and method only reads
// the state, so calls may come in any order and repeatedly.
void bindDifferential(py::module_& module) {
    py::class_<DifferentialState, std::shared_ptr<DifferentialState>>(
        module, "_DifferentialState", "Differential settlement as computed; morvex.differential() wraps it.")
        .def_property_readonly("grid_shape",
                               [](const DifferentialState& s) -> py::object {
                                   // None when the differential has no grid; otherwise the number
                                   // of its x and y lines, in that order.
                                   if (!s.differential.grid) return py::none();
                                   return py::make_tuple(s.differential.grid->xs.size(), s.differential.grid->ys.size());
                               })
        .def_property_readonly("limits", [](const DifferentialState& s) { return s.differential.options.limits; })
        .def_property_readonly("diagonals", [](const DifferentialState& s) { return s.differential.options.diagonals; })
        .def("pairs",
             [](const DifferentialState& s) {
                 return pairsOf(s.problem.points, s.differential.pairs, s.differential.options.limits);
             })
        .def("sections", &sectionsOf)
        .def("loads", &loadsOf)
        .def("svg", [](const DifferentialState& s) { return distortionSvg(s.problem, s.differential); })
        .def("distortion_csv", [](const DifferentialState& s) { return distortionCsv(s.problem, s.differential); })
        .def("sections_csv", [](const DifferentialState& s) { return sectionsCsv(s.problem, s.differential); })
        .def("rigid_csv", [](const DifferentialState& s) { return rigidCsv(s.problem, s.differential); });
    // None of the arguments has a default here; the package's morvex.differential() passes them
    // all.
    module.def("_differential", &differentialOf, py::arg("problem"), py::arg("results"), py::arg("sections"),
               py::arg("step"), py::arg("limits"), py::arg("diagonals"),
               "Differential settlement of `results` (of `problem`) and of the sections given; see "
               "morvex.differential().");
}

}  // namespace morvex
