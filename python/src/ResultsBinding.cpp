// The results for Python: numpy arrays per point, per sublayer and per output time. The
// per-point arrays are read-only views of the engine's own float32 rows (no copy; each keeps
// its Results alive), so `total` holds exactly the values the plot file prints.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "ResultsState.h"
#include "morvex/results.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

using RowOf = std::span<const float> (Results::*)(std::size_t) const;

// Sets numpy's writeable flag to False, so assigning into the array from Python raises instead of
// changing the values. For the views this keeps Python from altering the engine's own rows.
py::array readOnly(py::array array) {
    array.attr("flags").attr("writeable") = false;
    return array;
}

// The floats at `data` (NULL when there are none), shaped and strided as given: a read-only
// view that keeps `owner` alive.
py::array floatsView(const py::object& owner, const float* data, std::vector<py::ssize_t> shape,
                     std::vector<py::ssize_t> strides) {
    // Without data, a new empty array of the given shape is allocated instead of a view, so numpy
    // is never handed a null pointer with a base object.
    if (data == nullptr) return readOnly(py::array_t<float>(std::move(shape)));
    // Given `owner` as its base, pybind11 wraps the memory without copying and holds a reference
    // to `owner`, so the Results outlives every array taken from it. The strides are in bytes.
    return readOnly(py::array_t<float>(std::move(shape), std::move(strides), data, owner));
}

// Points x width, row p at p * width: the layout of every row kind in Results.
py::array rowsView(const py::object& owner, RowOf rowOf, std::size_t width) {
    // The owner is the Python Results object itself, cast back to C++ to reach its rows while the
    // same object becomes the array's base.
    const Results& results = owner.cast<const Results&>();
    const std::size_t points = results.pointCount();
    // Row 0 is asked for only when there is at least one point and a non-empty row. Its data
    // pointer starts the whole block, which relies on every row of this kind lying at p * width.
    const float* data = points > 0 && width > 0 ? (results.*rowOf)(0).data() : nullptr;
    // Byte strides: with 10 sublayers they are {40, 4}, so point 3, sublayer 2 lies 3 * 40 + 2 * 4
    // = 128 bytes after row 0.
    return floatsView(owner, data, {static_cast<py::ssize_t>(points), static_cast<py::ssize_t>(width)},
                      {static_cast<py::ssize_t>(width * sizeof(float)), static_cast<py::ssize_t>(sizeof(float))});
}

// Per point: the time (days) the degree of consolidation reaches 50 % or 90 %; empty without
// a time analysis.
py::array timeToDegree(const py::object& owner, float& (Results::*timeOf)(std::size_t)) {
    // The cast is non-const because time50 and time90 are reached through float& accessors;
    // nothing is written here.
    Results& results = owner.cast<Results&>();
    // Without a time analysis the count is forced to 0, so the result has shape (0,) even when
    // there are points.
    const std::size_t points = results.hasTimes() ? results.pointCount() : 0;
    // Point 0's value starts the view; the 4-byte stride needs the values of successive points to
    // be adjacent floats.
    const float* data = points > 0 ? &(results.*timeOf)(0) : nullptr;
    return floatsView(owner, data, {static_cast<py::ssize_t>(points)}, {static_cast<py::ssize_t>(sizeof(float))});
}

// Points x output times x sublayers, point after point and within a point time after time;
// None when the pore pressures were not kept.
py::object porePressures(const py::object& owner) {
    const Results& results = owner.cast<const Results&>();
    // Pore pressures are kept only on request, so None, rather than an empty array, tells the two
    // cases apart.
    if (!results.hasPorePressures()) return py::none();
    const std::size_t times = results.times.size();
    const std::size_t sublayers = results.sublayerCount();
    const auto size = [](std::size_t n) { return static_cast<py::ssize_t>(n); };
    // Strides follow the points x times x sublayers order. With 3 times and 4 sublayers they are
    // {48, 16, 4} bytes, so point 1, time 2, sublayer 3 lies at 48 + 32 + 12 = 92.
    return floatsView(owner, results.porePressure(0, 0).data(),
                      {size(results.pointCount()), size(times), size(sublayers)},
                      {size(times * sublayers * sizeof(float)), size(sublayers * sizeof(float)), size(sizeof(float))});
}

