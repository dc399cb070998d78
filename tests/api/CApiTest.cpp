// The C interface is a bridge over the C++ interface; these tests hold what crosses it:
// every value, array and diagnostic against what the C++ interface returns for the same
// problem, bit for bit, and what is the bridge's own: statuses and messages, the caller's
// buffers and their sizes, NULL and out-of-range arguments, handle lifetimes, the progress
// callback's stop, and exceptions turned into statuses. What the analysis computes is
// CxxApiTest's and the analysis tests' concern.
#include "morvex/morvex_api.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "morvex/morvex.hpp"
#include "support/FileBytes.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

// Deleter that lets unique_ptr free a problem handle on every exit from a test, including an
// ASSERT's early return.
struct ProblemFree {
    void operator()(morvex_problem* problem) const { morvex_problem_free(problem); }
};
// The same for results handles, which are freed separately from the problem they came from.
struct ResultsFree {
    void operator()(morvex_results* results) const { morvex_results_free(results); }
};
using ProblemHandle = std::unique_ptr<morvex_problem, ProblemFree>;
using ResultsHandle = std::unique_ptr<morvex_results, ResultsFree>;

const std::string& warehousePath() {
    // Built once; MORVEX_SOURCE_DIR comes from the build and points at the source tree.
    static const std::string path = (fs::path(MORVEX_SOURCE_DIR) / "examples/warehouse-us/warehouse.dat").string();
    return path;
}

const ProblemRead& warehouseRead() {
    // Read once and shared by every test. Tests that change the problem copy it first, as
    // withPoints() does by taking it by value.
    static const ProblemRead read = readLegacyProblem(warehousePath());
    return read;
}

// The embankment example (staged fill, wick drains, secondary compression) with its pore
// pressures kept, as the C++ interface holds it and as JSON text for the C interface.
const Problem& embankment() {
    // The lambda runs once. A failed read is reported through EXPECT, and its problem is still
    // returned.
    static const Problem problem = [] {
        ProblemRead read =
            readProblemJsonFile((fs::path(MORVEX_SOURCE_DIR) / "examples/embankment-si/embankment.json").string());
        EXPECT_TRUE(read.ok());
        // Pore pressures are switched on only when the example has consolidation data, so the
        // time-array test has pore pressure rows to compare.
        if (read.problem.consolidation) read.problem.consolidation->porePressures = true;
        return read.problem;
    }();
    return problem;
}

ProblemHandle readEmbankment() {
    // The C side reads the JSON the C++ writer makes of embankment(), so both interfaces analyse
    // the same problem.
    const std::string json = writeProblemJson(embankment());
    morvex_problem* problem = nullptr;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function returning a value. On
    // failure the handle returned may be null.
    EXPECT_EQ(morvex_problem_read_json_text(json.data(), json.size(), &problem), MORVEX_STATUS_OK);
    return ProblemHandle(problem);
}

ProblemHandle readWarehouse() {
    morvex_problem* problem = nullptr;
    EXPECT_EQ(morvex_problem_read_file(warehousePath().c_str(), &problem), MORVEX_STATUS_OK);
    return ProblemHandle(problem);
}

ProblemHandle readJsonHandle(const std::string& json) {
    morvex_problem* problem = nullptr;
    EXPECT_EQ(morvex_problem_read_json_text(json.data(), json.size(), &problem), MORVEX_STATUS_OK);
    return ProblemHandle(problem);
}

ResultsHandle analyseHandle(morvex_problem* problem, std::uint32_t threads, morvex_status expected = MORVEX_STATUS_OK,
                            morvex_progress progress = nullptr, void* user = nullptr) {
    morvex_results* results = nullptr;
    // Checks the status against `expected` and returns whatever handle came back, which callers
    // test before use.
    EXPECT_EQ(morvex_analyse(problem, threads, progress, user, &results), expected);
    return ResultsHandle(results);
}

using TextGetter = std::function<morvex_status(char* buffer, std::size_t capacity, std::size_t* needed)>;

// A text through the two calls a C caller makes: the size, then the text.
std::string text(const TextGetter& get) {
    std::size_t needed = 0;
    // The first call asks only for the size: a NULL buffer of capacity 0. The size counts the
    // terminating NUL.
    EXPECT_EQ(get(nullptr, 0, &needed), MORVEX_STATUS_OK);
    std::string value(needed, '\0');
    // The second call gets a buffer of exactly the size reported. The NUL is checked and then
    // dropped from the returned string.
    EXPECT_EQ(get(value.data(), value.size(), &needed), MORVEX_STATUS_OK);
    if (value.empty() || value.back() != '\0') {
        ADD_FAILURE() << "no terminating NUL";
        return value;
    }
    value.pop_back();
    return value;
}

std::string lastError(morvex_problem* problem) {
    return text([&](char* b, std::size_t c, std::size_t* n) { return morvex_problem_last_error(problem, b, c, n); });
}

std::string lastError(morvex_results* results) {
    return text([&](char* b, std::size_t c, std::size_t* n) { return morvex_results_last_error(results, b, c, n); });
}

std::vector<float> totals(morvex_results* results) {
    std::size_t count = 0;
    // The same two-call pattern for a float array: the count with a NULL buffer, then the values
    // into a buffer of that count.
    EXPECT_EQ(morvex_results_totals(results, nullptr, 0, &count), MORVEX_STATUS_OK);
    std::vector<float> values(count);
    EXPECT_EQ(morvex_results_totals(results, values.data(), values.size(), &count), MORVEX_STATUS_OK);
    return values;
}

// Bit patterns: a float compared this way tells -0 from 0 and every NaN apart.
template <typename T>
std::vector<std::uint32_t> bits(std::span<const T> values) {
    // Only 4-byte types, float and int32_t, can be turned into these patterns.
    static_assert(sizeof(T) == sizeof(std::uint32_t));
    std::vector<std::uint32_t> patterns;
    for (const T value : values) patterns.push_back(std::bit_cast<std::uint32_t>(value));
    return patterns;
}
template <typename T>
std::vector<std::uint32_t> bits(const std::vector<T>& values) {
    // Lets vectors be passed where a span is expected.
    return bits(std::span<const T>(values));
}

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// The problem with its points replaced by those of the three arrays, numbered from 1 as
// set_points numbers them.
Problem withPoints(Problem problem, const std::vector<float>& x, const std::vector<float>& y,
                   const std::vector<int32_t>& startLayer) {
    problem.points.clear();
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The points are numbered from 1 in array order, as set_points numbers them, so the JSON
        // of the two problems can be compared.
        problem.points.push_back({static_cast<std::int32_t>(i + 1), x[i], y[i], startLayer[i]});
    }
    return problem;
}

// An n x n grid of points over the warehouse's loads, set through the interface, and the
// same problem for the C++ interface.
struct Grid {
    // A C problem handle and a C++ Problem with the same points, so that C results can be compared
    // against analyse(problem).
    ProblemHandle handle;
    // Built from the shared warehouse read, with the points replaced.
    Problem problem;
};

Grid warehouseGrid(std::size_t n) {
    std::vector<float> x, y;
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            // n steps from -40 to 160 in each direction, so n must be at least 2. For example, n =
            // 20 gives steps of 200 / 19 and 400 points.
            x.push_back(-40.0f + 200.0f * static_cast<float>(i) / static_cast<float>(n - 1));
            y.push_back(-40.0f + 200.0f * static_cast<float>(j) / static_cast<float>(n - 1));
        }
    }
    const std::vector<int32_t> startLayer(x.size(), 1);
    // The handle is read from the file, the Problem copied from the shared read; then the same
    // arrays are set on the handle.
    Grid grid{readWarehouse(), withPoints(warehouseRead().problem, x, y, startLayer)};
    EXPECT_EQ(morvex_problem_set_points(grid.handle.get(), x.data(), y.data(), startLayer.data(), x.size()),
              MORVEX_STATUS_OK);
    return grid;
}

// ---- The problem and its reading

// Each reader must call its own C++ reader: the problem written back as JSON is the C++
// reader's problem written by the C++ writer.
TEST(CApi, EachReaderGivesTheProblemOfItsCxxReader) {
    const ProblemRead& expected = warehouseRead();
    ASSERT_TRUE(expected.ok());
    // The reference that every reader's written-back problem must equal, byte for byte.
    const std::string json = writeProblemJson(expected.problem);
    testing::ScratchDirectory scratch;
    scratch.write("problem.json", json);
    const std::string jsonPath = (scratch.path() / "problem.json").string();
    // The input data file's bytes, for the reader that takes the text instead of a path.
    const std::string dataText = testing::fileBytes(warehousePath());

    const struct {
        const char* what;
        std::function<morvex_status(morvex_problem**)> read;
    } readers[] = {
        {"input data file", [&](morvex_problem** p) { return morvex_problem_read_file(warehousePath().c_str(), p); }},
        {"input data text", [&](morvex_problem** p) { return morvex_problem_read_text(dataText.data(), dataText.size(), p); }},
        {"JSON file", [&](morvex_problem** p) { return morvex_problem_read_json_file(jsonPath.c_str(), p); }},
        {"JSON text", [&](morvex_problem** p) { return morvex_problem_read_json_text(json.data(), json.size(), p); }},
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.what);
        morvex_problem* made = nullptr;
        // Each reader must accept its input and fill `made`. The handle then owns it, so it is
        // freed even if a later ASSERT fails.
        ASSERT_EQ(reader.read(&made), MORVEX_STATUS_OK);
        const ProblemHandle problem(made);
        // Writing the handle's problem as JSON must give exactly the C++ writer's text of the C++
        // reader's problem.
        EXPECT_EQ(text([&](char* b, std::size_t c, std::size_t* n) { return morvex_problem_write_json(made, b, c, n); }),
                  json);

        std::size_t layers = 0, curves = 0, points = 0, areas = 0, pileGroups = 0;
        ASSERT_EQ(morvex_problem_counts(made, &layers, &curves, &points, &areas, &pileGroups), MORVEX_STATUS_OK);
        EXPECT_EQ(layers, expected.problem.layers.size());
        EXPECT_EQ(curves, expected.problem.curves.size());
        EXPECT_EQ(points, expected.problem.points.size());
        EXPECT_EQ(areas, expected.problem.areas.size());
        EXPECT_EQ(pileGroups, expected.problem.pileGroups.size());
        int32_t unitSystem = 0;
        ASSERT_EQ(morvex_problem_unit_system(made, &unitSystem), MORVEX_STATUS_OK);
        EXPECT_EQ(unitSystem, expected.problem.unitSystem);
        EXPECT_EQ(lastError(made), "");  // a successful read leaves no message
    }
}

