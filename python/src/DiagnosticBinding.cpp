// Diagnostic records for Python: the data errors of a problem (InputError.errors) and the
// warnings of an analysis (Results.warnings).
#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

#include "Bindings.h"
#include "FloatText.h"
#include "morvex/diagnostic.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

// One line a reader of a traceback understands: the line and item of an input error, the
// point, sublayer and curve of a warning.
std::string diagnosticText(const Diagnostic& diagnostic) {
    if (diagnostic.kind == DiagnosticKind::StressAboveCurve || diagnostic.kind == DiagnosticKind::StressBelowCurve) {
        const bool above = diagnostic.kind == DiagnosticKind::StressAboveCurve;
        return "point " + std::to_string(diagnostic.point) + ", sublayer " + std::to_string(diagnostic.sublayer) +
               ": final stress " + floatText(diagnostic.stress) + (above ? " above the largest" : " below the smallest") +
               " pressure " + floatText(diagnostic.pressure) + " of curve " + std::to_string(diagnostic.curve) +
               "; the table's end strain is used";
    }
    std::string text;
    std::string_view message = diagnostic.message;
    // The readers' messages open with the line or the item themselves; each is said once.
    const auto dropOpening = [&message](const std::string& opening) {
        if (message.starts_with(opening)) message.remove_prefix(opening.size());
    };
    if (diagnostic.line > 0) {
        text = "line " + std::to_string(diagnostic.line);
        dropOpening("LINE " + std::to_string(diagnostic.line) + " OF THE INPUT DATA FILE: ");  // input data file
        dropOpening(text + ": ");                                                             // JSON text
    }
    if (!diagnostic.field.empty()) {
        text += (text.empty() ? "" : ", ") + diagnostic.field;
        dropOpening(diagnostic.field + ": ");  // a JSON pointer
    }
    return text.empty() ? std::string(message) : text + ": " + std::string(message);
}

}  // namespace

void bindDiagnostics(py::module_& module) {
    py::enum_<DiagnosticKind>(module, "DiagnosticKind", "What a Diagnostic reports: two warnings, then the data errors.")
        .value("STRESS_ABOVE_CURVE", DiagnosticKind::StressAboveCurve,
               "warning: a final stress above the largest pressure of a table curve")
        .value("STRESS_BELOW_CURVE", DiagnosticKind::StressBelowCurve,
               "warning: a final stress below the smallest pressure of a table curve")
        .value("CURVE_TOO_LONG", DiagnosticKind::CurveTooLong, "a curve declares more points than the reader holds")
        .value("BAD_SHAPE", DiagnosticKind::BadShape, "a loaded area that is neither a rectangle nor a circle")
        .value("OFF_BOUNDARY", DiagnosticKind::OffBoundary, "a loaded area whose elevation is no layer bottom depth")
        .value("CURVE_PRESSURE", DiagnosticKind::CurvePressure, "a table pressure of 0.0 or less")
        .value("BAD_VALUE", DiagnosticKind::BadValue, "a value of the input data file not valid for its item")
        .value("END_OF_INPUT", DiagnosticKind::EndOfInput, "the input ends before a record the problem needs")
        .value("COUNT_OUT_OF_RANGE", DiagnosticKind::CountOutOfRange,
               "a count below 0 or beyond capacity, or a profile too deep")
        .value("BAD_REFERENCE", DiagnosticKind::BadReference, "a layer's curve or a point's starting layer names nothing")
        .value("STRAIN_TOO_LARGE", DiagnosticKind::StrainTooLarge, "a table strain of 100 percent or more")
        .value("BAD_PILE_TYPE", DiagnosticKind::BadPileType, "pile groups with a pile type other than 1, 2 or 3")
        .value("FILE_UNREADABLE", DiagnosticKind::FileUnreadable, "the problem's file is missing or cannot be read");

    py::class_<Diagnostic>(module, "Diagnostic",
                           "A data error of a problem or a warning of its analysis. Positions count from 1; 0 where "
                           "one does not apply.")
        .def_readonly("kind", &Diagnostic::kind, "DiagnosticKind")
        .def_property_readonly("is_error", &Diagnostic::isError, "True for a data error, False for a warning")
        .def_readonly("line", &Diagnostic::line, "line of the input data file (0: none)")
        .def_readonly("column", &Diagnostic::column, "column of the offending text on that line, from 1 (0: none)")
        .def_readonly("text", &Diagnostic::text, "the offending text as the input data file holds it ('' when none)")
        .def_readonly("item", &Diagnostic::field,
                      "the item concerned (reader errors): the item and record of the input data file, or the JSON "
                      "pointer of a JSON problem; else ''")
        .def_readonly("message", &Diagnostic::message, "data errors: the one-line text of the report")
        .def_readonly("point", &Diagnostic::point, "settlement point (position in the problem)")
        .def_readonly("sublayer", &Diagnostic::sublayer)
        .def_readonly("curve", &Diagnostic::curve, "curve position")
        .def_readonly("area", &Diagnostic::area, "loaded area position")
        .def_readonly("stress", &Diagnostic::stress, "warnings: the final stress, ksf (U.S.) or kPa (S.I.)")
        .def_readonly("pressure", &Diagnostic::pressure, "warnings: the table's largest or smallest pressure")
        .def("__str__", &diagnosticText)
        .def("__repr__", [](const Diagnostic& diagnostic) {
            return "<Diagnostic " + std::string(py::str(py::cast(diagnostic.kind))) + ": " + diagnosticText(diagnostic) + ">";
        });
}

}  // namespace morvex
