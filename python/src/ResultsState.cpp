/*
 * Turns a Results into a tuple for pickling and back again. resultsState writes 11 items in a
 * fixed order: version, unit system, outcome as int32, point columns, soil profile, the three row
 * sizes, five row arrays, output times, time rows or None, errors and warnings. Every row kind is
 * flattened point after point. resultsFromState checks the version and item count, validates the
 * outcome and sizes, then builds a Results sized from the stored counts and fills it in the same
 * order. Time storage is allocated only once the output times have been read. Both functions must
 * follow the same layout, and checkState compares kResultsStateVersion.
 */
#include "ResultsState.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DiagnosticState.h"
#include "PickledState.h"

namespace py = pybind11;

namespace morvex {
namespace {

// Version 1: version, unit system, outcome, points, soil profile, row sizes, rows, output
// times, time rows (None without times), errors, warnings.
constexpr std::int64_t kResultsStateVersion = 1;
// Matches the 11 items resultsState packs; it is passed to checkState together with the version.
constexpr std::size_t kResultsStateSize = 11;
constexpr const char* kType = "Results";

using ConstRow = std::span<const float> (Results::*)(std::size_t) const;
using MutableRow = std::span<float> (Results::*)(std::size_t);
using ConstValue = float (Results::*)(std::size_t) const;
using MutableValue = float& (Results::*)(std::size_t);

// Rows `width` wide, point after point, as one flat array.
py::array_t<float> rowsOf(const Results& results, ConstRow rowOf, std::size_t width) {
    // Sized points x width up front. std::copy_n returns the end of what it wrote, so `out` moves
    // on one row per point: 3 points of width 4 give 12 floats, with point 2's row at 8.
    py::array_t<float> array(static_cast<py::ssize_t>(results.pointCount() * width));
    float* out = array.mutable_data();
    for (std::size_t p = 0; p < results.pointCount(); ++p) out = std::copy_n((results.*rowOf)(p).data(), width, out);
    return array;
}

// Reverses rowsOf into an already sized Results. stateArray is given the expected count, points x
// width from stateProduct, and each width-float slice is copied over row p. The Results' rows must
// therefore already hold `width` floats.
void setRows(Results& results, MutableRow rowOf, std::size_t width, const py::handle& item, const char* what) {
    const std::size_t points = results.pointCount();
    const StateArray<float> rows = stateArray<float>(item, stateProduct(points, width, kType), kType, what);
    const float* in = rows.data();
    for (std::size_t p = 0; p < points; ++p, in += width) std::copy_n(in, width, (results.*rowOf)(p).data());
}

// One float per point through a const accessor, such as time50 or time90.
py::array_t<float> valuesOf(const Results& results, ConstValue valueOf) {
    py::array_t<float> array(static_cast<py::ssize_t>(results.pointCount()));
    float* out = array.mutable_data();
    for (std::size_t p = 0; p < results.pointCount(); ++p) out[p] = (results.*valueOf)(p);
    return array;
}

// Writes through the float& accessor; stateArray is given one float per point as the expected
// count.
void setValues(Results& results, MutableValue valueOf, const py::handle& item, const char* what) {
    const StateArray<float> values = stateArray<float>(item, results.pointCount(), kType, what);
    for (std::size_t p = 0; p < results.pointCount(); ++p) (results.*valueOf)(p) = values.data()[p];
}

// Points x times x sublayers, as Results::porePressure numbers them.
py::array_t<float> porePressuresOf(const Results& results) {
    const std::size_t times = results.times.size();
    const std::size_t width = results.sublayerCount();
    py::array_t<float> array(static_cast<py::ssize_t>(results.pointCount() * times * width));
    float* out = array.mutable_data();
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        for (std::size_t i = 0; i < times; ++i) out = std::copy_n(results.porePressure(p, i).data(), width, out);
    }
    return array;
}

// Needs allocateTimes to have been asked to keep pore pressures. The count is built from two
// stateProduct calls: points x times, then x sublayers.
void setPorePressures(Results& results, const py::handle& item) {
    const std::size_t times = results.times.size();
    const std::size_t width = results.sublayerCount();
    const std::size_t count = stateProduct(stateProduct(results.pointCount(), times, kType), width, kType);
    const StateArray<float> values = stateArray<float>(item, count, kType, "pore pressures");
    const float* in = values.data();
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        for (std::size_t i = 0; i < times; ++i, in += width) std::copy_n(in, width, results.porePressure(p, i).data());
    }
}