// Builds a new array rather than a view, because the values are fields spread across
// SettlementPoint structs, not one float row. `Value` fixes the dtype, and each result of `get` is
// converted to it.
template <typename Value, typename Get>
py::array perPoint(const Results& results, Get get) {
    const std::vector<SettlementPoint>& points = results.points;
    py::array_t<Value> values(static_cast<py::ssize_t>(points.size()));
    // Unchecked access skips bounds checks; the loop stays within the size the array was built
    // with.
    auto out = values.template mutable_unchecked<1>();
    for (std::size_t p = 0; p < points.size(); ++p) out(static_cast<py::ssize_t>(p)) = get(points[p]);
    return readOnly(values);
}

// Like perPoint, but over the profile's sublayers. `get` receives the index, so callers can use
// profile methods such as midpointDepth as well as the Sublayer fields.
template <typename Value, typename Get>
py::array perSublayer(const Results& results, Get get) {
    const std::vector<Sublayer>& sublayers = results.profile.sublayers;
    py::array_t<Value> values(static_cast<py::ssize_t>(sublayers.size()));
    auto out = values.template mutable_unchecked<1>();
    for (std::size_t s = 0; s < sublayers.size(); ++s) out(static_cast<py::ssize_t>(s)) = get(s);
    return readOnly(values);
}

// Text for repr(). The times part appears only after a time analysis, e.g. "<morvex.Results: 5
// points, 12 sublayers, 25 levels, 3 times, 0 warnings>".
std::string resultsText(const Results& results) {
    return "<morvex.Results: " + std::to_string(results.pointCount()) + " points, " +
           std::to_string(results.sublayerCount()) + " sublayers, " + std::to_string(results.levelCount()) +
           " levels, " + (results.hasTimes() ? std::to_string(results.times.size()) + " times, " : std::string()) +
           std::to_string(results.warnings.size()) + " warnings>";
}

}  // namespace

