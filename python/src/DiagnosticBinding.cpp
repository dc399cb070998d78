// Diagnostic records for Python: the data errors of a problem (InputError.errors), the
// warnings of an analysis (Results.warnings) and those of a problem's lint (lint()).
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "Comparable.h"
#include "DiagnosticState.h"
#include "PickledState.h"
#include "morvex/diagnostic.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

// checkState compares this with the version a pickle carries; both the Diagnostic pickle here and
// its state layout go with it.
constexpr std::int64_t kDiagnosticStateVersion = 1;

}  // namespace

void bindDiagnostics(py::module_& module) {
    py::enum_<DiagnosticKind> kinds(module, "DiagnosticKind",
                                    "What a Diagnostic reports: two warnings, the data errors, then the warnings of "
                                    "the check about the input.");
// Each entry of diagnostic_kinds.def becomes one enum value named by its upper-case NAME. Its
// docstring gets the prefix "warning: " for a Warning, "warning of the check: " for an Advice and
// none for an error, joined by literal concatenation, so `what` must be a string literal.
#define MORVEX_DIAGNOSTIC(Name, NAME, jsonName, severity, what)                                  \
    kinds.value(#NAME, DiagnosticKind::Name,                                                     \
                Severity::severity == Severity::Warning  ? "warning: " what                      \
                : Severity::severity == Severity::Advice ? "warning of the check: " what : what);
#include "morvex/diagnostic_kinds.def"
#undef MORVEX_DIAGNOSTIC

    // place(member) turns a pointer to a DiagnosticPlace member into a getter of that field, so
    // each position property below takes one line.
    const auto place = [](auto member) {
        return [member](const Diagnostic& diagnostic) { return diagnostic.place.*member; };
    };
    py::class_<Diagnostic> type(module, "Diagnostic",
                                      "A data error of a problem, a warning of its analysis, or a warning of its lint "
                                      "(morvex.lint). Positions count from 1; 0 where one does not apply. "
                                      "Diagnostics compare equal field by field and pickle exactly.");
    type.def_readonly("kind", &Diagnostic::kind, "DiagnosticKind")
        .def_property_readonly("is_error", &Diagnostic::isError, "True for a data error, False for a warning")
        .def_property_readonly("line", place(&DiagnosticPlace::line), "line of the file (0: none)")
        .def_property_readonly("column", place(&DiagnosticPlace::column),
                               "column of the offending text on that line, from 1 (0: none)")
        .def_readonly("text", &Diagnostic::text, "the offending text as the input data file holds it ('' when none)")
        .def_property_readonly(
            "item", [](const Diagnostic& diagnostic) { return diagnostic.place.itemText(); },
            "the item concerned: the item and record of the input data file, the JSON pointer of a JSON problem, or "
            "the file that could not be read; else ''")
        .def_property_readonly("pointer", place(&DiagnosticPlace::pointer),
                               "the JSON pointer of the item a JSON problem's error or a lint warning concerns ('' when none)")
        .def_property_readonly(
            "message", [](const Diagnostic& diagnostic) { return describe(diagnostic, DiagnosticStyle::Sentence); },
            "the diagnostic in one line: a data error as the report words it")
        .def_property_readonly("point", place(&DiagnosticPlace::point), "settlement point (position in the problem)")
        .def_property_readonly("sublayer", place(&DiagnosticPlace::sublayer))
        .def_property_readonly("layer", place(&DiagnosticPlace::layer), "soil layer (position in the problem)")
        .def_property_readonly("curve", place(&DiagnosticPlace::curve), "curve position")
        .def_property_readonly("table_point", place(&DiagnosticPlace::tablePoint),
                               "point of the curve's table (position in the table)")
        .def_property_readonly("area", place(&DiagnosticPlace::area), "loaded area position")
        .def_readonly("stress", &Diagnostic::stress, "warnings: the final stress, ksf (U.S.) or kPa (S.I.)")
        .def_readonly("pressure", &Diagnostic::pressure, "warnings: the table's largest or smallest pressure")
        .def("__str__", [](const Diagnostic& diagnostic) { return describe(diagnostic, DiagnosticStyle::Sentence); })
        .def("__repr__", [](const Diagnostic& diagnostic) {
            // The repr joins the kind's Python str to the same sentence __str__ gives.
            return "<Diagnostic " + std::string(py::str(py::cast(diagnostic.kind))) + ": " +
                   describe(diagnostic, DiagnosticStyle::Sentence) + ">";
        })
        .def(py::pickle(
            [](const Diagnostic& diagnostic) {
                // One diagnostic is pickled as the state of a list of one, so it shares
                // diagnosticsState's layout and its checks.
                return py::make_tuple(kDiagnosticStateVersion, diagnosticsState({diagnostic}));
            },
            [](const py::tuple& state) {
                // The tuple is checked before its second item, the diagnostics' state, is read.
                checkState(state, "Diagnostic", kDiagnosticStateVersion, 2);
                std::vector<Diagnostic> diagnostics = diagnosticsFromState(state[1], "Diagnostic");
                // A state holding none or several diagnostics cannot stand for one Diagnostic.
                if (diagnostics.size() != 1) {
                    throw py::value_error("not a pickled Diagnostic: it holds no one diagnostic");
                }
                return std::move(diagnostics.front());
            }));
    // comparable adds __eq__ comparing field by field; any other type gives NotImplemented.
    comparable(type);
}

}  // namespace morvex