// Nine items: seven sublayer columns, then the level depths and the first-sublayer indices.
// profileFromState reads them back by the same positions.
py::tuple profileState(const SoilProfile& profile) {
    const std::vector<Sublayer>& sublayers = profile.sublayers;
    return py::make_tuple(columnOf(sublayers, &Sublayer::bottomDepth), columnOf(sublayers, &Sublayer::thickness),
                          columnOf(sublayers, &Sublayer::unitWeight), columnOf(sublayers, &Sublayer::curveNumber),
                          columnOf(sublayers, &Sublayer::thicknessFactor), columnOf(sublayers, &Sublayer::overburden),
                          columnOf(sublayers, &Sublayer::initialStrain),
                          arrayOf(std::span<const float>(profile.levelDepth)),
                          arrayOf(std::span<const std::int32_t>(profile.firstSublayer)));
}

SoilProfile profileFromState(const py::handle& item) {
    const auto state = item.cast<py::tuple>();
    if (state.size() != 9) throw py::value_error("not a pickled Results: its soil profile should have 9 items");
    SoilProfile profile;
    std::vector<Sublayer>& sublayers = profile.sublayers;
    // The sublayer count comes from the length of the bottom-depth column; the other six columns
    // are set into this same vector.
    sublayers.resize(static_cast<std::size_t>(py::len(state[0])));
    setColumn(sublayers, &Sublayer::bottomDepth, state[0], kType, "sublayer bottom depths");
    setColumn(sublayers, &Sublayer::thickness, state[1], kType, "sublayer thicknesses");
    setColumn(sublayers, &Sublayer::unitWeight, state[2], kType, "sublayer unit weights");
    setColumn(sublayers, &Sublayer::curveNumber, state[3], kType, "sublayer curve numbers");
    setColumn(sublayers, &Sublayer::thicknessFactor, state[4], kType, "sublayer thickness factors");
    setColumn(sublayers, &Sublayer::overburden, state[5], kType, "sublayer overburdens");
    setColumn(sublayers, &Sublayer::initialStrain, state[6], kType, "sublayer initial strains");
    // Level depths and first sublayers take their length from the item itself, so their count is
    // not tied to the sublayer count here.
    const auto levels = stateArray<float>(state[7], static_cast<std::size_t>(py::len(state[7])), kType, "level depths");
    profile.levelDepth.assign(levels.data(), levels.data() + levels.size());
    const auto first =
        stateArray<std::int32_t>(state[8], static_cast<std::size_t>(py::len(state[8])), kType, "first sublayers");
    profile.firstSublayer.assign(first.data(), first.data() + first.size());
    return profile;
}

}  // namespace

// The counts are read once, and the same values size both the rows and the sizes tuple, so
// resultsFromState can check each array against them.
py::tuple resultsState(const Results& results) {
    const std::vector<SettlementPoint>& points = results.points;
    const std::size_t levels = results.levelCount();
    const std::size_t sublayers = results.sublayerCount();
    const std::size_t times = results.times.size();
    // None without a time analysis; resultsFromState reads this item only when the stored times
    // are not empty.
    py::object timeRows = py::none();
    if (results.hasTimes()) {
        // None when pore pressures were not kept. On loading, this None decides the flag passed to
        // allocateTimes.
        py::object porePressures = results.hasPorePressures() ? py::object(porePressuresOf(results)) : py::none();
        timeRows = py::make_tuple(rowsOf(results, &Results::settlementAt, times),
                                  rowsOf(results, &Results::degreeAt, times), valuesOf(results, &Results::time50),
                                  valuesOf(results, &Results::time90), porePressures);
    }
    return py::make_tuple(
        kResultsStateVersion, results.unitSystem, static_cast<std::int32_t>(results.outcome),
        py::make_tuple(columnOf(points, &SettlementPoint::number), columnOf(points, &SettlementPoint::x),
                       columnOf(points, &SettlementPoint::y), columnOf(points, &SettlementPoint::startLayer)),
        profileState(results.profile), py::make_tuple(results.pointCount(), sublayers, levels),
        py::make_tuple(rowsOf(results, &Results::stressIncrease, levels),
                       rowsOf(results, &Results::averageIncrease, sublayers),
                       rowsOf(results, &Results::finalStrain, sublayers),
                       rowsOf(results, &Results::sublayerSettlement, sublayers), arrayOf(results.totalSettlements())),
        arrayOf(std::span<const float>(results.times)), timeRows, diagnosticsState(results.errors),
        diagnosticsState(results.warnings));
}

