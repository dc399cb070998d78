// The fuzz targets of the newer surfaces: the JSON problem reader, `morvex check`'s lint and
// the C interface's read-and-analyse path. Each check returns an empty string when every
// promise held, else a one-line description of the broken one (see FuzzHarness.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzHarness.h"
#include "check/CheckListing.h"
#include "check/InputCheck.h"
#include "morvex/morvex.hpp"
#include "morvex/morvex_api.h"

namespace morvex::fuzz {

// ---------------------------------------------------------------------------------------
// The JSON problem reader: never throws; every error has a message; a problem it accepts
// is written back and read again to the same document (every float the same bits).

inline std::string checkProblemJson(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const ProblemRead read = readProblemJson(text);
        for (const Diagnostic& error : read.errors) {
            if (describe(error, DiagnosticStyle::Report).empty()) return "json: an error without a message";
        }
        if (!read.ok()) return {};
        const std::string written = writeProblemJson(read.problem);
        const ProblemRead again = readProblemJson(written);
        if (!again.ok()) return "json: an accepted problem, written back, is refused: " + describe(again.errors.front(), DiagnosticStyle::Report);
        if (writeProblemJson(again.problem) != written) return "json: a problem read back is not the problem written";
    } catch (const std::exception& e) {
        return std::string("json: the reader threw: ") + e.what();
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// The check of an input data file: its first data error is the one the legacy run stops on,
// with the run's status, and none when the run completes; its listing holds no control byte
// but the line ends and tabs, whatever bytes the file holds.

inline std::string checkLint(const Scratch& scratch, const std::string& input) {
    if (levelEvaluations(input) > kMaxLevelEvaluations) return {};
    const InputCheck check = morvex::checkInputFile(input);
    LegacyState fresh;
    const RunOutputs run = runInScratch(scratch, input, fresh);
    const RunStatus status = run.result.status;
    if (status == RunStatus::Done && !check.errors.empty()) {
        return "check: a data error in a file the run completes: " + describe(check.errors.front(), DiagnosticStyle::Report);
    }
    if (status != RunStatus::Done) {
        if (check.errors.empty()) return "check: no data error in a file the run stops with " + std::to_string(toInt(status));
        const RunStatus checked = runStatusOf(check.errors.front().kind);
        if (checked != status) {
            return "check: the first data error gives status " + std::to_string(toInt(checked)) + ", the run " +
                   std::to_string(toInt(status));
        }
    }
    for (const char c : formatCheck("in.dat", input, check)) {
        const auto byte = static_cast<unsigned char>(c);
        // Tabs stay in a quoted line, so that the caret line below keeps its column.
        if ((byte < 0x20u && c != '\n' && c != '\t') || byte == 0x7Fu) return "check: a control byte reaches the listing";
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// The C interface: reading the bytes as an input data file and as JSON gives a handle with
// OK or DATA_ERROR (errors listed, each with a message); a problem read without errors is
// analysed on one thread to OK or DATA_ERROR, with a total for each of its points.

// The level evaluations of a JSON problem's analysis, as levelEvaluations counts them for an
// input data file (0 when the JSON is refused; beyond the bound when the profile is huge).
inline long long jsonLevelEvaluations(std::string_view json) {
    const ProblemRead probe = readProblemJson(json);
    if (!probe.ok()) return 0;
    const long long sublayers = countSublayers(probe.problem, kMaxSublayers);
    if (sublayers > kMaxSublayers) return kMaxLevelEvaluations + 1;
    const auto loads = static_cast<long long>(probe.problem.areas.size() + probe.problem.pileGroups.size());
    return loads * static_cast<long long>(probe.problem.points.size()) * (2 * sublayers + 1);
}

inline std::string checkCApiProblem(morvex_status read, morvex_problem* problem, bool mayAnalyse) {
    if (problem == nullptr) return "c api: no handle after a read";
    std::size_t errors = 0;
    if (morvex_problem_error_count(problem, &errors) != MORVEX_STATUS_OK) return "c api: no error count";
    if (read != MORVEX_STATUS_OK && read != MORVEX_STATUS_DATA_ERROR) return "c api: read status " + std::to_string(read);
    if ((read == MORVEX_STATUS_OK) != (errors == 0)) return "c api: the read status disagrees with the error count";
    for (std::size_t i = 0; i < errors; ++i) {
        char text[4096] = {};
        std::size_t needed = 0;
        const morvex_status got = morvex_problem_error_message(problem, i, text, sizeof text, &needed);
        if (got != MORVEX_STATUS_OK && got != MORVEX_STATUS_BUFFER_TOO_SMALL) return "c api: an error's message fails";
        if (got == MORVEX_STATUS_OK && text[0] == '\0') return "c api: an error without a message";
    }
    if (errors > 0 || !mayAnalyse) return {};
    morvex_results* results = nullptr;
    const morvex_status analysed = morvex_analyse(problem, 1, nullptr, nullptr, &results);
    std::string failure;
    if (analysed != MORVEX_STATUS_OK && analysed != MORVEX_STATUS_DATA_ERROR) {
        failure = "c api: analysis status " + std::to_string(analysed);
    } else if (results == nullptr) {
        failure = "c api: no results handle";
    } else if (analysed == MORVEX_STATUS_OK) {
        std::size_t points = 0;
        std::size_t layers = 0, curves = 0, areas = 0, groups = 0, problemPoints = 0;
        morvex_results_point_count(results, &points);
        morvex_problem_counts(problem, &layers, &curves, &problemPoints, &areas, &groups);
        std::vector<float> totals(points + 1);
        std::size_t count = 0;
        if (points != problemPoints) {
            failure = "c api: the results lost points";
        } else if (morvex_results_totals(results, totals.data(), totals.size(), &count) != MORVEX_STATUS_OK ||
                   count != points) {
            failure = "c api: the totals cannot be read";
        }
    }
    morvex_results_free(results);
    return failure;
}

inline std::string checkCApi(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const bool small = levelEvaluations(input) <= kMaxLevelEvaluations;
    morvex_problem* legacy = nullptr;
    const morvex_status legacyRead = morvex_problem_read_text(input.data(), input.size(), &legacy);
    std::string failure = checkCApiProblem(legacyRead, legacy, small);
    morvex_problem_free(legacy);
    if (!failure.empty()) return failure;
    // The JSON read has no capacities: analysed only when small enough to stay quick.
    morvex_problem* json = nullptr;
    const morvex_status jsonRead = morvex_problem_read_json_text(input.data(), input.size(), &json);
    failure = checkCApiProblem(jsonRead, json, jsonLevelEvaluations(input) <= kMaxLevelEvaluations);
    morvex_problem_free(json);
    return failure;
}

}  // namespace morvex::fuzz
