#include "ProblemState.h"

#include <pybind11/numpy.h>

#include <cstdint>
#include <string>
#include <utility>

#include "PickledState.h"
#include "morvex/morvex.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

constexpr std::int64_t kProblemStateVersion = 1;
// Version, JSON document, point numbers, x, y, starting layers.
constexpr std::size_t kProblemStateSize = 6;

}  // namespace

py::tuple problemState(const Problem& problem) {
    Problem rest = problem;
    rest.points.clear();
    const std::string json = writeProblemJson(rest);
    // Read back here rather than fail where it is unpickled (another process, another machine).
    const ProblemRead read = readProblemJson(json);
    if (!(read.problem == rest)) {
        // A read the format refused leaves an empty problem and names the item.
        const bool refused = !read.ok() && read.problem == Problem{};
        throw py::value_error("the problem cannot be pickled: its JSON document does not read back the same (" +
                              (refused ? describe(read.errors.front(), DiagnosticStyle::Sentence)
                                       : std::string("a text that is not UTF-8?")) +
                              ")");
    }
    const std::vector<SettlementPoint>& points = problem.points;
    return py::make_tuple(kProblemStateVersion, py::bytes(json), columnOf(points, &SettlementPoint::number),
                          columnOf(points, &SettlementPoint::x), columnOf(points, &SettlementPoint::y),
                          columnOf(points, &SettlementPoint::startLayer));
}

Problem problemFromState(const py::tuple& state) {
    checkState(state, "Problem", kProblemStateVersion, kProblemStateSize);
    if (!py::isinstance<py::bytes>(state[1])) throw py::value_error("not a pickled Problem: its JSON should be bytes");
    const std::string json = state[1].cast<std::string>();
    ProblemRead read = readProblemJson(json);
    // A problem that breaks a rule of problems (a layer naming no curve, say) reads whole, with
    // its errors, and writes back the same document; it is analysed, and refused, where it is used.
    if (!read.ok() && writeProblemJson(read.problem) != json) {
        throw py::value_error("not a pickled Problem: " + describe(read.errors.front(), DiagnosticStyle::Sentence));
    }
    const std::size_t count = static_cast<std::size_t>(py::len(state[2]));
    std::vector<SettlementPoint>& points = read.problem.points;
    points.resize(count);
    setColumn(points, &SettlementPoint::number, state[2], "Problem", "point numbers");
    setColumn(points, &SettlementPoint::x, state[3], "Problem", "point x");
    setColumn(points, &SettlementPoint::y, state[4], "Problem", "point y");
    setColumn(points, &SettlementPoint::startLayer, state[5], "Problem", "starting layers");
    return std::move(read.problem);
}

}  // namespace morvex
