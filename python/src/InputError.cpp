#include "InputError.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <system_error>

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

void raiseUnreadable(const std::filesystem::path& path, const FileRead& file) {
    const py::object osError = py::module_::import("builtins").attr("OSError");
    // OSError(errno, text, name) makes the subclass of the errno: FileNotFoundError,
    // PermissionError, IsADirectoryError...
    const py::object instance =
        file.special ? osError("cannot read '" + path.string() + "': not a regular file (a device, FIFO or socket)")
                     : osError(file.error, std::generic_category().message(file.error), path);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(instance.ptr())), instance.ptr());
    throw py::error_already_set();
}

}  // namespace morvex
