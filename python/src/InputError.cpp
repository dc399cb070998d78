#include "InputError.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>

namespace py = pybind11;

namespace morvex {

void raiseInputError(const std::vector<Diagnostic>& errors) {
    // The exception class is pure Python (morvex/_records.py), imported only when needed,
    // once the package has been imported whole.
    const py::object inputError = py::module_::import("morvex._records").attr("InputError");
    const py::object instance = inputError(py::cast(errors));
    PyErr_SetObject(inputError.ptr(), instance.ptr());
    throw py::error_already_set();
}

void raiseReadErrors(const std::filesystem::path& path, const std::vector<Diagnostic>& errors) {
    const bool unreadable = std::any_of(errors.begin(), errors.end(), [](const Diagnostic& error) {
        return error.kind == DiagnosticKind::FileUnreadable;
    });
    if (unreadable) {
        // Python's own open() names the reason (FileNotFoundError, IsADirectoryError,
        // PermissionError) with its errno; a file that opens after all gets a plain OSError.
        py::module_::import("builtins").attr("open")(path, "rb").attr("close")();
        PyErr_SetObject(PyExc_OSError, py::str(errors.front().message).ptr());
        throw py::error_already_set();
    }
    raiseInputError(errors);
}

}  // namespace morvex
