// The results for Python: numpy arrays per point and per sublayer. The per-point arrays are
// read-only views of the engine's own float32 rows (no copy; each keeps its Results alive),
// so `total` holds exactly the values the plot file prints.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Bindings.h"
#include "morvex/results.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

using RowOf = std::span<const float> (Results::*)(std::size_t) const;

py::array readOnly(py::array array) {
    array.attr("flags").attr("writeable") = false;
    return array;
}

// Points x width, row p at p * width: the layout of every row kind in Results.
py::array rowsView(const py::object& owner, RowOf rowOf, std::size_t width) {
    const Results& results = owner.cast<const Results&>();
    const std::size_t points = results.pointCount();
    const float* data = points > 0 && width > 0 ? (results.*rowOf)(0).data() : nullptr;
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(points), static_cast<py::ssize_t>(width)};
    const std::vector<py::ssize_t> strides{static_cast<py::ssize_t>(width * sizeof(float)),
                                           static_cast<py::ssize_t>(sizeof(float))};
    if (data == nullptr) return readOnly(py::array_t<float>(shape));
    return readOnly(py::array_t<float>(shape, strides, data, owner));
}

template <typename Value, typename Get>
py::array perPoint(const Results& results, Get get) {
    const std::vector<SettlementPoint>& points = results.points;
    py::array_t<Value> values(static_cast<py::ssize_t>(points.size()));
    auto out = values.template mutable_unchecked<1>();
    for (std::size_t p = 0; p < points.size(); ++p) out(static_cast<py::ssize_t>(p)) = get(points[p]);
    return readOnly(values);
}

template <typename Value, typename Get>
py::array perSublayer(const Results& results, Get get) {
    const std::vector<Sublayer>& sublayers = results.profile.sublayers;
    py::array_t<Value> values(static_cast<py::ssize_t>(sublayers.size()));
    auto out = values.template mutable_unchecked<1>();
    for (std::size_t s = 0; s < sublayers.size(); ++s) out(static_cast<py::ssize_t>(s)) = get(s);
    return readOnly(values);
}

std::string resultsText(const Results& results) {
    return "<morvex.Results: " + std::to_string(results.pointCount()) + " points, " +
           std::to_string(results.sublayerCount()) + " sublayers, " + std::to_string(results.levelCount()) +
           " levels, " + std::to_string(results.warnings.size()) + " warnings>";
}

}  // namespace

void bindResults(py::module_& module) {
    py::class_<Results, std::shared_ptr<Results>>(
        module, "Results",
        "What analyse() computed. Per point (axis 0, in the problem's point order) and per sublayer (axis 1, "
        "numbered from the top) as float32 numpy arrays, read-only. Stresses in ksf (U.S.) or kPa (S.I.), "
        "settlements in inches (U.S.) or millimetres (S.I.), depths in ft or m below the ground surface. Above a "
        "point's starting sublayer its stress, strain and settlement are 0.")
        .def_property_readonly(
            "x", [](const Results& a) { return perPoint<float>(a, [](const SettlementPoint& p) { return p.x; }); },
            "(points,) x of each point, ft or m")
        .def_property_readonly(
            "y", [](const Results& a) { return perPoint<float>(a, [](const SettlementPoint& p) { return p.y; }); },
            "(points,) y of each point, ft or m")
        .def_property_readonly(
            "number",
            [](const Results& a) {
                return perPoint<std::int32_t>(a, [](const SettlementPoint& p) { return p.number; });
            },
            "(points,) int32 point numbers")
        .def_property_readonly(
            "start_sublayer",
            [](const Results& a) {
                return perPoint<std::int32_t>(
                    a, [&a](const SettlementPoint& p) { return a.profile.startSublayer(p.startLayer); });
            },
            "(points,) int32 index of each point's first sublayer (sublayer_count when it starts below them all)")
        .def_property_readonly(
            "total",
            [](const py::object& self) {
                const Results& results = self.cast<const Results&>();
                const std::span<const float> totals = results.totalSettlements();
                if (totals.empty()) return readOnly(py::array_t<float>(0));
                return readOnly(py::array_t<float>(static_cast<py::ssize_t>(totals.size()), totals.data(), self));
            },
            "(points,) total settlement of each point, inches or mm: the values of the plot file")
        .def_property_readonly(
            "settlement",
            [](const py::object& self) {
                return rowsView(self, &Results::sublayerSettlement, self.cast<const Results&>().sublayerCount());
            },
            "(points, sublayers) settlement of each sublayer, inches or mm")
        .def_property_readonly(
            "stress",
            [](const py::object& self) {
                return rowsView(self, &Results::averageIncrease, self.cast<const Results&>().sublayerCount());
            },
            "(points, sublayers) average stress increase over each sublayer (Simpson's rule), ksf or kPa")
        .def_property_readonly(
            "strain",
            [](const py::object& self) {
                return rowsView(self, &Results::finalStrain, self.cast<const Results&>().sublayerCount());
            },
            "(points, sublayers) final strain of each sublayer, a fraction")
        .def_property_readonly(
            "level_stress",
            [](const py::object& self) {
                return rowsView(self, &Results::stressIncrease, self.cast<const Results&>().levelCount());
            },
            "(points, levels) stress increase at each level (level_depth), ksf or kPa")
        .def_property_readonly(
            "depth",
            [](const Results& a) {
                return perSublayer<float>(a, [&a](std::size_t s) { return a.profile.midpointDepth(s); });
            },
            "(sublayers,) mid depth of each sublayer, ft or m; broadcasts along axis 1 of the (points, sublayers) "
            "arrays")
        .def_property_readonly(
            "thickness",
            [](const Results& a) {
                return perSublayer<float>(a, [&a](std::size_t s) { return a.profile.sublayers[s].thickness; });
            },
            "(sublayers,) thickness of each sublayer, ft or m")
        .def_property_readonly(
            "overburden",
            [](const Results& a) {
                return perSublayer<float>(a, [&a](std::size_t s) { return a.profile.sublayers[s].overburden; });
            },
            "(sublayers,) overburden pressure at each sublayer's midpoint, ksf or kPa")
        .def_property_readonly(
            "level_depth",
            [](const Results& a) {
                const std::vector<float>& depths = a.profile.levelDepth;
                return readOnly(py::array_t<float>(static_cast<py::ssize_t>(depths.size()), depths.data()));
            },
            "(levels,) depth of each stress level: level 2s is the top of sublayer s, 2s+1 its midpoint, 2s+2 its "
            "bottom")
        .def_property_readonly(
            "warnings", [](const Results& a) { return a.warnings; },
            "list of Diagnostic: stresses beyond a curve's table, in point order, from the top down")
        .def_readonly("unit_system", &Results::unitSystem)
        .def_property_readonly(
            "units",
            [](const Results& a) {
                return py::module_::import("morvex._records").attr("units_of")(a.unitSystem);
            },
            "Units: the unit names of the arrays")
        .def_property_readonly(
            "point_count", [](const Results& a) { return a.pointCount(); })
        .def_property_readonly(
            "sublayer_count", [](const Results& a) { return a.sublayerCount(); })
        .def_property_readonly(
            "level_count", [](const Results& a) { return a.levelCount(); })
        .def("__repr__", &resultsText);
}

}  // namespace morvex