Results resultsFromState(const py::tuple& state) {
    checkState(state, kType, kResultsStateVersion, kResultsStateSize);
    const auto outcome = state[2].cast<std::int32_t>();
    // Only values from 0 to Outcome::DataErrors are accepted before the int is cast to the enum.
    if (outcome < 0 || outcome > static_cast<std::int32_t>(Outcome::DataErrors)) {
        throw py::value_error("not a pickled Results: its outcome " + std::to_string(outcome) +
                              " is none of this morvex");
    }
    const auto sizes = state[5].cast<py::tuple>();
    if (sizes.size() != 3) throw py::value_error("not a pickled Results: its row sizes should be 3 numbers");
    const auto pointCount = sizes[0].cast<std::size_t>();
    const auto sublayers = sizes[1].cast<std::size_t>();
    const auto levels = sizes[2].cast<std::size_t>();
    // Every row is checked against its array before any memory is taken for it.
    const auto rows = state[6].cast<py::tuple>();
    if (rows.size() != 5) throw py::value_error("not a pickled Results: its rows should be 5 arrays");
    // Only the stress-increase, average-increase and total arrays are checked here. The strain and
    // settlement rows share the average increases' size and are checked in setRows once the
    // Results exists.
    stateArray<float>(rows[0], stateProduct(pointCount, levels, kType), kType, "stress increases");
    stateArray<float>(rows[1], stateProduct(pointCount, sublayers, kType), kType, "average increases");
    stateArray<float>(rows[4], pointCount, kType, "total settlements");

    // Allocates every row from the stored sizes; each setRows below relies on this sizing.
    Results results(pointCount, sublayers, levels);
    results.unitSystem = state[1].cast<std::int32_t>();
    results.outcome = static_cast<Outcome>(outcome);
    const auto points = state[3].cast<py::tuple>();
    if (points.size() != 4) throw py::value_error("not a pickled Results: its points should be 4 arrays");
    results.points.resize(static_cast<std::size_t>(py::len(points[0])));
    setColumn(results.points, &SettlementPoint::number, points[0], kType, "point numbers");
    setColumn(results.points, &SettlementPoint::x, points[1], kType, "point x");
    setColumn(results.points, &SettlementPoint::y, points[2], kType, "point y");
    setColumn(results.points, &SettlementPoint::startLayer, points[3], kType, "starting layers");
    results.profile = profileFromState(state[4]);
    setRows(results, &Results::stressIncrease, levels, rows[0], "stress increases");
    setRows(results, &Results::averageIncrease, sublayers, rows[1], "average increases");
    setRows(results, &Results::finalStrain, sublayers, rows[2], "final strains");
    setRows(results, &Results::sublayerSettlement, sublayers, rows[3], "sublayer settlements");
    setValues(results, &Results::totalSettlement, rows[4], "total settlements");

    // The output times set their own count. An empty array means there was no time analysis, and
    // item 8 is then never read.
    const auto times = stateArray<float>(state[7], static_cast<std::size_t>(py::len(state[7])), kType, "times");
    if (times.size() > 0) {
        if (state[8].is_none()) throw py::value_error("not a pickled Results: its times have no rows");
        const auto timeRows = state[8].cast<py::tuple>();
        if (timeRows.size() != 5) throw py::value_error("not a pickled Results: its time rows should be 5 items");
        const std::size_t count = static_cast<std::size_t>(times.size());
        // Checked before allocateTimes, so a wrong-sized array fails before the time storage is
        // taken.
        stateArray<float>(timeRows[0], stateProduct(pointCount, count, kType), kType, "settlements at the times");
        // Pore pressure storage is asked for exactly when item 4 of the time rows is not None,
        // which makes hasPorePressures the test below.
        results.allocateTimes(std::vector<float>(times.data(), times.data() + count), !timeRows[4].is_none());
        setRows(results, &Results::settlementAt, count, timeRows[0], "settlements at the times");
        setRows(results, &Results::degreeAt, count, timeRows[1], "degrees of consolidation");
        setValues(results, &Results::time50, timeRows[2], "times to 50 %");
        setValues(results, &Results::time90, timeRows[3], "times to 90 %");
        if (results.hasPorePressures()) setPorePressures(results, timeRows[4]);
    }
    // Errors and warnings come last, each rebuilt by diagnosticsFromState with kType, as in the
    // other checks.
    results.errors = diagnosticsFromState(state[9], kType);
    results.warnings = diagnosticsFromState(state[10], kType);
    return results;
}

}  // namespace morvex