// Points set through the interface are the points of the C++ problem built from the same
// arrays, numbered from 1, more than the input data file's 250 among them; a refusal keeps them.
TEST(CApi, SetPointsReplacesThePointsAsTheCxxProblemHoldsThem) {
    const ProblemHandle problem = readWarehouse();
    // More than the 250 points the input data file can hold, to show that set_points has no such
    // limit.
    constexpr std::size_t kPoints = 300;
    std::vector<float> x(kPoints), y(kPoints);
    std::vector<int32_t> startLayer(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        x[i] = -50.0f + 0.75f * static_cast<float>(i);
        // Every third y is -0, so the bit comparison below shows that the sign of zero survives
        // the round trip.
        y[i] = i % 3 == 0 ? -0.0f : 10.0f - 0.25f * static_cast<float>(i % 40);
        // Starting layers cycle through 1 to 4.
        startLayer[i] = static_cast<int32_t>(1 + i % 4);
    }
    ASSERT_EQ(morvex_problem_set_points(problem.get(), x.data(), y.data(), startLayer.data(), kPoints),
              MORVEX_STATUS_OK);
    const Problem expected = withPoints(warehouseRead().problem, x, y, startLayer);
    EXPECT_EQ(text([&](char* b, std::size_t c, std::size_t* n) { return morvex_problem_write_json(problem.get(), b, c, n); }),
              writeProblemJson(expected));
    std::vector<float> xBack(kPoints), yBack(kPoints);
    std::vector<int32_t> layersBack(kPoints);
    std::size_t count = 0;
    // Reading the points back needs a buffer of 300 elements in each array; count gives how many
    // were written.
    ASSERT_EQ(morvex_problem_points(problem.get(), xBack.data(), yBack.data(), layersBack.data(), kPoints, &count),
              MORVEX_STATUS_OK);
    EXPECT_EQ(count, kPoints);
    EXPECT_EQ(bits(xBack), bits(x));
    EXPECT_EQ(bits(yBack), bits(y));
    EXPECT_EQ(layersBack, startLayer);

    // Refused: a NULL array, or more points than an int32_t numbers (the arrays are not read).
    EXPECT_EQ(morvex_problem_set_points(problem.get(), x.data(), nullptr, startLayer.data(), 1),
              MORVEX_STATUS_INVALID_ARGUMENT);
    // One more than INT32_MAX, so the points could not be numbered from 1 in an int32_t.
    const std::size_t tooMany = static_cast<std::size_t>(INT32_MAX) + 1;
    EXPECT_EQ(morvex_problem_set_points(problem.get(), x.data(), y.data(), startLayer.data(), tooMany),
              MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(lastError(problem.get()), "more points than numbers to give them: " + std::to_string(tooMany));
    // After both refusals the handle still has its 300 points.
    ASSERT_EQ(morvex_problem_counts(problem.get(), nullptr, nullptr, &count, nullptr, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(count, kPoints);

    // No points at all.
    ASSERT_EQ(morvex_problem_set_points(problem.get(), nullptr, nullptr, nullptr, 0), MORVEX_STATUS_OK);
    ASSERT_EQ(morvex_problem_counts(problem.get(), nullptr, nullptr, &count, nullptr, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(count, 0u);
    const ResultsHandle none = analyseHandle(problem.get(), 1);
    // An analysis of a problem with no points succeeds, with an empty totals array.
    EXPECT_TRUE(totals(none.get()).empty());
}

// The lint crosses as the C++ lintProblem gives it for the problem as it is now: a clean
// example has no warning, points set later are linted, and an index past the last warning
// or a NULL handle is refused.
TEST(CApi, TheLintCrossesWithItsKindsPointersAndMessages) {
    const ProblemHandle problem = readWarehouse();
    // Starts at 99 so the check shows that the call wrote 0.
    std::size_t count = 99;
    ASSERT_EQ(morvex_problem_lint(problem.get(), &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, 0u);

    // The third point, (-0, 0), equals the first, (0, 0), as floats compare, which is what makes
    // the lint warn of a duplicate.
    const std::vector<float> x = {0.0f, 20.0f, -0.0f}, y = {0.0f, 0.0f, 0.0f};
    const std::vector<int32_t> startLayer = {1, 1, 1};
    ASSERT_EQ(morvex_problem_set_points(problem.get(), x.data(), y.data(), startLayer.data(), x.size()),
              MORVEX_STATUS_OK);
    ASSERT_EQ(morvex_problem_lint(problem.get(), &count), MORVEX_STATUS_OK);
    // The C++ lint of the same problem, run on a fresh copy with these points.
    const std::vector<Diagnostic> expected = lintProblem(withPoints(warehouseRead().problem, x, y, startLayer));
    ASSERT_EQ(count, expected.size());
    ASSERT_EQ(count, 1u);
    int32_t kind = -1;
    const std::string pointer = text([&](char* b, std::size_t c, std::size_t* n) {
        return morvex_problem_lint_warning(problem.get(), 0, &kind, b, c, n);
    });
    EXPECT_EQ(kind, MORVEX_KIND_DUPLICATE_POINT);
    // A JSON pointer into the points array, 0-based: the third point's x.
    EXPECT_EQ(pointer, "/points/2/x");
    EXPECT_EQ(text([&](char* b, std::size_t c, std::size_t* n) {
                  return morvex_problem_lint_message(problem.get(), 0, b, c, n);
              }),
              describe(expected[0], DiagnosticStyle::Sentence));

    char buffer[8];
    std::size_t needed = 0;
    // Only index 0 exists, so index 1 is refused, and the handle's message gives both the index
    // and the count.
    EXPECT_EQ(morvex_problem_lint_message(problem.get(), 1, buffer, sizeof buffer, &needed),
              MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(lastError(problem.get()), "lint warning 1 does not exist: there are 1");
    // kind may be NULL. An 8-byte buffer cannot hold "/points/2/x" and its NUL, 12 bytes, so the
    // call refuses and reports 12 as needed.
    EXPECT_EQ(morvex_problem_lint_warning(problem.get(), 0, nullptr, buffer, sizeof buffer, &needed),
              MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, pointer.size() + 1);
    // A NULL handle is refused, both for the count and for a message.
    EXPECT_EQ(morvex_problem_lint(nullptr, &count), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(morvex_problem_lint_message(nullptr, 0, buffer, sizeof buffer, &needed), MORVEX_STATUS_INVALID_ARGUMENT);
}

// ---- Diagnostics

// Every error of a read crosses with its kind, line, item, column, offending text and message
// as the C++ reader gives them, with the status its kind calls for; the problem's message is
// the first error's; a problem read with errors is neither analysed nor written.
TEST(CApi, ReadErrorsCrossWithTheirKindsPositionsAndTexts) {
    testing::ScratchDirectory scratch;
    const std::string missing = (scratch.path() / "no-such-file.dat").string();
    const std::string folder = scratch.path().string();
    // Two title lines, which every legacy input begins with.
    const std::string title = "T\nT\n";
    enum class Format { Legacy, Json };
    const struct {
        const char* what;
        Format format;
        bool isPath;           // `input` is a path rather than the text
        std::string input;
        morvex_status status;
    } cases[] = {
        // Bytes outside ASCII in the offending value must cross as they are.
        {"bad value",         Format::Legacy, false, title + "1\n1 1 0 0\n1 1\xe9.5 100 1 1\n", MORVEX_STATUS_DATA_ERROR},
        {"early end",         Format::Legacy, false, title + "1\n1 1 0 0\n",                   MORVEX_STATUS_DATA_ERROR},
        {"count",             Format::Legacy, false, title + "1\n101 1 0 0\n",                 MORVEX_STATUS_DATA_ERROR},
        {"empty",             Format::Legacy, false, "",                                       MORVEX_STATUS_DATA_ERROR},
        // Two errors of the checks of the whole problem, on no line.
        {"two references",    Format::Legacy, false,
         title + "1\n2 1 0 0\n1 10.0 100 2 1\n2 20.0 100 3 1\n1 0\nC\n0.1\n0\n0\n",            MORVEX_STATUS_DATA_ERROR},
        {"JSON syntax",       Format::Json,   false, "{\n  \"format\": \"morvex-problem\",\n  oops\n}\n",
                                                                                               MORVEX_STATUS_DATA_ERROR},
        {"JSON item",         Format::Json,   false,
         R"({"unitSystem": "US", "layers": [{"number": 1, "bottomDepth": "deep", "unitWeight": 120,
             "curve": 1, "thicknessFactor": 1}], "curves": []})",                              MORVEX_STATUS_DATA_ERROR},
        {"missing file",      Format::Legacy, true,  missing,                                  MORVEX_STATUS_FILE_UNREADABLE},
        {"missing JSON file", Format::Json,   true,  missing,                                  MORVEX_STATUS_FILE_UNREADABLE},
        {"a folder",          Format::Legacy, true,  folder,                                   MORVEX_STATUS_FILE_UNREADABLE},
    };
    // Set once some case gives more than one error, so the loop below has read at least one index
    // past 0.
    bool sawSeveral = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool json = c.format == Format::Json;
        // The reference comes from the C++ reader of the same format and source as the C reader
        // used in each case.
        const ProblemRead expected = c.isPath ? (json ? readProblemJsonFile(c.input) : readLegacyProblem(c.input))
                                              : (json ? readProblemJson(c.input) : readLegacyProblemText(c.input));
        ASSERT_FALSE(expected.ok());
        morvex_problem* read = nullptr;
        const morvex_status status =
            c.isPath ? (json ? morvex_problem_read_json_file(c.input.c_str(), &read)
                             : morvex_problem_read_file(c.input.c_str(), &read))
                     : (json ? morvex_problem_read_json_text(c.input.data(), c.input.size(), &read)
                             : morvex_problem_read_text(c.input.data(), c.input.size(), &read));
        // Taken into a handle at once, so it is freed whatever the checks below do.
        const ProblemHandle problem(read);
        EXPECT_EQ(status, c.status);
        // A failed read still gives a handle, which holds the errors.
        ASSERT_NE(read, nullptr);

        std::size_t count = 0;
        ASSERT_EQ(morvex_problem_error_count(read, &count), MORVEX_STATUS_OK);
        ASSERT_EQ(count, expected.errors.size());
        sawSeveral = sawSeveral || count > 1;
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(::testing::Message() << "error " << i);
            const Diagnostic& error = expected.errors[i];
            int32_t kind = -1;
            // Sentinels, so the checks show that the calls wrote these outputs.
            std::size_t line = 99, column = 99;
            ASSERT_EQ(morvex_problem_error(read, i, &kind, &line), MORVEX_STATUS_OK);
            EXPECT_EQ(kind, static_cast<int32_t>(error.kind));
            EXPECT_EQ(line, error.place.line);
            EXPECT_EQ(text([&](char* b, std::size_t cap, std::size_t* n) {
                          return morvex_problem_error_item(read, i, b, cap, n);
                      }),
                      error.place.itemText());
            EXPECT_EQ(text([&](char* b, std::size_t cap, std::size_t* n) {
                          // The error's text call also fills in the column.
                          return morvex_problem_error_text(read, i, &column, b, cap, n);
                      }),
                      error.text);
            EXPECT_EQ(column, error.place.column);
            EXPECT_EQ(text([&](char* b, std::size_t cap, std::size_t* n) {
                          return morvex_problem_error_message(read, i, b, cap, n);
                      }),
                      describe(error, DiagnosticStyle::Report));
        }
        // The handle's last message is the first error's, in the report style.
        EXPECT_EQ(lastError(read), describe(expected.errors.front(), DiagnosticStyle::Report));
        std::size_t layers = 99, points = 99;
        ASSERT_EQ(morvex_problem_counts(read, &layers, nullptr, &points, nullptr, nullptr), MORVEX_STATUS_OK);
        EXPECT_EQ(layers, expected.problem.layers.size());  // what was read before the first error
        EXPECT_EQ(points, expected.problem.points.size());

        // A non-null stale value, so that the check below shows morvex_analyse cleared it.
        morvex_results* results = reinterpret_cast<morvex_results*>(&count);
        // Analysing a problem whose read failed returns the read's own status, for example
        // FILE_UNREADABLE for a missing file.
        EXPECT_EQ(morvex_analyse(read, 1, nullptr, nullptr, &results), c.status);
        EXPECT_EQ(results, nullptr);
        // The message gives the status as a number.
        EXPECT_EQ(lastError(read), "the problem's read did not succeed (status " + std::to_string(c.status) + ")");
        std::size_t needed = 0;
        // Writing the problem as JSON is refused with the same status.
        EXPECT_EQ(morvex_problem_write_json(read, nullptr, 0, &needed), c.status);
    }
    EXPECT_TRUE(sawSeveral);  // an index past 0 was read
}

// The analysis's own data errors (a starting layer that names no layer): a results handle
// with the C++ analysis's errors, its profile, and no rows.
TEST(CApi, AnalysisErrorsCrossWithTheirKindsAndMessages) {
    const ProblemHandle problem = readWarehouse();
    const std::vector<float> x = {0.0f, 10.0f, 20.0f};
    const std::vector<float> y = {0.0f, 0.0f, 5.0f};
    // Starting layers 5 and 0 name no warehouse layer, which gives the two analysis errors; the
    // middle point, at layer 1, is fine.
    const std::vector<int32_t> startLayer = {5, 1, 0};
    ASSERT_EQ(morvex_problem_set_points(problem.get(), x.data(), y.data(), startLayer.data(), x.size()),
              MORVEX_STATUS_OK);
    const Results expected = analyse(withPoints(warehouseRead().problem, x, y, startLayer));
    ASSERT_EQ(expected.outcome, Outcome::DataErrors);
    ASSERT_EQ(expected.errors.size(), 2u);

    // The status is DATA_ERROR, yet a results handle comes back, holding the errors and the
    // profile.
    const ResultsHandle refused = analyseHandle(problem.get(), 2, MORVEX_STATUS_DATA_ERROR);
    ASSERT_TRUE(refused);
    // The problem handle's message names only the first of the errors.
    EXPECT_EQ(lastError(problem.get()), "the analysis found data errors; the first: " + describe(expected.errors[0], DiagnosticStyle::Report));
    int32_t computed = -1, cancelled = -1;
    ASSERT_EQ(morvex_results_state(refused.get(), &computed, &cancelled), MORVEX_STATUS_OK);
    EXPECT_EQ(computed, 0);
    EXPECT_EQ(cancelled, 0);
    int32_t outcome = -1;
    ASSERT_EQ(morvex_results_outcome(refused.get(), &outcome), MORVEX_STATUS_OK);
    EXPECT_EQ(outcome, MORVEX_OUTCOME_DATA_ERRORS);
    // Starts at 1 so the check shows that the warning count call wrote 0.
    std::size_t errors = 0, warnings = 1;
    ASSERT_EQ(morvex_results_error_count(refused.get(), &errors), MORVEX_STATUS_OK);
    ASSERT_EQ(errors, expected.errors.size());
    for (std::size_t i = 0; i < errors; ++i) {
        SCOPED_TRACE(i);
        int32_t kind = -1;
        ASSERT_EQ(morvex_results_error(refused.get(), i, &kind), MORVEX_STATUS_OK);
        EXPECT_EQ(kind, static_cast<int32_t>(expected.errors[i].kind));
        EXPECT_EQ(text([&](char* b, std::size_t c, std::size_t* n) {
                      return morvex_results_error_message(refused.get(), i, b, c, n);
                  }),
                  describe(expected.errors[i], DiagnosticStyle::Report));
    }
    EXPECT_EQ(morvex_results_warning_count(refused.get(), &warnings), MORVEX_STATUS_OK);
    EXPECT_EQ(warnings, 0u);

    // The profile is there; the rows are not, and each row call says why.
    std::size_t levels = 0, points = 0;
    ASSERT_EQ(morvex_results_level_count(refused.get(), &levels), MORVEX_STATUS_OK);
    std::vector<float> depth(levels);
    // The count output may be NULL. The level depths exist even though no point was computed.
    ASSERT_EQ(morvex_results_level_depths(refused.get(), depth.data(), levels, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(bits(depth), bits(expected.profile.levelDepth));
    ASSERT_EQ(morvex_results_point_count(refused.get(), &points), MORVEX_STATUS_OK);
    // The point count is still the problem's 3, though there are no rows.
    EXPECT_EQ(points, 3u);
    float value = 0.0f;
    EXPECT_EQ(morvex_results_totals(refused.get(), &value, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    EXPECT_EQ(morvex_results_point_rows(refused.get(), 0, &value, nullptr, nullptr, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    EXPECT_EQ(morvex_results_stress_increase(refused.get(), 0, &value, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    EXPECT_EQ(morvex_results_settlement_at(refused.get(), 0, &value, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    // The request for every point is refused for the same reason as a single point.
    EXPECT_EQ(morvex_results_degree(refused.get(), MORVEX_ALL_POINTS, &value, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    EXPECT_EQ(morvex_results_time50_90(refused.get(), &value, nullptr, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    EXPECT_EQ(morvex_results_pore_pressure(refused.get(), 0, &value, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    // Each refused row call leaves the reason in the results handle.
    EXPECT_EQ(lastError(refused.get()), "no rows: the analysis found data errors");
}

// ---- Values and arrays

// An array getter: one or more arrays of 4-byte elements (float or int32_t), each NULL or of
// `capacity` elements, and where the count goes.
using ArrayGetter = std::function<morvex_status(const std::vector<void*>& arrays, std::size_t capacity,
                                                std::size_t* count)>;

struct ArrayCase {
    std::string what;
    // Receives the arrays as untyped pointers; the case's lambda casts each to float or int32_t.
    ArrayGetter get;
    // One vector of bit patterns per array; all must have the same length.
    std::vector<std::vector<std::uint32_t>> expected;  // each array's bits, from the C++ interface
    // Reads the message of the handle that records this getter's failures.
    std::function<std::string()> lastError;            // of the handle the getter records failures in
};

float* floats(void* array) { return static_cast<float*>(array); }
int32_t* integers(void* array) { return static_cast<int32_t*>(array); }

// A pattern no value has, to see what was written.
constexpr std::uint32_t kUntouched = 0x7FC0DEADu;

// Every array through the calls a C caller makes: the count with every array NULL, each array
// alone and all of them together at the exact size (equal to the C++ values bit for bit, not an
// element past the end written), each array alone one element short (refused, the count
// still given, nothing written, the sizes in the handle's message).
void expectArrayCrosses(const ArrayCase& c) {
    SCOPED_TRACE(c.what);
    // The element count is taken from the first array, and all arrays are assumed to have it.
    const std::size_t n = c.expected.front().size();
    const std::size_t arrays = c.expected.size();
    std::size_t count = 0;
    // Every array NULL and a capacity of 0 gives only the count.
    ASSERT_EQ(c.get(std::vector<void*>(arrays, nullptr), 0, &count), MORVEX_STATUS_OK);
    ASSERT_EQ(count, n);

    using Buffers = std::vector<std::vector<std::uint32_t>>;
    // Passes a buffer for each array marked in `given` and NULL for the others, resetting count so
    // that each call must set it.
    const auto run = [&](Buffers& buffers, const std::vector<bool>& given, std::size_t capacity) {
        std::vector<void*> pointers;
        for (std::size_t a = 0; a < arrays; ++a) pointers.push_back(given[a] ? buffers[a].data() : nullptr);
        count = 0;
        return c.get(pointers, capacity, &count);
    };
    // One element more than needed, filled with the sentinel, so that a write past the end shows
    // in the last element.
    const std::vector<std::uint32_t> fresh(n + 1, kUntouched);
    const auto only = [arrays](std::size_t a) {
        std::vector<bool> given(arrays, false);
        given[a] = true;
        return given;
    };
    std::vector<std::vector<bool>> choices;
    // Each array alone first, then every array together.
    for (std::size_t a = 0; a < arrays; ++a) choices.push_back(only(a));
    choices.emplace_back(arrays, true);
    for (const std::vector<bool>& given : choices) {
        Buffers buffers(arrays, fresh);
        ASSERT_EQ(run(buffers, given, n), MORVEX_STATUS_OK);
        EXPECT_EQ(count, n);
        for (std::size_t a = 0; a < arrays; ++a) {
            SCOPED_TRACE(::testing::Message() << "array " << a << (given[a] ? " given" : " NULL"));
            if (!given[a]) {
                EXPECT_EQ(buffers[a], fresh);
                continue;
            }
            // The first n elements must equal the C++ values bit for bit, and the extra element
            // must be untouched.
            EXPECT_EQ(std::vector<std::uint32_t>(buffers[a].begin(), buffers[a].end() - 1), c.expected[a]);
            EXPECT_EQ(buffers[a].back(), kUntouched);
        }
    }
    Buffers buffers(arrays, fresh);
    std::vector<void*> all;
    for (std::vector<std::uint32_t>& buffer : buffers) all.push_back(buffer.data());
    // count may be NULL when only the values are wanted.
    EXPECT_EQ(c.get(all, n, nullptr), MORVEX_STATUS_OK);  // no count asked for
    // An empty array has no one-short capacity, since n - 1 would wrap around.
    if (n == 0) return;
    for (std::size_t a = 0; a < arrays; ++a) {
        SCOPED_TRACE(::testing::Message() << "array " << a << " one short");
        Buffers shortBuffers(arrays, fresh);
        EXPECT_EQ(run(shortBuffers, only(a), n - 1), MORVEX_STATUS_BUFFER_TOO_SMALL);
        // Even when refused, the call reports the count needed.
        EXPECT_EQ(count, n);
        EXPECT_EQ(shortBuffers[a], fresh);
        // The message counts elements, unlike the text calls' message, which counts bytes.
        EXPECT_EQ(c.lastError(), "a buffer of " + std::to_string(n - 1) + " elements for " + std::to_string(n));
    }
}

TEST(CApi, EveryArrayCrossesBitForBitIntoABufferThatHoldsIt) {
    const ProblemRead& read = warehouseRead();
    const Results expected = analyse(read.problem);
    ASSERT_TRUE(expected.completed());
    // The example must give warnings and more than one point for the checks further down to mean
    // anything.
    ASSERT_GT(expected.warnings.size(), 0u);
    ASSERT_GT(expected.pointCount(), 1u);

    // The results outlive the problem they came from: it is freed before anything is read.
    const ProblemHandle kept = readWarehouse();
    ResultsHandle results;
    {
        // This problem handle is freed at the closing brace, before any results call, so the
        // results must stand on their own.
        const ProblemHandle analysed = readWarehouse();
        // Threads 0 here, while the C++ reference ran with the default options; the bits must
        // still match.
        results = analyseHandle(analysed.get(), 0);
    }
    ASSERT_TRUE(results);
    morvex_results* const r = results.get();
    morvex_problem* const p = kept.get();
    int32_t computed = -1, cancelled = -1;
    ASSERT_EQ(morvex_results_state(r, &computed, &cancelled), MORVEX_STATUS_OK);
    EXPECT_EQ(computed, 1);
    EXPECT_EQ(cancelled, 0);
    std::size_t points = 0, sublayers = 0, levels = 0;
    ASSERT_EQ(morvex_results_point_count(r, &points), MORVEX_STATUS_OK);
    ASSERT_EQ(morvex_results_sublayer_count(r, &sublayers), MORVEX_STATUS_OK);
    ASSERT_EQ(morvex_results_level_count(r, &levels), MORVEX_STATUS_OK);
    EXPECT_EQ(points, expected.pointCount());
    EXPECT_EQ(sublayers, expected.sublayerCount());
    EXPECT_EQ(levels, expected.levelCount());

    // Failures of problem calls are recorded in the problem handle and those of results calls in
    // the results handle; each case reads the right one.
    const auto problemError = [p] { return lastError(p); };
    const auto resultsError = [r] { return lastError(r); };
    std::vector<float> pointX, pointY, resultX, resultY, top, midpoint, bottom, overburden;
    std::vector<int32_t> startLayer;
    for (const SettlementPoint& point : read.problem.points) {
        pointX.push_back(point.x);
        pointY.push_back(point.y);
        startLayer.push_back(point.startLayer);
    }
    for (const SettlementPoint& point : expected.points) {
        resultX.push_back(point.x);
        resultY.push_back(point.y);
    }
    const SoilProfile& profile = expected.profile;
    for (std::size_t s = 0; s < profile.sublayers.size(); ++s) {
        // A sublayer's top is the bottom of the one above, and 0 for the first.
        top.push_back(s == 0 ? 0.0f : profile.sublayers[s - 1].bottomDepth);
        midpoint.push_back(profile.midpointDepth(s));
        bottom.push_back(profile.sublayers[s].bottomDepth);
        overburden.push_back(profile.sublayers[s].overburden);
    }
    std::vector<ArrayCase> cases = {
        {"problem points",
         [p](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
             return morvex_problem_points(p, floats(a[0]), floats(a[1]), integers(a[2]), c, n);
         },
         {bits(pointX), bits(pointY), bits(startLayer)}, problemError},
        {"results points",
         [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
             return morvex_results_points(r, floats(a[0]), floats(a[1]), c, n);
         },
         {bits(resultX), bits(resultY)}, resultsError},
        {"totals",
         [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
             return morvex_results_totals(r, floats(a[0]), c, n);
         },
         {bits(expected.totalSettlements())}, resultsError},
        {"sublayers",
         [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
             return morvex_results_sublayers(r, floats(a[0]), floats(a[1]), floats(a[2]), floats(a[3]), c, n);
         },
         {bits(top), bits(midpoint), bits(bottom), bits(overburden)}, resultsError},
        {"level depths",
         [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
             return morvex_results_level_depths(r, floats(a[0]), c, n);
         },
         {bits(profile.levelDepth)}, resultsError},
    };
    for (std::size_t point = 0; point < points; ++point) {
        // Two cases per point: the three sublayer rows together, and the stress increase at every
        // level.
        cases.push_back({"rows of point " + std::to_string(point),
                         [r, point](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                             return morvex_results_point_rows(r, point, floats(a[0]), floats(a[1]), floats(a[2]), c, n);
                         },
                         {bits(expected.averageIncrease(point)), bits(expected.finalStrain(point)),
                          bits(expected.sublayerSettlement(point))},
                         resultsError});
        cases.push_back({"stress increase of point " + std::to_string(point),
                         [r, point](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                             return morvex_results_stress_increase(r, point, floats(a[0]), c, n);
                         },
                         {bits(expected.stressIncrease(point))}, resultsError});
    }
    for (const ArrayCase& c : cases) expectArrayCrosses(c);

    // The warnings, field by field; the example has both kinds.
    std::size_t warnings = 0, errors = 1;
    ASSERT_EQ(morvex_results_warning_count(r, &warnings), MORVEX_STATUS_OK);
    ASSERT_EQ(warnings, expected.warnings.size());
    // Indexed by the kind code, so it needs the two stress kinds to be the codes 0 and 1, which
    // the check after the loop reads.
    bool kinds[2] = {false, false};
    for (std::size_t w = 0; w < warnings; ++w) {
        SCOPED_TRACE(::testing::Message() << "warning " << w);
        const Diagnostic& warning = expected.warnings[w];
        int32_t kind = -1, point = -1, sublayer = -1, curve = -1;
        // NaN sentinels; the bit comparison would tell an unwritten output from any written value.
        float stress = NAN, pressure = NAN;
        ASSERT_EQ(morvex_results_warning(r, w, &kind, &point, &sublayer, &curve, &stress, &pressure), MORVEX_STATUS_OK);
        EXPECT_EQ(kind, static_cast<int32_t>(warning.kind));
        EXPECT_EQ(point, warning.place.point);
        EXPECT_EQ(sublayer, warning.place.sublayer);
        EXPECT_EQ(curve, warning.place.curve);
        EXPECT_EQ(bitsOf(stress), bitsOf(warning.stress));
        EXPECT_EQ(bitsOf(pressure), bitsOf(warning.pressure));
        // Only the two stress kinds are recorded; any other kind is still compared field by field
        // but not counted.
        if (kind == MORVEX_KIND_STRESS_ABOVE_CURVE || kind == MORVEX_KIND_STRESS_BELOW_CURVE) kinds[kind] = true;
    }
    EXPECT_TRUE(kinds[0] && kinds[1]);
    ASSERT_EQ(morvex_results_error_count(r, &errors), MORVEX_STATUS_OK);
    // A computed analysis has no errors, and the error count is 0.
    EXPECT_EQ(errors, 0u);
}

// The time rows of a problem with consolidation data, one point's and every point's, each
// array equal to the C++ rows bit for bit, through the same calls as every other array.
TEST(CApi, EveryTimeArrayCrossesBitForBit) {
    const Problem& problem = embankment();
    ASSERT_TRUE(problem.consolidation.has_value());
    const Results expected = analyse(problem);
    // Settlement rows, output times and pore pressures must all be present for every case below.
    ASSERT_TRUE(expected.completed() && expected.hasTimes() && expected.hasPorePressures());
    const ProblemHandle handle = readEmbankment();
    const ResultsHandle results = analyseHandle(handle.get(), 0);
    ASSERT_TRUE(results);
    morvex_results* const r = results.get();
    const std::size_t points = expected.pointCount(), times = expected.times.size();
    ASSERT_GT(points, 1u);
    std::size_t count = 0;
    ASSERT_EQ(morvex_results_time_count(r, &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, times);

    std::vector<float> allSettlement, allDegree, allPressure, time50, time90;
    std::vector<ArrayCase> cases;
    const auto resultsError = [r] { return lastError(r); };
    for (std::size_t p = 0; p < points; ++p) {
        // For each point, one settlement and one degree per output time.
        const std::span<const float> settlement = expected.settlementAt(p), degree = expected.degreeAt(p);
        allSettlement.insert(allSettlement.end(), settlement.begin(), settlement.end());
        allDegree.insert(allDegree.end(), degree.begin(), degree.end());
        std::vector<float> pressure;
        // Point p's pore pressures, each time's row of sublayer values in turn, concatenated in
        // time order.
        for (std::size_t i = 0; i < times; ++i) {
            const std::span<const float> row = expected.porePressure(p, i);
            pressure.insert(pressure.end(), row.begin(), row.end());
        }
        allPressure.insert(allPressure.end(), pressure.begin(), pressure.end());
        // One t50 and one t90 per point, written by a single call into two arrays.
        time50.push_back(expected.time50(p));
        time90.push_back(expected.time90(p));
        const std::string of = " of point " + std::to_string(p);
        cases.push_back({"settlement" + of,
                         [r, p](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                             return morvex_results_settlement_at(r, p, floats(a[0]), c, n);
                         },
                         {bits(settlement)}, resultsError});
        cases.push_back({"degree" + of,
                         [r, p](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                             return morvex_results_degree(r, p, floats(a[0]), c, n);
                         },
                         {bits(degree)}, resultsError});
        cases.push_back({"pore pressures" + of,
                         [r, p](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                             return morvex_results_pore_pressure(r, p, floats(a[0]), c, n);
                         },
                         {bits(pressure)}, resultsError});
    }
    // Every point's pore pressures together: points x times x sublayers values, point by point.
    ASSERT_EQ(allPressure.size(), points * times * expected.sublayerCount());
    cases.push_back({"times",
                     [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                         return morvex_results_times(r, floats(a[0]), c, n);
                     },
                     {bits(expected.times)}, resultsError});
    cases.push_back({"settlement of every point",
                     [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                         // MORVEX_ALL_POINTS gives every point's rows in point order, in the same
                         // layout as allSettlement.
                         return morvex_results_settlement_at(r, MORVEX_ALL_POINTS, floats(a[0]), c, n);
                     },
                     {bits(allSettlement)}, resultsError});
    cases.push_back({"degree of every point",
                     [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                         return morvex_results_degree(r, MORVEX_ALL_POINTS, floats(a[0]), c, n);
                     },
                     {bits(allDegree)}, resultsError});
    cases.push_back({"pore pressures of every point",
                     [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                         return morvex_results_pore_pressure(r, MORVEX_ALL_POINTS, floats(a[0]), c, n);
                     },
                     {bits(allPressure)}, resultsError});
    cases.push_back({"t50 and t90",
                     [r](const std::vector<void*>& a, std::size_t c, std::size_t* n) {
                         return morvex_results_time50_90(r, floats(a[0]), floats(a[1]), c, n);
                     },
                     {bits(time50), bits(time90)}, resultsError});
    for (const ArrayCase& c : cases) expectArrayCrosses(c);

    // Without pore pressures asked for, their count is 0; the other rows are the same bits.
    Problem unkept = problem;
    unkept.consolidation->porePressures = false;
    const std::string json = writeProblemJson(unkept);
    const ProblemHandle unkeptHandle = readJsonHandle(json);
    const ResultsHandle unkeptResults = analyseHandle(unkeptHandle.get(), 2);
    ASSERT_TRUE(unkeptResults);
    float value = 0.0f;
    // Starts at 1 so the check shows that the call set 0.
    count = 1;
    // A count of 0 is OK, not an error, even with a buffer given.
    EXPECT_EQ(morvex_results_pore_pressure(unkeptResults.get(), MORVEX_ALL_POINTS, &value, 1, &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, 0u);
    std::vector<float> settlement(points * times);
    ASSERT_EQ(morvex_results_settlement_at(unkeptResults.get(), MORVEX_ALL_POINTS, settlement.data(), settlement.size(),
                                           nullptr),
              MORVEX_STATUS_OK);
    // Turning pore pressures off changes none of the settlement bits.
    EXPECT_EQ(bits(settlement), bits(allSettlement));
}

// A problem without consolidation has no output times: each time array has the count 0 and
// writes nothing, whichever point is asked for, also into a buffer of no elements.
TEST(CApi, WithoutConsolidationEveryTimeArrayIsEmpty) {
    const ProblemHandle problem = readWarehouse();
    const ResultsHandle results = analyseHandle(problem.get(), 1);
    ASSERT_TRUE(results);
    morvex_results* const r = results.get();
    // The time count starts at 1 so its 0 shows that it was written.
    std::size_t count = 1, points = 0;
    ASSERT_EQ(morvex_results_time_count(r, &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(morvex_results_point_count(r, &points), MORVEX_STATUS_OK);
    // More than one point, so the last point and point 0 are different indices.
    ASSERT_GT(points, 1u);
    using TimeArrays = std::function<morvex_status(float* a, float* b, std::size_t capacity, std::size_t* count)>;
    const struct {
        const char* what;
        TimeArrays get;
    } cases[] = {
        {"times", [r](float* a, float*, std::size_t c, std::size_t* n) { return morvex_results_times(r, a, c, n); }},
        {"settlement of point 0",
         [r](float* a, float*, std::size_t c, std::size_t* n) { return morvex_results_settlement_at(r, 0, a, c, n); }},
        {"settlement of every point",
         [r](float* a, float*, std::size_t c, std::size_t* n) {
             return morvex_results_settlement_at(r, MORVEX_ALL_POINTS, a, c, n);
         }},
        {"degree of the last point",
         [r, points](float* a, float*, std::size_t c, std::size_t* n) {
             return morvex_results_degree(r, points - 1, a, c, n);
         }},
        {"degree of every point",
         [r](float* a, float*, std::size_t c, std::size_t* n) {
             return morvex_results_degree(r, MORVEX_ALL_POINTS, a, c, n);
         }},
        {"t50 and t90",
         [r](float* a, float* b, std::size_t c, std::size_t* n) { return morvex_results_time50_90(r, a, b, c, n); }},
        {"pore pressures of point 0",
         [r](float* a, float*, std::size_t c, std::size_t* n) { return morvex_results_pore_pressure(r, 0, a, c, n); }},
        {"pore pressures of every point",
         [r](float* a, float*, std::size_t c, std::size_t* n) {
             return morvex_results_pore_pressure(r, MORVEX_ALL_POINTS, a, c, n);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Capacity 0 and a buffer of 2 must both give count 0 and write nothing.
        for (const std::size_t capacity : {std::size_t{0}, std::size_t{2}}) {
            std::vector<std::uint32_t> a(2, kUntouched), b(2, kUntouched);
            count = 1;
            // Only the t50 and t90 call uses the second buffer; the others leave it untouched too.
            EXPECT_EQ(c.get(floats(a.data()), floats(b.data()), capacity, &count), MORVEX_STATUS_OK);
            EXPECT_EQ(count, 0u);
            EXPECT_EQ(a, std::vector<std::uint32_t>(2, kUntouched));
            EXPECT_EQ(b, std::vector<std::uint32_t>(2, kUntouched));
        }
    }
}

// Every text: the size with a NULL buffer, one byte short of the NUL refused with nothing
// written and the sizes in the handle's message, the exact size filled and not a byte more.
TEST(CApi, EveryTextCrossesWholeIntoABufferThatHoldsIt) {
    const ProblemHandle good = readWarehouse();
    // Its only error, on the first layer record, gives an item, a text and a message for the cases
    // below.
    const std::string badInput = "T\nT\n1\n1 1 0 0\n1 1\xe9.5 100 1 1\n";
    const ProblemRead badRead = readLegacyProblemText(badInput);
    ASSERT_FALSE(badRead.ok());
    morvex_problem* made = nullptr;
    ASSERT_EQ(morvex_problem_read_text(badInput.data(), badInput.size(), &made), MORVEX_STATUS_DATA_ERROR);
    const ProblemHandle bad(made);
    const std::vector<float> x = {0.0f};
    const std::vector<float> y = {0.0f};
    // Layer 7 is not in the warehouse profile, so the analysis refuses with a data error and has
    // an error message to fetch.
    const std::vector<int32_t> startLayer = {7};
    const ProblemHandle refusedProblem = readWarehouse();
    ASSERT_EQ(morvex_problem_set_points(refusedProblem.get(), x.data(), y.data(), startLayer.data(), 1),
              MORVEX_STATUS_OK);
    const ResultsHandle refused = analyseHandle(refusedProblem.get(), 1, MORVEX_STATUS_DATA_ERROR);
    const Results refusedExpected = analyse(withPoints(warehouseRead().problem, x, y, startLayer));
    ASSERT_FALSE(refusedExpected.errors.empty());
    const Problem& warehouse = warehouseRead().problem;
    const Diagnostic& badError = badRead.errors.front();

    morvex_problem* const g = good.get();
    morvex_problem* const b = bad.get();
    morvex_results* const rr = refused.get();
    // Lets the error-text call write its column somewhere; the column itself is not checked here.
    std::size_t column = 0;
    const struct {
        const char* what;
        TextGetter get;
        std::string expected;
        std::function<std::string()> lastError;  // NULL: the call has no handle
    } cases[] = {
        {"version", [](char* t, std::size_t c, std::size_t* n) { return morvex_version(t, c, n); },
         std::string(version()), nullptr},
        {"title 0", [g](char* t, std::size_t c, std::size_t* n) { return morvex_problem_title(g, 0, t, c, n); },
         warehouse.title[0], [g] { return lastError(g); }},
        {"title 1", [g](char* t, std::size_t c, std::size_t* n) { return morvex_problem_title(g, 1, t, c, n); },
         warehouse.title[1], [g] { return lastError(g); }},
        {"JSON", [g](char* t, std::size_t c, std::size_t* n) { return morvex_problem_write_json(g, t, c, n); },
         writeProblemJson(warehouse), [g] { return lastError(g); }},
        {"error item", [b](char* t, std::size_t c, std::size_t* n) { return morvex_problem_error_item(b, 0, t, c, n); },
         badError.place.itemText(), [b] { return lastError(b); }},
        {"error text",
         [b, &column](char* t, std::size_t c, std::size_t* n) { return morvex_problem_error_text(b, 0, &column, t, c, n); },
         badError.text, [b] { return lastError(b); }},
        {"error message",
         [b](char* t, std::size_t c, std::size_t* n) { return morvex_problem_error_message(b, 0, t, c, n); },
         describe(badError, DiagnosticStyle::Report), [b] { return lastError(b); }},
        {"analysis error message",
         [rr](char* t, std::size_t c, std::size_t* n) { return morvex_results_error_message(rr, 0, t, c, n); },
         describe(refusedExpected.errors.front(), DiagnosticStyle::Report), [rr] { return lastError(rr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every text's size counts the NUL, so one byte more than the string.
        const std::size_t size = c.expected.size() + 1;
        std::size_t needed = 0;
        ASSERT_EQ(c.get(nullptr, 0, &needed), MORVEX_STATUS_OK);
        EXPECT_EQ(needed, size);
        // One byte longer than needed, so that a write past the NUL shows in the last '#'.
        const std::string fresh(size + 1, '#');
        std::string buffer = fresh;
        needed = 0;
        // One byte short of the NUL is refused, and the size needed is still given.
        EXPECT_EQ(c.get(buffer.data(), size - 1, &needed), MORVEX_STATUS_BUFFER_TOO_SMALL);
        EXPECT_EQ(needed, size);
        // A refused call writes nothing into the buffer.
        EXPECT_EQ(buffer, fresh);
        if (c.lastError) {
            // The message in the handle the call was given counts bytes; the version call has no
            // handle to keep one.
            EXPECT_EQ(c.lastError(), "a buffer of " + std::to_string(size - 1) + " bytes for " + std::to_string(size));
        }
        ASSERT_EQ(c.get(buffer.data(), size, nullptr), MORVEX_STATUS_OK);
        // At the exact size, the text and its NUL are written, and the byte after stays '#'.
        EXPECT_EQ(buffer, c.expected + '\0' + '#');
    }

    // The last-error calls: a buffer too small keeps the message it could not hold.
    const struct {
        const char* what;
        TextGetter get;
        std::function<std::string()> lastError;
    } lastErrors[] = {
        {"problem", [g](char* t, std::size_t c, std::size_t* n) { return morvex_problem_last_error(g, t, c, n); },
         [g] { return lastError(g); }},
        {"results", [rr](char* t, std::size_t c, std::size_t* n) { return morvex_results_last_error(rr, t, c, n); },
         [rr] { return lastError(rr); }},
    };
    for (const auto& c : lastErrors) {
        SCOPED_TRACE(c.what);
        // The first loop left a message on both handles, a refused buffer size among them, so
        // there is something to keep.
        const std::string before = c.lastError();
        ASSERT_FALSE(before.empty());
        char small[2] = {'#', '#'};
        std::size_t needed = 0;
        // A one-byte buffer cannot hold the message; the size needed is the message plus its NUL.
        EXPECT_EQ(c.get(small, 1, &needed), MORVEX_STATUS_BUFFER_TOO_SMALL);
        EXPECT_EQ(needed, before.size() + 1);
        // Nothing is written into the small buffer.
        EXPECT_EQ(std::string(small, 2), "##");
        // A failing last-error call does not replace the message it could not deliver.
        EXPECT_EQ(c.lastError(), before);
    }
}

// ---- Arguments and handles

TEST(CApi, NullHandlesAndBadArgumentsAreRefusedWithTheirMessages) {
    char buffer[128];
    std::size_t size = 0;
    float value = 0.0f;
    int32_t integer = 0;
    // Every call that takes a handle, each with NULL for the handle and valid other arguments.
    const std::function<morvex_status()> nullHandleCalls[] = {
        [&] { return morvex_problem_write_json(nullptr, buffer, sizeof buffer, &size); },
        [&] { return morvex_problem_last_error(nullptr, buffer, sizeof buffer, &size); },
        [&] { return morvex_problem_error_count(nullptr, &size); },
        [&] { return morvex_problem_error(nullptr, 0, &integer, &size); },
        [&] { return morvex_problem_error_item(nullptr, 0, buffer, sizeof buffer, &size); },
        [&] { return morvex_problem_error_text(nullptr, 0, &size, buffer, sizeof buffer, &size); },
        [&] { return morvex_problem_error_message(nullptr, 0, buffer, sizeof buffer, &size); },
        [&] { return morvex_problem_counts(nullptr, &size, &size, &size, &size, &size); },
        [&] { return morvex_problem_unit_system(nullptr, &integer); },
        [&] { return morvex_problem_title(nullptr, 0, buffer, sizeof buffer, &size); },
        [&] { return morvex_problem_points(nullptr, &value, &value, &integer, 1, &size); },
        [&] { return morvex_problem_set_points(nullptr, &value, &value, &integer, 1); },
        [&] { return morvex_analyse(nullptr, 1, nullptr, nullptr, nullptr); },
        [&] { return morvex_results_last_error(nullptr, buffer, sizeof buffer, &size); },
        [&] { return morvex_results_state(nullptr, &integer, &integer); },
        [&] { return morvex_results_sublayer_count(nullptr, &size); },
        [&] { return morvex_results_level_count(nullptr, &size); },
        [&] { return morvex_results_sublayers(nullptr, &value, &value, &value, &value, 1, &size); },
        [&] { return morvex_results_level_depths(nullptr, &value, 1, &size); },
        [&] { return morvex_results_point_count(nullptr, &size); },
        [&] { return morvex_results_points(nullptr, &value, &value, 1, &size); },
        [&] { return morvex_results_totals(nullptr, &value, 1, &size); },
        [&] { return morvex_results_point_rows(nullptr, 0, &value, &value, &value, 1, &size); },
        [&] { return morvex_results_stress_increase(nullptr, 0, &value, 1, &size); },
        [&] { return morvex_results_time_count(nullptr, &size); },
        [&] { return morvex_results_times(nullptr, &value, 1, &size); },
        [&] { return morvex_results_settlement_at(nullptr, 0, &value, 1, &size); },
        [&] { return morvex_results_degree(nullptr, MORVEX_ALL_POINTS, &value, 1, &size); },
        [&] { return morvex_results_time50_90(nullptr, &value, &value, 1, &size); },
        [&] { return morvex_results_pore_pressure(nullptr, 0, &value, 1, &size); },
        [&] { return morvex_results_warning_count(nullptr, &size); },
        [&] { return morvex_results_warning(nullptr, 0, &integer, &integer, &integer, &integer, &value, &value); },
        [&] { return morvex_results_error_count(nullptr, &size); },
        [&] { return morvex_results_error(nullptr, 0, &integer); },
        [&] { return morvex_results_error_message(nullptr, 0, buffer, sizeof buffer, &size); },
    };
    for (std::size_t i = 0; i < std::size(nullHandleCalls); ++i) {
        // The index names the call that did not refuse.
        EXPECT_EQ(nullHandleCalls[i](), MORVEX_STATUS_INVALID_ARGUMENT) << "call " << i;
    }
    // Freeing a NULL handle is OK, for either kind of handle.
    EXPECT_EQ(morvex_problem_free(nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(morvex_results_free(nullptr), MORVEX_STATUS_OK);

    // Readers: no path or text, or nowhere to put the handle; a stale handle pointer is cleared.
    morvex_problem* made = reinterpret_cast<morvex_problem*>(buffer);
    EXPECT_EQ(morvex_problem_read_file(nullptr, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(made, nullptr);
    made = reinterpret_cast<morvex_problem*>(buffer);
    EXPECT_EQ(morvex_problem_read_json_file(nullptr, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(made, nullptr);
    made = reinterpret_cast<morvex_problem*>(buffer);
    // A NULL text with a non-zero length is refused.
    EXPECT_EQ(morvex_problem_read_text(nullptr, 3, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(made, nullptr);
    made = reinterpret_cast<morvex_problem*>(buffer);
    EXPECT_EQ(morvex_problem_read_json_text(nullptr, 3, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(made, nullptr);
    // Without somewhere to put the handle, a read is refused even with a valid path or text.
    EXPECT_EQ(morvex_problem_read_file(warehousePath().c_str(), nullptr), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(morvex_problem_read_text("", 0, nullptr), MORVEX_STATUS_INVALID_ARGUMENT);

    // On a handle: the refusal, and its message in the handle the call was given.
    const ProblemHandle problem = readWarehouse();
    morvex_problem* made2 = nullptr;
    // Ends after the counts record, so the read fails with one error and its handle has an error 0
    // but no error 1.
    const std::string badInput = "T\nT\n1\n1 1 0 0\n";
    ASSERT_EQ(morvex_problem_read_text(badInput.data(), badInput.size(), &made2), MORVEX_STATUS_DATA_ERROR);
    const ProblemHandle bad(made2);
    const ResultsHandle results = analyseHandle(problem.get(), 1);
    ASSERT_TRUE(results);
    std::size_t points = 0, warnings = 0;
    ASSERT_EQ(morvex_results_point_count(results.get(), &points), MORVEX_STATUS_OK);
    ASSERT_EQ(morvex_results_warning_count(results.get(), &warnings), MORVEX_STATUS_OK);
    morvex_problem* const p = problem.get();
    morvex_problem* const b = bad.get();
    morvex_results* const r = results.get();
    // Builds the message for an index out of range: the index and how many there are.
    const auto outside = [](const char* what, std::size_t index, std::size_t count) {
        return std::string(what) + " " + std::to_string(index) + " does not exist: there are " + std::to_string(count);
    };
    const struct {
        const char* what;
        std::function<morvex_status()> call;
        std::function<std::string()> lastError;
        std::string message;
    } refusals[] = {
        {"no error count", [&] { return morvex_problem_error_count(p, nullptr); }, [&] { return lastError(p); },
         "count is NULL"},
        {"no unit system", [&] { return morvex_problem_unit_system(p, nullptr); }, [&] { return lastError(p); },
         "unitSystem is NULL"},
        {"no results pointer", [&] { return morvex_analyse(p, 1, nullptr, nullptr, nullptr); },
         [&] { return lastError(p); }, "results is NULL"},
        {"too many threads",
         [&] {
             morvex_results* made3 = nullptr;
             return morvex_analyse(p, 1025, nullptr, nullptr, &made3);
         },
         [&] { return lastError(p); }, "threads = 1025 is above 1024"},
        {"no point count", [&] { return morvex_results_point_count(r, nullptr); }, [&] { return lastError(r); },
         "count is NULL"},
        {"no sublayer count", [&] { return morvex_results_sublayer_count(r, nullptr); }, [&] { return lastError(r); },
         "count is NULL"},
        {"no level count", [&] { return morvex_results_level_count(r, nullptr); }, [&] { return lastError(r); },
         "count is NULL"},
        {"no time count", [&] { return morvex_results_time_count(r, nullptr); }, [&] { return lastError(r); },
         "count is NULL"},
        {"no warning count", [&] { return morvex_results_warning_count(r, nullptr); }, [&] { return lastError(r); },
         "count is NULL"},
        {"no error count of results", [&] { return morvex_results_error_count(r, nullptr); },
         [&] { return lastError(r); }, "count is NULL"},
        {"title line 2", [&] { return morvex_problem_title(p, 2, buffer, sizeof buffer, &size); },
         [&] { return lastError(p); }, outside("title line", 2, 2)},
        {"error 0 of none", [&] { return morvex_problem_error(p, 0, &integer, &size); }, [&] { return lastError(p); },
         outside("error", 0, 0)},
        {"item of error 1 of 1", [&] { return morvex_problem_error_item(b, 1, buffer, sizeof buffer, &size); },
         [&] { return lastError(b); }, outside("error", 1, 1)},
        {"text of error 1 of 1", [&] { return morvex_problem_error_text(b, 1, &size, buffer, sizeof buffer, &size); },
         [&] { return lastError(b); }, outside("error", 1, 1)},
        {"message of the last index",
         [&] { return morvex_problem_error_message(b, SIZE_MAX, buffer, sizeof buffer, &size); },
         [&] { return lastError(b); }, outside("error", SIZE_MAX, 1)},
        {"rows past the last point",
         [&] { return morvex_results_point_rows(r, points, &value, nullptr, nullptr, 1, &size); },
         [&] { return lastError(r); }, outside("point", points, points)},
        {"stress of the last index", [&] { return morvex_results_stress_increase(r, SIZE_MAX, &value, 1, &size); },
         [&] { return lastError(r); }, outside("point", SIZE_MAX, points)},
        // The time rows check the point even when they are empty; the last index is every point.
        {"settlement at times past the last point",
         [&] { return morvex_results_settlement_at(r, points, &value, 1, &size); }, [&] { return lastError(r); },
         outside("point", points, points)},
        {"degree one before every point", [&] { return morvex_results_degree(r, SIZE_MAX - 1, &value, 1, &size); },
         [&] { return lastError(r); }, outside("point", SIZE_MAX - 1, points)},
        {"pore pressure past the last point",
         [&] { return morvex_results_pore_pressure(r, points, nullptr, 0, &size); }, [&] { return lastError(r); },
         outside("point", points, points)},
        {"warning past the last",
         [&] { return morvex_results_warning(r, warnings, &integer, nullptr, nullptr, nullptr, nullptr, nullptr); },
         [&] { return lastError(r); }, outside("warning", warnings, warnings)},
        {"error 0 of a computed analysis", [&] { return morvex_results_error(r, 0, &integer); },
         [&] { return lastError(r); }, outside("error", 0, 0)},
        {"error message 0 of a computed analysis",
         [&] { return morvex_results_error_message(r, 0, buffer, sizeof buffer, &size); },
         [&] { return lastError(r); }, outside("error", 0, 0)},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(refusal.call(), MORVEX_STATUS_INVALID_ARGUMENT);
        EXPECT_EQ(refusal.lastError(), refusal.message);
    }

    // Successful calls leave the message alone, and skip the outputs given as NULL.
    const std::string kept = lastError(p);
    EXPECT_EQ(morvex_problem_counts(p, nullptr, nullptr, nullptr, nullptr, nullptr), MORVEX_STATUS_OK);
    // Error 0 exists on the bad read, so these calls succeed with every output NULL.
    EXPECT_EQ(morvex_problem_error(b, 0, nullptr, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(morvex_problem_error_text(b, 0, nullptr, nullptr, 0, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(morvex_results_state(r, nullptr, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(morvex_results_warning(r, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(morvex_problem_points(p, nullptr, nullptr, nullptr, 0, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(morvex_problem_title(p, 0, buffer, sizeof buffer, nullptr), MORVEX_STATUS_OK);
    // 1024 threads is the largest count allowed and is accepted.
    const ResultsHandle onMostThreads = analyseHandle(p, 1024);  // the largest count allowed
    EXPECT_TRUE(onMostThreads);
    EXPECT_EQ(lastError(p), kept);
}

// ---- The progress callback and cancellation

// The callback's record: the calls it saw, the user pointer it was given, and after how many
// points it asks to stop.
struct ProgressRecord {
    // Each call's done and total arguments, in the order the calls came.
    std::vector<std::pair<std::size_t, std::size_t>> calls;  // done, total
    // The user pointer each call received, which must always be the record itself.
    std::vector<void*> users;
    // SIZE_MAX never asks to stop.
    std::size_t stopAt = SIZE_MAX;
};

// MORVEX_API_CALL gives the calling convention the C interface expects of a callback.
int32_t MORVEX_API_CALL recordProgress(void* user, size_t done, size_t total) {
    // The user pointer is the ProgressRecord the test passed to morvex_analyse.
    auto& record = *static_cast<ProgressRecord*>(user);
    record.users.push_back(user);
    record.calls.emplace_back(done, total);
    // Returns non-zero to ask for a stop once done reaches stopAt.
    return done >= record.stopAt ? 1 : 0;
}

// On one thread the calls are the C++ interface's calls, one for one; the callback's request
// to stop is the C++ cancel flag, seen before the next point.
TEST(CApi, TheProgressCallbackSeesTheCxxCallsAndItsStopCancels) {
    // 20 x 20 = 400 points, analysed here on one thread.
    const Grid grid = warehouseGrid(20);
    // One run with no stop and one that asks to stop once 10 points are done.
    for (const std::size_t stopAt : {SIZE_MAX, std::size_t{10}}) {
        SCOPED_TRACE(stopAt);
        std::vector<std::pair<std::size_t, std::size_t>> expected;
        std::atomic<bool> cancel{false};
        Options options;
        options.threads = 1;
        options.cancel = &cancel;
        // The C++ run sets the cancel flag on the same condition that makes the C callback return
        // 1, so both runs should see the same calls.
        options.progress = [&](std::size_t done, std::size_t total) {
            expected.emplace_back(done, total);
            if (done >= stopAt) cancel = true;
        };
        const Results cxx = analyse(grid.problem, options);
        // A run without a stop must complete; one with a stop must end cancelled.
        ASSERT_EQ(cxx.outcome == Outcome::Cancelled, stopAt != SIZE_MAX);

        ProgressRecord record;
        record.stopAt = stopAt;
        const ResultsHandle results =
            analyseHandle(grid.handle.get(), 1, cxx.outcome == Outcome::Cancelled ? MORVEX_STATUS_CANCELLED : MORVEX_STATUS_OK,
                          recordProgress, &record);
        ASSERT_TRUE(results);
        EXPECT_EQ(record.calls, expected);
        // Every call received the same user pointer that was passed in.
        EXPECT_EQ(record.users, std::vector<void*>(record.calls.size(), &record));
        int32_t outcome = -1, unitSystem = -1, computed = -1, cancelled = -1;
        ASSERT_EQ(morvex_results_outcome(results.get(), &outcome), MORVEX_STATUS_OK);
        EXPECT_EQ(outcome, static_cast<int32_t>(cxx.outcome));
        ASSERT_EQ(morvex_results_unit_system(results.get(), &unitSystem), MORVEX_STATUS_OK);
        EXPECT_EQ(unitSystem, cxx.unitSystem);
        ASSERT_EQ(morvex_results_state(results.get(), &computed, &cancelled), MORVEX_STATUS_OK);
        EXPECT_EQ(computed, cxx.completed() ? 1 : 0);
        EXPECT_EQ(cancelled, cxx.outcome == Outcome::Cancelled ? 1 : 0);
        if (cxx.outcome != Outcome::Cancelled) {
            EXPECT_EQ(bits(totals(results.get())), bits(cxx.totalSettlements()));
            continue;
        }
        // The problem handle's message says that the callback stopped the analysis.
        EXPECT_EQ(lastError(grid.handle.get()), "the progress callback stopped the analysis");
        float value = 0.0f;
        std::size_t count = 1;
        // A cancelled analysis refuses every row call with CANCELLED.
        EXPECT_EQ(morvex_results_totals(results.get(), &value, 1, nullptr), MORVEX_STATUS_CANCELLED);
        EXPECT_EQ(morvex_results_point_rows(results.get(), 0, &value, nullptr, nullptr, 1, nullptr),
                  MORVEX_STATUS_CANCELLED);
        EXPECT_EQ(morvex_results_stress_increase(results.get(), 0, &value, 1, nullptr), MORVEX_STATUS_CANCELLED);
        EXPECT_EQ(lastError(results.get()), "no rows: the analysis was cancelled");
        // A cancelled analysis reports no warnings and no errors, but keeps the point count.
        EXPECT_EQ(morvex_results_warning_count(results.get(), &count), MORVEX_STATUS_OK);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(morvex_results_error_count(results.get(), &count), MORVEX_STATUS_OK);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(morvex_results_point_count(results.get(), &count), MORVEX_STATUS_OK);
        EXPECT_EQ(count, cxx.points.size());
    }
}

// A request to stop that comes with the last point leaves the finished analysis whole,
// whichever thread happened to compute that point: the status follows what the analysis
// did, not what the callback asked.
TEST(CApi, AStopRequestedAtTheLastPointKeepsTheFinishedAnalysis) {
    const Grid grid = warehouseGrid(12);
    // Reference totals from an unstopped run on one thread.
    const std::vector<float> expected = totals(analyseHandle(grid.handle.get(), 1).get());
    // A 12 x 12 grid gives 144 points, so a stop asked at 144 comes with the last point.
    ASSERT_EQ(expected.size(), 144u);
    for (const uint32_t threads : {1u, 2u, 4u, 8u}) {
        SCOPED_TRACE(threads);
        // Repeated because the thread that computes the last point may change from run to run.
        for (int run = 0; run < 5; ++run) {
            ProgressRecord record;
            record.stopAt = 144;
            const ResultsHandle results =
                analyseHandle(grid.handle.get(), threads, MORVEX_STATUS_OK, recordProgress, &record);
            ASSERT_TRUE(results);
            int32_t computed = -1, wasCancelled = -1;
            ASSERT_EQ(morvex_results_state(results.get(), &computed, &wasCancelled), MORVEX_STATUS_OK);
            EXPECT_EQ(computed, 1);
            EXPECT_EQ(wasCancelled, 0);
            // vector<float> equality: equal values, though not a bit-pattern check as elsewhere.
            EXPECT_EQ(totals(results.get()), expected);
        }
    }
}

// The time analysis runs after the last point's progress call: a stop asked for there keeps it.
TEST(CApi, AStopRequestedAtTheLastPointKeepsTheTimeRows) {
    const ProblemHandle problem = readEmbankment();
    const Results expected = analyse(embankment());
    const std::size_t points = expected.pointCount(), times = expected.times.size();
    ASSERT_GT(times, 0u);
    std::vector<float> settlement;
    for (std::size_t p = 0; p < points; ++p) {
        const std::span<const float> row = expected.settlementAt(p);
        settlement.insert(settlement.end(), row.begin(), row.end());
    }
    for (const uint32_t threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        ProgressRecord record;
        // Each point counts twice with a time analysis: its final settlement, then over time.
        record.stopAt = 2 * points;
        const ResultsHandle results = analyseHandle(problem.get(), threads, MORVEX_STATUS_OK, recordProgress, &record);
        ASSERT_TRUE(results);
        ASSERT_FALSE(record.calls.empty());
        // The last call reports every point done in both passes: 2 x points out of 2 x points.
        EXPECT_EQ(record.calls.back(), std::make_pair(2 * points, 2 * points));
        std::vector<float> at(points * times);
        ASSERT_EQ(morvex_results_settlement_at(results.get(), MORVEX_ALL_POINTS, at.data(), at.size(), nullptr),
                  MORVEX_STATUS_OK);
        EXPECT_EQ(bits(at), bits(settlement));
    }
    // A stop before the last point, in either pass, still cancels.
    ProgressRecord record;
    // points + 1 is the first call of the time pass, still before the last, so the run is
    // cancelled.
    record.stopAt = points + 1;
    const ResultsHandle cancelled = analyseHandle(problem.get(), 1, MORVEX_STATUS_CANCELLED, recordProgress, &record);
    ASSERT_TRUE(cancelled);
    float value = 0.0f;
    // A cancelled run refuses the time rows as well.
    EXPECT_EQ(morvex_results_settlement_at(cancelled.get(), 0, &value, 1, nullptr), MORVEX_STATUS_CANCELLED);
}

// ---- Exceptions stop at the boundary

// Results larger than the memory limit: the C++ analysis throws ResultsTooLarge (a
// std::bad_alloc); the C call returns MORVEX_STATUS_OUT_OF_MEMORY with the exception's text,
// and no results. A deep profile makes each point's rows megabytes, so a few thousand points
// pass the limit without anything being allocated.
TEST(CApi, ResultsBeyondTheMemoryLimitAreOutOfMemoryWithTheCxxMessage) {
    const std::uint64_t limit = defaultMemoryLimit();
    // UINT64_MAX is the value that means the limit is unknown, so the test cannot set points
    // beyond it.
    if (limit == UINT64_MAX) GTEST_SKIP() << "this system does not say how much memory it has";
    Problem deep = warehouseRead().problem;
    SoilLayer bottom = deep.layers.back();
    bottom.number += 1;
    // A layer 100000 length units deeper, so each point's rows take megabytes.
    bottom.bottomDepth += 100000.0f;
    deep.layers.push_back(bottom);
    // With no points, the analysis builds only the profile, which is cheap, and gives the sublayer
    // and level counts.
    deep.points.clear();
    const Results profileOnly = analyse(deep);
    ASSERT_TRUE(profileOnly.completed());
    const std::uint64_t perPoint = resultBytes(1, profileOnly.sublayerCount(), profileOnly.levelCount());
    // One point more than the limit holds. For example, a limit of 1000 bytes and 300 bytes per
    // point give 4 points, needing 1200 bytes.
    const std::size_t pointCount = static_cast<std::size_t>(limit / perPoint + 1);
    // Makes sure the chosen count really passes the limit before relying on it.
    ASSERT_GT(resultBytes(pointCount, profileOnly.sublayerCount(), profileOnly.levelCount()), limit);

    const std::vector<float> x(pointCount, 0.0f), y(pointCount, 0.0f);
    const std::vector<int32_t> startLayer(pointCount, 1);
    deep = withPoints(deep, x, y, startLayer);
    std::string expected;
    try {
        (void)analyse(deep);
        FAIL() << "the C++ analysis took " << pointCount << " points";
    } catch (const ResultsTooLarge& error) {
        expected = error.what();
    }

    const ProblemHandle problem = readJsonHandle(writeProblemJson(deep));
    ASSERT_TRUE(problem);
    // A non-null stale value, so the check shows that the call cleared it.
    morvex_results* results = reinterpret_cast<morvex_results*>(&expected);
    EXPECT_EQ(morvex_analyse(problem.get(), 1, nullptr, nullptr, &results), MORVEX_STATUS_OUT_OF_MEMORY);
    EXPECT_EQ(results, nullptr);
    // The C message is exactly the text of the C++ exception.
    EXPECT_EQ(lastError(problem.get()), expected);
}

// The callback is the one way in from outside to make the analysis throw: a C++ caller's
// callback that throws (a C one cannot) is an internal failure with the exception's text, not
// an exception out of the C function.
int32_t MORVEX_API_CALL throwRuntimeError(void*, size_t done, size_t) {
    // Throws at the third point and later, so the analysis has started before the failure.
    if (done >= 3) throw std::runtime_error("the callback failed");
    return 0;
}
int32_t MORVEX_API_CALL throwInteger(void*, size_t done, size_t) {
    if (done >= 3) throw 42;
    return 0;
}
int32_t MORVEX_API_CALL throwBadAlloc(void*, size_t done, size_t) {
    if (done >= 3) throw std::bad_alloc();
    return 0;
}

TEST(CApi, AnExceptionInsideTheAnalysisBecomesAStatusAndAMessage) {
    // 10 x 10 = 100 points, the count the final check expects.
    const Grid grid = warehouseGrid(10);
    const struct {
        const char* what;
        morvex_progress callback;
        morvex_status status;
        const char* message;
    } cases[] = {
        {"std::runtime_error", throwRuntimeError, MORVEX_STATUS_INTERNAL_FAILURE, "internal failure: the callback failed"},
        {"not a std::exception", throwInteger, MORVEX_STATUS_INTERNAL_FAILURE, "internal failure"},
        {"std::bad_alloc", throwBadAlloc, MORVEX_STATUS_OUT_OF_MEMORY, "out of memory"},
    };
    for (const auto& c : cases) {
        // Three threads as well as one, so the exception is also caught when it is thrown on a
        // worker thread.
        for (const std::uint32_t threads : {1u, 3u}) {
            SCOPED_TRACE(::testing::Message() << c.what << ", threads " << threads);
            morvex_results* results = nullptr;
            EXPECT_EQ(morvex_analyse(grid.handle.get(), threads, c.callback, nullptr, &results), c.status);
            // No results handle is given back after an exception.
            EXPECT_EQ(results, nullptr);
            EXPECT_EQ(lastError(grid.handle.get()), c.message);
        }
    }
    // The handle is as it was: it analyses.
    EXPECT_EQ(totals(analyseHandle(grid.handle.get(), 2).get()).size(), 100u);
}

// ---- Threads

// One problem handle analysed by two threads at once (the interface allows it).
TEST(CApi, OneProblemHandleAnalysedOnTwoThreadsAtOnce) {
    // 15 x 15 = 225 points, analysed once by the C++ interface as the reference.
    const Grid grid = warehouseGrid(15);
    const Results expected = analyse(grid.problem);
    std::vector<float> first, second;
    // The two threads share one handle, with different thread counts for their analyses.
    std::thread a([&] { first = totals(analyseHandle(grid.handle.get(), 3).get()); });
    std::thread b([&] { second = totals(analyseHandle(grid.handle.get(), 2).get()); });
    a.join();
    b.join();
    // Both concurrent runs must give the C++ totals bit for bit.
    EXPECT_EQ(bits(first), bits(expected.totalSettlements()));
    EXPECT_EQ(bits(second), bits(expected.totalSettlements()));
}

}  // namespace
}  // namespace morvex
