/*
 * Converts the point inputs a Python script gives into vectors of SettlementPoint. pointsFrom
 * dispatches on the input: a numpy array is read as float64 rows by pointsFromArray, and any other
 * non-string sequence is read item by item through pointFromItem. pointFromItem copies a
 * SettlementPoint view's current record, or reads a three-item sequence. Points made from
 * coordinates are numbered by position through numberedPoint, which rounds x and y to float once.
 * The starting layer is checked in both paths, as an integer index in a sequence and as a whole
 * float in an array.
 */
#include "PointList.h"

#include "ElementList.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace py = pybind11;

namespace morvex {
namespace {

// PyFloat_AsDouble accepts any object with __float__. It signals failure by returning -1.0 with an
// error set, and since -1.0 is also a valid coordinate, the pending error decides which case it
// is. A str such as '3' fails here with Python's TypeError.
double numberFrom(const py::object& value) {
    const double number = PyFloat_AsDouble(value.ptr());
    if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
    return number;
}

// Numbers are 1-based: row 0 becomes point 1 and row 9 becomes point 10, whatever number a caller
// might expect.
SettlementPoint numberedPoint(std::size_t row, double x, double y, std::int32_t startLayer) {
    SettlementPoint point;
    point.number = static_cast<std::int32_t>(row + 1);
    point.x = static_cast<float>(x);  // rounded once to the engine's float, as the reader does
    point.y = static_cast<float>(y);
    point.startLayer = startLayer;
    return point;
}

// forcecast converts integer or float32 arrays to contiguous float64. ensure() returns a null
// array when no conversion is possible, which the check catches. An array of shape (0, 3) gives no
// points.
std::vector<SettlementPoint> pointsFromArray(const py::array& given) {
    const auto values = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(given);
    if (!values || values.ndim() != 2 || values.shape(1) != 3) {
        throw py::value_error("an array of points must have the shape (n, 3): x, y, start_layer per row");
    }
    const auto rows = values.unchecked<2>();
    std::vector<SettlementPoint> points;
    points.reserve(static_cast<std::size_t>(rows.shape(0)));
    for (py::ssize_t r = 0; r < rows.shape(0); ++r) {
        const std::size_t row = static_cast<std::size_t>(r);
        // The row index goes to startLayerFrom so that its error names the right point.
        points.push_back(numberedPoint(row, rows(r, 0), rows(r, 1), startLayerFrom(rows(r, 2), row)));
    }
    return points;
}

}  // namespace

// Accepts a float only if it is whole and fits in int32: 3.0 gives 3, while 2.5, 3e9 and NaN
// raise. NaN fails because floor(NaN) == NaN is false.
std::int32_t startLayerFrom(double value, std::size_t row) {
    if (!(std::floor(value) == value) || value < double(std::numeric_limits<std::int32_t>::min()) ||
        value > double(std::numeric_limits<std::int32_t>::max())) {
        throw py::value_error("point " + std::to_string(row + 1) + ": the starting layer " + std::to_string(value) +
                              " is not a whole number");
    }
    return static_cast<std::int32_t>(value);
}

SettlementPoint pointFromItem(const py::handle& item, std::size_t row) {
    // The SettlementPoint test comes first so that a view is resolved to a copy of its current
    // record.
    if (py::isinstance<Element<SettlementPoint>>(item)) return resolve(item.cast<Element<SettlementPoint>&>());
    // A str is excluded even though it is a sequence, since a three-character string such as 'abc'
    // would otherwise pass the length test.
    if (!py::isinstance<py::sequence>(item) || py::isinstance<py::str>(item) || py::len(item) != 3) {
        throw py::value_error("point " + std::to_string(row + 1) +
                              ": expected a SettlementPoint or (x, y, start_layer), got " + std::string(py::repr(item)));
    }
    const py::sequence values = py::reinterpret_borrow<py::sequence>(item);
    // The starting layer is an index, so 2.0 is refused as list.index would refuse it;
    // x and y take anything with __float__ (numbers, numpy scalars), not strings.
    const py::object layer = py::module_::import("operator").attr("index")(values[2]);
    const long long startLayer = layer.cast<long long>();
    // operator.index already refused floats; this range check keeps the int32 cast exact, e.g.
    // 2**31 raises as out of range.
    if (startLayer < std::numeric_limits<std::int32_t>::min() || startLayer > std::numeric_limits<std::int32_t>::max()) {
        throw py::value_error("point " + std::to_string(row + 1) + ": the starting layer " + std::to_string(startLayer) +
                              " is out of range");
    }
    return numberedPoint(row, numberFrom(values[0]), numberFrom(values[1]), static_cast<std::int32_t>(startLayer));
}

std::vector<SettlementPoint> pointsFrom(const py::handle& given) {
    // numpy arrays are tested first so that they take the array path instead of the item-by-item
    // sequence path.
    if (py::isinstance<py::array>(given)) return pointsFromArray(py::reinterpret_borrow<py::array>(given));
    if (!py::isinstance<py::sequence>(given) || py::isinstance<py::str>(given)) {
        throw py::type_error("points must be a list of (x, y, start_layer), an (n, 3) array or SettlementPoints");
    }
    const py::sequence items = py::reinterpret_borrow<py::sequence>(given);
    std::vector<SettlementPoint> points;
    points.reserve(items.size());
    // Each item keeps its 0-based row, which numbers it and names it in errors.
    for (std::size_t row = 0; row < items.size(); ++row) points.push_back(pointFromItem(items[row], row));
    return points;
}

}  // namespace morvex