// Registers Results with a shared_ptr holder. Lambdas taking `const py::object& self` pass that
// Python object on as the base of their views; those taking `const Results&` return new arrays or
// plain values.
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
                // An explicit int32 dtype, so the array type does not follow the field's C++ type.
                return perPoint<std::int32_t>(a, [](const SettlementPoint& p) { return p.number; });
            },
            "(points,) int32 point numbers")
        .def_property_readonly(
            "start_sublayer",
            [](const Results& a) {
                // `a` is captured by reference; the inner lambda runs only inside perPoint, before
                // the property returns. startSublayer turns each point's starting layer into a
                // sublayer index.
                return perPoint<std::int32_t>(
                    a, [&a](const SettlementPoint& p) { return a.profile.startSublayer(p.startLayer); });
            },
            "(points,) int32 index of each point's first sublayer (sublayer_count when it starts below them all)")
        .def_property_readonly(
            "total",
            [](const py::object& self) {
                const Results& results = self.cast<const Results&>();
                const std::span<const float> totals = results.totalSettlements();
                // An empty span gets its own empty array, so no base is attached to a data pointer
                // that may be null.
                if (totals.empty()) return readOnly(py::array_t<float>(0));
                // A view with `self` as its base: the very floats the plot file prints, not a
                // copy.
                return readOnly(py::array_t<float>(static_cast<py::ssize_t>(totals.size()), totals.data(), self));
            },
            "(points,) total settlement of each point, inches or mm: the values of the plot file")
        .def_property_readonly(
            "settlement",
            [](const py::object& self) {
                // One row per point, sublayerCount wide. The same call with other row accessors
                // and widths serves stress, strain, level_stress, total_at and degree.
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
                // Level rows are levelCount wide: each sublayer has a top, middle and bottom
                // level, with the bottom of s being the top of s + 1.
                return rowsView(self, &Results::stressIncrease, self.cast<const Results&>().levelCount());
            },
            "(points, levels) stress increase at each level (level_depth), ksf or kPa")
        .def_property_readonly(
            "depth",
            [](const Results& a) {
                // Mid depths come from the profile's midpointDepth, called once per sublayer on
                // each access.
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
                // No base object is given, so pybind11 copies the depths into the new array;
                // unlike the views, it does not keep the Results alive.
                return readOnly(py::array_t<float>(static_cast<py::ssize_t>(depths.size()), depths.data()));
            },
            "(levels,) depth of each stress level: level 2s is the top of sublayer s, 2s+1 its midpoint, 2s+2 its "
            "bottom")
        .def_property_readonly(
            "times",
            [](const py::object& self) {
                const std::vector<float>& times = self.cast<const Results&>().times;
                // An empty vector is mapped to nullptr explicitly, so it takes floatsView's
                // empty-array path whatever data() returns.
                return floatsView(self, times.empty() ? nullptr : times.data(),
                                  {static_cast<py::ssize_t>(times.size())}, {static_cast<py::ssize_t>(sizeof(float))});
            },
            "(times,) the output times of the time analysis, days; (0,) for a problem without consolidation")
        .def_property_readonly(
            "total_at",
            [](const py::object& self) {
                // The width is the number of output times. Without a time analysis it is 0, so
                // rowsView returns a (points, 0) array and never asks for a row.
                return rowsView(self, &Results::settlementAt, self.cast<const Results&>().times.size());
            },
            "(points, times) settlement of each point at each output time, primary and secondary, inches or mm; "
            "(points, 0) without consolidation")
        .def_property_readonly(
            "degree",
            [](const py::object& self) {
                // Same width as total_at: one degree per output time, laid out the same way.
                return rowsView(self, &Results::degreeAt, self.cast<const Results&>().times.size());
            },
            "(points, times) average degree of primary consolidation of each point at each output time, 0 to 1: "
            "its primary settlement over its final settlement (1 where the final settlement is 0); (points, 0) "
            "without consolidation")
        .def_property_readonly(
            "t50", [](const py::object& self) { return timeToDegree(self, &Results::time50); },
            "(points,) the time at which each point's degree of consolidation reaches 50 %, days; inf where it "
            "never does; (0,) without consolidation")
        .def_property_readonly(
            "t90", [](const py::object& self) { return timeToDegree(self, &Results::time90); },
            "(points,) the time at which each point's degree of consolidation reaches 90 %, days; inf where it "
            "never does; (0,) without consolidation")
        .def_property_readonly("pore_pressure", &porePressures,
                               "(points, times, sublayers) average excess pore pressure of each sublayer at each "
                               "output time, ksf or kPa; None unless the problem's consolidation asked for them "
                               "(pore_pressures=True)")
        .def_property_readonly(
            "warnings", [](const Results& a) { return a.warnings; },
            "list of Diagnostic: stresses beyond a curve's table, in point order, from the top down")
        .def_readonly("unit_system", &Results::unitSystem)
        .def_property_readonly(
            "units",
            [](const Results& a) {
                // Imports morvex._records on each access and lets its units_of turn the stored
                // unit system into names.
                return py::module_::import("morvex._records").attr("units_of")(a.unitSystem);
            },
            "Units: the unit names of the arrays")
        .def_property_readonly(
            "point_count", [](const Results& a) { return a.pointCount(); })
        .def_property_readonly(
            "sublayer_count", [](const Results& a) { return a.sublayerCount(); })
        .def_property_readonly(
            "level_count", [](const Results& a) { return a.levelCount(); })
        .def("__repr__", &resultsText)
        // Everything it holds, the rows as float32 arrays: a worker's results unpickle bit for bit.
        .def(py::pickle(&resultsState, &resultsFromState));
}

}  // namespace morvex
