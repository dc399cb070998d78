// lint() for Python: the warnings of a problem's lint (morvex/lint.hpp), as Diagnostics.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <vector>

#include "Bindings.h"
#include "morvex/lint.hpp"

namespace py = pybind11;

namespace morvex {

// Registers lint on the extension module as a thin wrapper over lintProblem. The returned vector
// of Diagnostic reaches Python as a list through pybind11/stl.h, which works only because
// Module.cpp binds the Diagnostic type before calling bindLint. The single py::arg lets Python
// pass the problem by position or as problem=.
void bindLint(py::module_& module) {
    // The docstring is the user-facing catalogue of warning kinds and their thresholds (sublayer
    // grid, unit-weight ranges, slope ranges, label limits). Keep it in step with lintProblem
    // whenever a kind is added or a threshold changes, since nothing here checks the two against
    // each other.
    module.def(
        "lint", [](const Problem& problem) { return lintProblem(problem); }, py::arg("problem"),
        "The warnings about likely slips in `problem`: values that are valid, and analysed as given, but are "
        "probably not what was meant. Returns a list of Diagnostic (is_error False), in the order of the problem's "
        "layers, curves, points and areas; each names its item by `pointer` (its JSON pointer, "
        "'/layers/1/bottomDepth') and by position (layer, curve, point, area), and `message` says what was found, "
        "what it probably means and how to fix it. The kinds:\n\n"
        "OFF_SUBLAYER_GRID: a layer whose thickness is no whole number of 0.5-unit sublayers; it loses the rest, "
        "and the layers below start higher (the message gives the depth its sublayers end at).\n"
        "PRESSURE_ORDER: a table pressure not above the one before it (one warning per table).\n"
        "IMPLAUSIBLE_UNIT_WEIGHT: a unit weight outside 30 to 175 lb/ft3 (U.S.) or 2.5 to 28 kN/m3 (S.I.), naming "
        "the unit it likely came from (kg/m3, t/m3, lb/ft3 for kN/m3, kN/m3 for lb/ft3, kips per cubic foot).\n"
        "SMALL_STRAINS: a table whose strains (fractions) all lie below 0.01, 1 percent.\n"
        "ROTATION_SLOPE: a rectangle's slope, the tangent of its angle, beyond -3 to 3 (an angle in degrees?).\n"
        "SLOPE_SIGN: a slope curve whose size suits the other kind of curve: a negative slope (F-P, strain per "
        "unit pressure) beyond 0.00005 to 0.01 per kPa (0.0025 to 0.5 per ksf) but within 0.002 to 0.6 per log "
        "cycle, or a positive one (F-log P) the other way round.\n"
        "POINT_LABEL_OVERFLOW: point numbers beyond -9 to 99, or more than 99 points, which the legacy tables and "
        "plot file print as ** (one warning per problem).\n"
        "DUPLICATE_POINT: a point with the x, y and starting layer of an earlier one.\n\n"
        "The lint changes nothing an analysis accepts or computes.");
}

}  // namespace morvex
