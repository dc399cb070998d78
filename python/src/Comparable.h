// Equality of a bound record field by field (floats by value), the way dataclasses compare:
// another type is NotImplemented, so Python falls back to identity.
#pragma once

#include <pybind11/pybind11.h>

namespace morvex {

template <typename Record>
void comparable(pybind11::class_<Record>& type) {
    type.def("__eq__", [](const Record& a, const pybind11::object& b) -> pybind11::object {
        if (!pybind11::isinstance<Record>(b)) return pybind11::reinterpret_borrow<pybind11::object>(Py_NotImplemented);
        return pybind11::bool_(a == b.cast<const Record&>());
    });
}

}  // namespace morvex
