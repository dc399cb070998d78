// Diagnostics as a pickled state: a field of every diagnostic per numpy array (None where the
// field is 0 in them all), and the texts, quotes and error category of the few that have any,
// so that the million warnings of a large grid pickle in a moment, exactly.
#pragma once

#include <pybind11/pybind11.h>

#include <vector>

#include "morvex/diagnostic.hpp"

namespace morvex {

pybind11::tuple diagnosticsState(const std::vector<Diagnostic>& diagnostics);
// Raises ValueError naming `type` (the class pickled) for a state that is not diagnostics'.
std::vector<Diagnostic> diagnosticsFromState(const pybind11::handle& state, const char* type);

}  // namespace morvex
