// The extension module of the Python package: the problem, its readers and writer, the
// analysis and its results. The package's __init__ re-exports it with the pure-Python parts.
#include <pybind11/pybind11.h>

#include "Bindings.h"
#include "morvex/morvex.hpp"

PYBIND11_MODULE(_morvex, module) {
    module.doc() = "morvex settlement engine: problems, their analysis and its results (see the package morvex)";
    module.attr("__version__") = std::string(morvex::version());
    // Diagnostics first: the problem's readers and the results name their type in signatures.
    morvex::bindDiagnostics(module);
    // The time analysis's records before the Problem, whose signatures name them.
    morvex::bindConsolidation(module);
    morvex::bindProblem(module);
    morvex::bindResults(module);
    morvex::bindAnalysis(module);
    morvex::bindLint(module);
    morvex::bindPlan(module);
    morvex::bindDifferential(module);
    morvex::bindOutputs(module);
}
