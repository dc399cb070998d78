// A Problem's pickled state: its layout's version, the problem without its points as its JSON
// document (which reads back to the same problem bit for bit), and the points as four arrays,
// so that a grid of a million points pickles in a moment.
#pragma once

#include <pybind11/pybind11.h>

#include "morvex/problem.hpp"

namespace morvex {

// Raises ValueError for a problem its JSON document cannot hold (a number that is not finite,
// a text longer than the format allows or not UTF-8): it would not unpickle as it was.
pybind11::tuple problemState(const Problem& problem);
// Raises ValueError for a state that is not a problem's (or of another version).
Problem problemFromState(const pybind11::tuple& state);

}  // namespace morvex
