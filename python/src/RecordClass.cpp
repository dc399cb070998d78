#include "RecordClass.h"

namespace py = pybind11;

namespace morvex {

void warnDeprecatedName(const std::string& type, const std::string& old, const std::string& name) {
    const std::string message = type + "." + old + " is deprecated: it is now " + type + "." + name +
                                ", as the JSON problem format names it";
    // Level 1: the warning names the script's line that used the old name.
    if (PyErr_WarnEx(PyExc_DeprecationWarning, message.c_str(), 1) != 0) throw py::error_already_set();
}

}  // namespace morvex
