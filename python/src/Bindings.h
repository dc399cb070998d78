// The parts of the extension module `morvex._morvex`, each adding its classes and functions
// to the module in the order the module's initialisation calls them.
#pragma once

#include <pybind11/pybind11.h>

namespace morvex {

void bindDiagnostics(pybind11::module_& module);    // DiagnosticKind, Diagnostic
void bindConsolidation(pybind11::module_& module);  // Drainage, DrainPattern, Consolidation and its records
void bindProblem(pybind11::module_& module);        // the records, Problem, the readers
void bindResults(pybind11::module_& module);        // Results
void bindAnalysis(pybind11::module_& module);       // analyse
void bindLint(pybind11::module_& module);           // lint
void bindPlan(pybind11::module_& module);           // plan_svg
void bindDifferential(pybind11::module_& module);   // _differential, behind morvex.differential
void bindOutputs(pybind11::module_& module);        // the outputs morvex.write writes

}  // namespace morvex
