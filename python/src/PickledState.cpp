/*
 * Validates the state handed to unpickling. checkState requires a tuple led by an int version
 * equal to the expected one, with the expected item count. stateProduct multiplies two sizes taken
 * from such a state, refusing any product that would overflow size_t. Each failure raises
 * ValueError naming the type; checkState belongs before any other item is read.
 */
#include "PickledState.h"

#include <limits>
#include <string>

namespace py = pybind11;

namespace morvex {

void checkState(const py::handle& state, const char* type, std::int64_t version, std::size_t size) {
    if (!py::isinstance<py::tuple>(state) || py::len(state) == 0 ||
        !py::isinstance<py::int_>(state[py::int_(0)])) {
        throw py::value_error(std::string("not a pickled ") + type +
                              ": its state should be a tuple led by its version");
    }
    const auto given = state[py::int_(0)].cast<std::int64_t>();
    if (given != version) {
        throw py::value_error(std::string("cannot unpickle a ") + type + " of state version " +
                              std::to_string(given) + ": this morvex reads version " + std::to_string(version) +
                              " (pickled by another morvex?)");
    }
    // The version is compared first, so a state from another version reports that mismatch rather
    // than a wrong item count.
    if (py::len(state) != size) {
        throw py::value_error(std::string("not a pickled ") + type + ": its state of version " +
                              std::to_string(version) + " has " + std::to_string(size) + " items, not " +
                              std::to_string(py::len(state)));
    }
}

std::size_t stateProduct(std::size_t count, std::size_t width, const char* type) {
    // Dividing instead of multiplying detects overflow without causing it: with 64-bit size_t,
    // count 2^62 and width 8 exceed max/8 and throw. Width 0 skips the test, since any count times
    // 0 is 0.
    if (width != 0 && count > std::numeric_limits<std::size_t>::max() / width) {
        throw py::value_error(std::string("not a pickled ") + type + ": its sizes are beyond any memory");
    }
    return count * width;
}

}  // namespace morvex
