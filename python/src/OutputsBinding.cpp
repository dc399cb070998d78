// The outputs of a problem and its results, made in memory for morvex.write: the legacy
// report, plot file and run log (as the command line renders a JSON problem), the CSV files,
// the results JSON and the SVG views. The files themselves are written by the package, each
// whole or not at all.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Bindings.h"
#include "export/PlanSvg.h"
#include "export/ResultsCsv.h"
#include "export/ResultsJson.h"
#include "export/TimeCurveSvg.h"
#include "legacy/ProblemReport.h"
#include "morvex/morvex.hpp"
#include "platform/LocalClock.h"
#include "textio/RecordSink.h"

namespace py = pybind11;

namespace morvex {
namespace {

constexpr std::string_view kFormats[] = {"report", "csv", "json", "svg", "problem"};

// The outputs `formats` asks for, as (suffix, bytes) in the order the command line writes them.
std::vector<std::pair<std::string, py::bytes>> outputsOf(const Problem& problem,
                                                         const std::shared_ptr<Results>& results,
                                                         const std::set<std::string>& formats,
                                                         const std::string& inputPath, const std::string& reportPath,
                                                         const std::string& plotPath) {
    for (const std::string& format : formats) {
        if (std::find(std::begin(kFormats), std::end(kFormats), format) == std::end(kFormats)) {
            throw py::value_error("unknown output format '" + format +
                                  "' (report, csv, json, svg or problem)");
        }
    }
    if (!results || !results->completed()) throw py::value_error("the results are of an analysis that did not end");
    if (results->pointCount() != problem.points.size() || results->unitSystem != problem.unitSystem) {
        throw py::value_error("the results are not this problem's: they hold " +
                              std::to_string(results->pointCount()) + " points, the problem " +
                              std::to_string(problem.points.size()));
    }
    const Problem copy = problem;
    std::vector<std::pair<std::string, std::string>> made;
    {
        const py::gil_scoped_release released;
        const Results& r = *results;
        if (formats.contains("problem")) made.emplace_back(".json", writeProblemJson(copy));
        if (formats.contains("report")) {
            StringSink report, plot, log;
            std::string version(morvex::version());
            version.resize(12, ' ');  // the banner's A12, as the run manifest pads it
            writeProblemReport(report, plot, log, copy, r,
                               {.versionLabel = version, .inputPath = inputPath, .outputPath = reportPath,
                                .plotPath = plotPath},
                               localDateTime());
            made.emplace_back(".out", report.bytes());
            made.emplace_back(".plt", plot.bytes());
            made.emplace_back(".log", log.bytes());
        }
        if (formats.contains("csv")) {
            made.emplace_back(".points.csv", pointsCsv(copy, r));
            made.emplace_back(".sublayers.csv", sublayersCsv(copy, r));
            if (r.hasTimes()) made.emplace_back(".time.csv", timeCsv(copy, r));
        }
        if (formats.contains("json")) made.emplace_back(".results.json", resultsJson(copy, r));
        if (formats.contains("svg")) {
            made.emplace_back(".svg", planSvg(copy, &r));
            if (r.hasTimes()) made.emplace_back(".time.svg", timeCurveSvg(copy, r));
        }
    }
    std::vector<std::pair<std::string, py::bytes>> outputs;
    for (auto& [suffix, bytes] : made) outputs.emplace_back(suffix, py::bytes(bytes));
    return outputs;
}

}  // namespace

void bindOutputs(py::module_& module) {
    module.def("_outputs", &outputsOf, py::arg("problem"), py::arg("results"), py::arg("formats"),
               py::arg("input_path"), py::arg("report_path"), py::arg("plot_path"),
               "The outputs of morvex.write in memory: a list of (file name suffix, bytes).");
}

}  // namespace morvex
