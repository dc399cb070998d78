// The C interface against the C++ interface it wraps: the same problems read, the same bits
// computed, the same errors; and what is its own: statuses, the caller's buffers, messages
// kept in the handles, NULL handles, the progress callback's stop.
#include "morvex/morvex_api.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "morvex/morvex.hpp"
#include "support/FileBytes.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

struct ProblemFree {
    void operator()(morvex_problem* problem) const { morvex_problem_free(problem); }
};
struct ResultsFree {
    void operator()(morvex_results* results) const { morvex_results_free(results); }
};
using ProblemHandle = std::unique_ptr<morvex_problem, ProblemFree>;
using ResultsHandle = std::unique_ptr<morvex_results, ResultsFree>;

std::vector<fs::path> bundledExamples() {
    std::vector<fs::path> inputs;
    for (const auto& folder : fs::directory_iterator(fs::path(MORVEX_SOURCE_DIR) / "examples")) {
        for (const auto& file : fs::directory_iterator(folder.path())) {
            if (file.path().extension() == ".dat") inputs.push_back(file.path());
        }
    }
    return inputs;
}

ProblemHandle readFileHandle(const std::string& path, morvex_status expected = MORVEX_STATUS_OK) {
    morvex_problem* problem = nullptr;
    EXPECT_EQ(morvex_problem_read_file(path.c_str(), &problem), expected) << path;
    return ProblemHandle(problem);
}

ProblemHandle readTextHandle(const std::string& text, morvex_status expected = MORVEX_STATUS_OK) {
    morvex_problem* problem = nullptr;
    EXPECT_EQ(morvex_problem_read_text(text.data(), text.size(), &problem), expected);
    return ProblemHandle(problem);
}

ResultsHandle analyseHandle(morvex_problem* problem, std::uint32_t threads, morvex_status expected = MORVEX_STATUS_OK,
                            morvex_progress progress = nullptr, void* user = nullptr) {
    morvex_results* results = nullptr;
    EXPECT_EQ(morvex_analyse(problem, threads, progress, user, &results), expected);
    return ResultsHandle(results);
}

// A text through the two calls a C caller makes: the size, then the text.
template <typename Get>
std::string text(Get get) {
    std::size_t needed = 0;
    EXPECT_EQ(get(nullptr, 0, &needed), MORVEX_STATUS_OK);
    std::string value(needed, '\0');
    EXPECT_EQ(get(value.data(), value.size(), &needed), MORVEX_STATUS_OK);
    EXPECT_EQ(value.back(), '\0');
    value.pop_back();
    return value;
}

std::string lastError(morvex_problem* problem) {
    return text([&](char* b, std::size_t c, std::size_t* n) { return morvex_problem_last_error(problem, b, c, n); });
}

std::string lastError(morvex_results* results) {
    return text([&](char* b, std::size_t c, std::size_t* n) { return morvex_results_last_error(results, b, c, n); });
}

// An array the same way: the count (every array NULL), then the values.
template <typename Get>
std::vector<float> floats(Get get) {
    std::size_t count = 0;
    EXPECT_EQ(get(nullptr, 0, &count), MORVEX_STATUS_OK);
    std::vector<float> values(count);
    EXPECT_EQ(get(values.data(), values.size(), &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, values.size());
    return values;
}

std::vector<float> totals(morvex_results* results) {
    return floats([&](float* v, std::size_t c, std::size_t* n) { return morvex_results_totals(results, v, c, n); });
}

::testing::AssertionResult sameBits(const char* what, std::span<const float> expected, std::span<const float> actual) {
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure() << what << ": " << actual.size() << " values, expected " << expected.size();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::bit_cast<std::uint32_t>(expected[i]) != std::bit_cast<std::uint32_t>(actual[i])) {
            return ::testing::AssertionFailure() << what << " [" << i << "]: " << actual[i] << ", expected " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Everything the C interface returns of `results` against the C++ results `expected`, bit for bit.
void expectSameResults(const Results& expected, morvex_results* results) {
    int32_t computed = -1;
    int32_t cancelled = -1;
    ASSERT_EQ(morvex_results_state(results, &computed, &cancelled), MORVEX_STATUS_OK);
    ASSERT_EQ(computed, 1);
    EXPECT_EQ(cancelled, 0);
    std::size_t points = 0, sublayers = 0, levels = 0;
    ASSERT_EQ(morvex_results_point_count(results, &points), MORVEX_STATUS_OK);
    ASSERT_EQ(morvex_results_sublayer_count(results, &sublayers), MORVEX_STATUS_OK);
    ASSERT_EQ(morvex_results_level_count(results, &levels), MORVEX_STATUS_OK);
    ASSERT_EQ(points, expected.pointCount());
    ASSERT_EQ(sublayers, expected.sublayerCount());
    ASSERT_EQ(levels, expected.levelCount());

    EXPECT_TRUE(sameBits("totals", expected.totalSettlements(), totals(results)));
    std::vector<float> x(points), y(points);
    ASSERT_EQ(morvex_results_points(results, x.data(), y.data(), points, nullptr), MORVEX_STATUS_OK);
    for (std::size_t p = 0; p < points; ++p) {
        SCOPED_TRACE(::testing::Message() << "point " << p);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(x[p]), std::bit_cast<std::uint32_t>(expected.points[p].x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(y[p]), std::bit_cast<std::uint32_t>(expected.points[p].y));
        std::vector<float> average(sublayers), strain(sublayers), settlement(sublayers), increase(levels);
        std::size_t count = 0;
        ASSERT_EQ(morvex_results_point_rows(results, p, average.data(), strain.data(), settlement.data(), sublayers,
                                            &count),
                  MORVEX_STATUS_OK);
        EXPECT_EQ(count, sublayers);
        EXPECT_TRUE(sameBits("average increase", expected.averageIncrease(p), average));
        EXPECT_TRUE(sameBits("final strain", expected.finalStrain(p), strain));
        EXPECT_TRUE(sameBits("sublayer settlement", expected.sublayerSettlement(p), settlement));
        ASSERT_EQ(morvex_results_stress_increase(results, p, increase.data(), levels, &count), MORVEX_STATUS_OK);
        EXPECT_TRUE(sameBits("stress increase", expected.stressIncrease(p), increase));
    }

    const SoilProfile& profile = expected.profile;
    std::vector<float> top(sublayers), midpoint(sublayers), bottom(sublayers), overburden(sublayers);
    ASSERT_EQ(morvex_results_sublayers(results, top.data(), midpoint.data(), bottom.data(), overburden.data(),
                                       sublayers, nullptr),
              MORVEX_STATUS_OK);
    for (std::size_t s = 0; s < sublayers; ++s) {
        SCOPED_TRACE(::testing::Message() << "sublayer " << s);
        EXPECT_EQ(top[s], s == 0 ? 0.0f : profile.sublayers[s - 1].bottomDepth);
        EXPECT_EQ(midpoint[s], profile.midpointDepth(s));
        EXPECT_EQ(bottom[s], profile.sublayers[s].bottomDepth);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(overburden[s]), std::bit_cast<std::uint32_t>(profile.sublayers[s].overburden));
    }
    EXPECT_TRUE(sameBits("level depths", profile.levelDepth, floats([&](float* v, std::size_t c, std::size_t* n) {
                             return morvex_results_level_depths(results, v, c, n);
                         })));

    std::size_t warnings = 0;
    ASSERT_EQ(morvex_results_warning_count(results, &warnings), MORVEX_STATUS_OK);
    ASSERT_EQ(warnings, expected.warnings.size());
    for (std::size_t w = 0; w < warnings; ++w) {
        const Diagnostic& warning = expected.warnings[w];
        int32_t kind = -1, point = -1, sublayer = -1, curve = -1;
        float stress = NAN, pressure = NAN;
        ASSERT_EQ(morvex_results_warning(results, w, &kind, &point, &sublayer, &curve, &stress, &pressure),
                  MORVEX_STATUS_OK);
        EXPECT_EQ(kind, static_cast<int32_t>(warning.kind)) << "warning " << w;
        EXPECT_EQ(point, warning.place.point) << "warning " << w;
        EXPECT_EQ(sublayer, warning.place.sublayer) << "warning " << w;
        EXPECT_EQ(curve, warning.place.curve) << "warning " << w;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(stress), std::bit_cast<std::uint32_t>(warning.stress)) << "warning " << w;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(pressure), std::bit_cast<std::uint32_t>(warning.pressure)) << "warning " << w;
    }
    std::size_t errors = 1;
    EXPECT_EQ(morvex_results_error_count(results, &errors), MORVEX_STATUS_OK);
    EXPECT_EQ(errors, 0u);
}

TEST(CApi, EveryBundledExampleAnalysesToTheBitsOfTheCxxInterface) {
    const std::vector<fs::path> examples = bundledExamples();
    ASSERT_GE(examples.size(), 3u);
    std::size_t warningsSeen = 0;
    for (const fs::path& example : examples) {
        SCOPED_TRACE(example.string());
        const ProblemRead read = readLegacyProblem(example);
        ASSERT_TRUE(read.ok());
        const Results expected = analyse(read.problem);
        ASSERT_TRUE(expected.completed());
        warningsSeen += expected.warnings.size();

        const ProblemHandle fromFile = readFileHandle(example.string());
        const ProblemHandle fromText = readTextHandle(testing::fileBytes(example));
        ASSERT_TRUE(fromFile && fromText);
        std::size_t layers = 0, curves = 0, points = 0, areas = 0, pileGroups = 0;
        ASSERT_EQ(morvex_problem_counts(fromFile.get(), &layers, &curves, &points, &areas, &pileGroups),
                  MORVEX_STATUS_OK);
        EXPECT_EQ(layers, read.problem.layers.size());
        EXPECT_EQ(curves, read.problem.curves.size());
        EXPECT_EQ(points, read.problem.points.size());
        EXPECT_EQ(areas, read.problem.areas.size());
        EXPECT_EQ(pileGroups, read.problem.pileGroups.size());
        int32_t unitSystem = 0;
        ASSERT_EQ(morvex_problem_unit_system(fromFile.get(), &unitSystem), MORVEX_STATUS_OK);
        EXPECT_EQ(unitSystem, read.problem.unitSystem);
        for (std::size_t line = 0; line < 2; ++line) {
            EXPECT_EQ(text([&](char* b, std::size_t c, std::size_t* n) {
                          return morvex_problem_title(fromFile.get(), line, b, c, n);
                      }),
                      read.problem.title[line]);
        }

        // One thread and one per core, from the file and from its text.
        for (const std::uint32_t threads : {1u, 0u}) {
            SCOPED_TRACE(::testing::Message() << "threads " << threads);
            expectSameResults(expected, analyseHandle(fromFile.get(), threads).get());
            expectSameResults(expected, analyseHandle(fromText.get(), threads).get());
        }

        // Written as JSON and read back, as text and from a file: the same problem, the same bits.
        const std::string json = text([&](char* b, std::size_t c, std::size_t* n) {
            return morvex_problem_write_json(fromFile.get(), b, c, n);
        });
        EXPECT_EQ(json, writeProblemJson(read.problem));
        morvex_problem* fromJson = nullptr;
        ASSERT_EQ(morvex_problem_read_json_text(json.data(), json.size(), &fromJson), MORVEX_STATUS_OK);
        const ProblemHandle jsonText(fromJson);
        expectSameResults(expected, analyseHandle(jsonText.get(), 2).get());
        testing::ScratchDirectory scratch;
        scratch.write("problem.json", json);
        ASSERT_EQ(morvex_problem_read_json_file((scratch.path() / "problem.json").string().c_str(), &fromJson),
                  MORVEX_STATUS_OK);
        const ProblemHandle jsonFile(fromJson);
        expectSameResults(expected, analyseHandle(jsonFile.get(), 2).get());
    }
    EXPECT_GT(warningsSeen, 0u);  // the warnings' fields were compared on at least one example
}

TEST(CApi, ReadErrorsComeWithKindLineItemAndMessage) {
    const std::string title = "T\nT\n";
    const struct {
        const char* what;
        bool json;
        std::string text;
        int32_t kind;
        std::size_t line;
        const char* item;
        const char* message;  // nullptr: only checked not to be empty
    } cases[] = {
        {"bad value", false, title + "1\n1 1 0 0\n1 deep 100 1 1\n", MORVEX_KIND_BAD_VALUE, 5,
         "THE BOTTOM DEPTH OF SOIL LAYER 1",
         "LINE 5 OF THE INPUT DATA FILE: THE BOTTOM DEPTH OF SOIL LAYER 1 IS NOT A VALID NUMBER"},
        {"early end", false, title + "1\n1 1 0 0\n", MORVEX_KIND_END_OF_INPUT, 4, "THE NUMBER OF SOIL LAYER 1",
         "THE INPUT DATA FILE ENDS AFTER LINE 4 BEFORE THE NUMBER OF SOIL LAYER 1"},
        {"count", false, title + "1\n101 1 0 0\n", MORVEX_KIND_COUNT_OUT_OF_RANGE, 4, nullptr,
         "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SOIL LAYERS = 101 IS OUTSIDE 0 TO 100"},
        {"empty", false, "", MORVEX_KIND_END_OF_INPUT, 0, nullptr, nullptr},
        {"JSON syntax", true, "{\n  \"format\": \"morvex-problem\",\n  oops\n}\n", MORVEX_KIND_NOT_JSON, 3, "",
         nullptr},
        {"JSON item", true, R"({"format": "morvex-problem", "version": 1, "title": ["A", "B"], "unitSystem": "US",
           "layers": [{"number": 1, "bottomDepth": "deep", "unitWeight": 120, "curve": 1, "thicknessFactor": 1}],
           "curves": [], "points": [], "areas": [], "pileType": 1, "pileGroups": []})",
         MORVEX_KIND_BAD_VALUE, 0, "/layers/0/bottomDepth", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        morvex_problem* read = nullptr;
        const morvex_status status = c.json ? morvex_problem_read_json_text(c.text.data(), c.text.size(), &read)
                                            : morvex_problem_read_text(c.text.data(), c.text.size(), &read);
        const ProblemHandle problem(read);
        EXPECT_EQ(status, MORVEX_STATUS_DATA_ERROR);
        ASSERT_NE(read, nullptr);
        std::size_t count = 0;
        ASSERT_EQ(morvex_problem_error_count(read, &count), MORVEX_STATUS_OK);
        ASSERT_GE(count, 1u);
        int32_t kind = -1;
        std::size_t line = 99;
        ASSERT_EQ(morvex_problem_error(read, 0, &kind, &line), MORVEX_STATUS_OK);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(line, c.line);
        const std::string item =
            text([&](char* b, std::size_t cap, std::size_t* n) { return morvex_problem_error_item(read, 0, b, cap, n); });
        std::size_t column = 99;
        const std::string offending = text([&](char* b, std::size_t cap, std::size_t* n) {
            return morvex_problem_error_text(read, 0, &column, b, cap, n);
        });
        if (std::string(c.what) == "bad value") {
            EXPECT_EQ(column, 3u);  // "1 deep 100 1 1"
            EXPECT_EQ(offending, "deep");
        }
        const std::string message = text(
            [&](char* b, std::size_t cap, std::size_t* n) { return morvex_problem_error_message(read, 0, b, cap, n); });
        if (c.item != nullptr) {
            EXPECT_EQ(item, c.item);
        }
        if (c.message != nullptr) {
            EXPECT_EQ(message, c.message);
        }
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(lastError(read), message);

        // A problem read with errors is neither analysed nor written; the read's status says why.
        morvex_results* results = reinterpret_cast<morvex_results*>(&count);
        EXPECT_EQ(morvex_analyse(read, 1, nullptr, nullptr, &results), MORVEX_STATUS_DATA_ERROR);
        EXPECT_EQ(results, nullptr);
        EXPECT_EQ(lastError(read), "the problem's read did not succeed (status 1)");
        std::size_t needed = 0;
        EXPECT_EQ(morvex_problem_write_json(read, nullptr, 0, &needed), MORVEX_STATUS_DATA_ERROR);
    }

    // Missing files, in either format: the handle holds the error, naming the path.
    testing::ScratchDirectory scratch;
    const std::string missing = (scratch.path() / "no-such-file.dat").string();
    for (const auto read : {morvex_problem_read_file, morvex_problem_read_json_file}) {
        morvex_problem* handle = nullptr;
        EXPECT_EQ(read(missing.c_str(), &handle), MORVEX_STATUS_FILE_UNREADABLE);
        const ProblemHandle problem(handle);
        ASSERT_NE(handle, nullptr);
        std::size_t count = 0;
        int32_t kind = -1;
        ASSERT_EQ(morvex_problem_error_count(handle, &count), MORVEX_STATUS_OK);
        ASSERT_EQ(count, 1u);
        ASSERT_EQ(morvex_problem_error(handle, 0, &kind, nullptr), MORVEX_STATUS_OK);
        EXPECT_EQ(kind, MORVEX_KIND_FILE_UNREADABLE);
        EXPECT_EQ(text([&](char* b, std::size_t c, std::size_t* n) { return morvex_problem_error_item(handle, 0, b, c, n); }),
                  missing);
        EXPECT_NE(lastError(handle).find(missing), std::string::npos) << lastError(handle);
        morvex_results* results = nullptr;
        EXPECT_EQ(morvex_analyse(handle, 1, nullptr, nullptr, &results), MORVEX_STATUS_FILE_UNREADABLE);
        EXPECT_EQ(results, nullptr);
    }
}

const std::string& warehousePath() {
    static const std::string path = (fs::path(MORVEX_SOURCE_DIR) / "examples/warehouse-us/warehouse.dat").string();
    return path;
}

TEST(CApi, BuffersTooSmallAreRefusedUntouchedWithTheSizeNeeded) {
    const ProblemHandle problem = readFileHandle(warehousePath());
    const ResultsHandle results = analyseHandle(problem.get(), 1);
    ASSERT_TRUE(results);

    // Texts: one byte short of the NUL is too small; exactly the size fits.
    const std::string version(morvex::version());
    std::vector<char> buffer(version.size() + 1, 'x');
    std::size_t needed = 0;
    EXPECT_EQ(morvex_version(buffer.data(), version.size(), &needed), MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, version.size() + 1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(version.size() + 1, 'x'));
    EXPECT_EQ(morvex_version(buffer.data(), buffer.size(), &needed), MORVEX_STATUS_OK);
    EXPECT_STREQ(buffer.data(), version.c_str());

    std::size_t titleNeeded = 0;
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(morvex_problem_title(problem.get(), 0, small, sizeof small, &titleNeeded), MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(titleNeeded, std::strlen("WAREHOUSE, TANK AND BASEMENT SETTLEMENT - EXAMPLE 1 (U.S. UNITS)") + 1);
    EXPECT_EQ(std::string(small, sizeof small), "xxxx");
    const std::string message = lastError(problem.get());
    EXPECT_EQ(message, "a buffer of 4 bytes for " + std::to_string(titleNeeded));
    // Reading the message into a buffer too small keeps it.
    EXPECT_EQ(morvex_problem_last_error(problem.get(), small, 2, &needed), MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, message.size() + 1);
    EXPECT_EQ(lastError(problem.get()), message);

    // Arrays: one element short is too small for any one of them, and nothing is written.
    std::size_t points = 0;
    ASSERT_EQ(morvex_results_point_count(results.get(), &points), MORVEX_STATUS_OK);
    ASSERT_GT(points, 1u);
    std::vector<float> values(points, -1.0f);
    std::size_t count = 0;
    EXPECT_EQ(morvex_results_totals(results.get(), values.data(), points - 1, &count), MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, points);
    EXPECT_EQ(values, std::vector<float>(points, -1.0f));
    EXPECT_EQ(lastError(results.get()), "a buffer of " + std::to_string(points - 1) + " elements for " +
                                            std::to_string(points));
    EXPECT_EQ(morvex_results_points(results.get(), nullptr, values.data(), points - 1, &count),
              MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(values, std::vector<float>(points, -1.0f));
    std::vector<int32_t> layers(points, -1);
    EXPECT_EQ(morvex_problem_points(problem.get(), nullptr, nullptr, layers.data(), points - 1, &count),
              MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(layers, std::vector<int32_t>(points, -1));
    std::size_t sublayers = 0;
    ASSERT_EQ(morvex_results_sublayer_count(results.get(), &sublayers), MORVEX_STATUS_OK);
    std::vector<float> row(sublayers, -1.0f);
    EXPECT_EQ(morvex_results_point_rows(results.get(), 0, nullptr, nullptr, row.data(), sublayers - 1, &count),
              MORVEX_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(count, sublayers);
    EXPECT_EQ(row, std::vector<float>(sublayers, -1.0f));
    // The exact count fits.
    EXPECT_EQ(morvex_results_totals(results.get(), values.data(), points, &count), MORVEX_STATUS_OK);
    EXPECT_NE(values, std::vector<float>(points, -1.0f));
}

TEST(CApi, NullHandlesAndBadArgumentsAreRefused) {
    char buffer[64];
    std::size_t size = 0;
    float value = 0.0f;
    int32_t integer = 0;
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
        [&] { return morvex_results_warning_count(nullptr, &size); },
        [&] { return morvex_results_warning(nullptr, 0, &integer, &integer, &integer, &integer, &value, &value); },
        [&] { return morvex_results_error_count(nullptr, &size); },
        [&] { return morvex_results_error(nullptr, 0, &integer); },
        [&] { return morvex_results_error_message(nullptr, 0, buffer, sizeof buffer, &size); },
    };
    for (std::size_t i = 0; i < std::size(nullHandleCalls); ++i) {
        EXPECT_EQ(nullHandleCalls[i](), MORVEX_STATUS_INVALID_ARGUMENT) << "call " << i;
    }
    EXPECT_EQ(morvex_problem_free(nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(morvex_results_free(nullptr), MORVEX_STATUS_OK);

    // Readers: no path or text, or nowhere to put the handle.
    morvex_problem* made = reinterpret_cast<morvex_problem*>(buffer);
    EXPECT_EQ(morvex_problem_read_file(nullptr, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(morvex_problem_read_json_file(nullptr, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(morvex_problem_read_text(nullptr, 3, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(morvex_problem_read_json_text(nullptr, 3, &made), MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(morvex_problem_read_file(warehousePath().c_str(), nullptr), MORVEX_STATUS_INVALID_ARGUMENT);

    // On a handle: the refusal and its message.
    const ProblemHandle problem = readFileHandle(warehousePath());
    const struct {
        const char* what;
        std::function<morvex_status()> call;
        const char* message;
    } refusals[] = {
        {"no count", [&] { return morvex_problem_error_count(problem.get(), nullptr); }, "count is NULL"},
        {"no unit system", [&] { return morvex_problem_unit_system(problem.get(), nullptr); }, "unitSystem is NULL"},
        {"title line 2", [&] { return morvex_problem_title(problem.get(), 2, buffer, sizeof buffer, &size); },
         "title line 2 does not exist: there are 2"},
        {"error 0 of none", [&] { return morvex_problem_error(problem.get(), 0, &integer, &size); },
         "error 0 does not exist: there are 0"},
        {"points without arrays", [&] { return morvex_problem_set_points(problem.get(), &value, nullptr, &integer, 1); },
         "an array of points (x, y or startLayer) is NULL"},
        {"no results pointer", [&] { return morvex_analyse(problem.get(), 1, nullptr, nullptr, nullptr); },
         "results is NULL"},
        {"too many threads", [&] {
             morvex_results* results = nullptr;
             return morvex_analyse(problem.get(), 1025, nullptr, nullptr, &results);
         },
         "threads = 1025 is above 1024"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(refusal.call(), MORVEX_STATUS_INVALID_ARGUMENT);
        EXPECT_EQ(lastError(problem.get()), refusal.message);
    }
    std::size_t points = 0;
    ASSERT_EQ(morvex_problem_counts(problem.get(), nullptr, nullptr, &points, nullptr, nullptr), MORVEX_STATUS_OK);
    EXPECT_EQ(points, 9u);  // the refused set_points changed nothing

    const ResultsHandle results = analyseHandle(problem.get(), 1);
    ASSERT_TRUE(results);
    EXPECT_EQ(morvex_results_point_rows(results.get(), points, &value, nullptr, nullptr, 1, &size),
              MORVEX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(lastError(results.get()), "point 9 does not exist: there are 9");
    EXPECT_EQ(morvex_results_error(results.get(), 0, &integer), MORVEX_STATUS_INVALID_ARGUMENT);
}

TEST(CApi, PointsSetThroughTheInterfaceAreAnalysedAsTheCxxInterfaceDoes) {
    const ProblemHandle problem = readFileHandle(warehousePath());
    // More than the input data file's 250 points, with late starts and points far away.
    constexpr std::size_t kPoints = 300;
    std::vector<float> x(kPoints), y(kPoints);
    std::vector<int32_t> startLayer(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        x[i] = -50.0f + 0.75f * static_cast<float>(i);
        y[i] = i % 3 == 0 ? 400.0f : 10.0f - 0.25f * static_cast<float>(i % 40);
        startLayer[i] = static_cast<int32_t>(1 + i % 4);
    }
    ASSERT_EQ(morvex_problem_set_points(problem.get(), x.data(), y.data(), startLayer.data(), kPoints),
              MORVEX_STATUS_OK);
    std::vector<float> xBack(kPoints), yBack(kPoints);
    std::vector<int32_t> layersBack(kPoints);
    std::size_t count = 0;
    ASSERT_EQ(morvex_problem_points(problem.get(), xBack.data(), yBack.data(), layersBack.data(), kPoints, &count),
              MORVEX_STATUS_OK);
    EXPECT_EQ(count, kPoints);
    EXPECT_EQ(xBack, x);
    EXPECT_EQ(yBack, y);
    EXPECT_EQ(layersBack, startLayer);

    ProblemRead read = readLegacyProblem(warehousePath());
    read.problem.points.clear();
    for (std::size_t i = 0; i < kPoints; ++i) {
        read.problem.points.push_back({static_cast<std::int32_t>(i + 1), x[i], y[i], startLayer[i]});
    }
    // The JSON written after the change holds the new points, numbered from 1.
    EXPECT_EQ(text([&](char* b, std::size_t c, std::size_t* n) { return morvex_problem_write_json(problem.get(), b, c, n); }),
              writeProblemJson(read.problem));
    const Results expected = analyse(read.problem);
    ASSERT_TRUE(expected.completed());
    expectSameResults(expected, analyseHandle(problem.get(), 3).get());

    // A starting layer that names no layer is the analysis's data error; the profile is still there.
    startLayer[7] = 5;
    ASSERT_EQ(morvex_problem_set_points(problem.get(), x.data(), y.data(), startLayer.data(), kPoints),
              MORVEX_STATUS_OK);
    const ResultsHandle refused = analyseHandle(problem.get(), 2, MORVEX_STATUS_DATA_ERROR);
    ASSERT_TRUE(refused);
    int32_t computed = -1, cancelled = -1, kind = -1;
    ASSERT_EQ(morvex_results_state(refused.get(), &computed, &cancelled), MORVEX_STATUS_OK);
    EXPECT_EQ(computed, 0);
    EXPECT_EQ(cancelled, 0);
    std::size_t errors = 0, warnings = 1, sublayers = 0;
    ASSERT_EQ(morvex_results_error_count(refused.get(), &errors), MORVEX_STATUS_OK);
    ASSERT_EQ(errors, 1u);
    ASSERT_EQ(morvex_results_error(refused.get(), 0, &kind), MORVEX_STATUS_OK);
    EXPECT_EQ(kind, MORVEX_KIND_BAD_REFERENCE);
    const std::string message = text(
        [&](char* b, std::size_t c, std::size_t* n) { return morvex_results_error_message(refused.get(), 0, b, c, n); });
    EXPECT_EQ(message, "SETTLEMENT POINT 8: STARTING LAYER = 5 IS OUTSIDE 1 TO 4");
    EXPECT_EQ(lastError(problem.get()), "the analysis found data errors; the first: " + message);
    EXPECT_EQ(morvex_results_warning_count(refused.get(), &warnings), MORVEX_STATUS_OK);
    EXPECT_EQ(warnings, 0u);
    EXPECT_EQ(morvex_results_sublayer_count(refused.get(), &sublayers), MORVEX_STATUS_OK);
    EXPECT_EQ(sublayers, expected.sublayerCount());
    float total = 0.0f;
    EXPECT_EQ(morvex_results_totals(refused.get(), &total, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    EXPECT_EQ(morvex_results_stress_increase(refused.get(), 0, &total, 1, nullptr), MORVEX_STATUS_DATA_ERROR);
    EXPECT_EQ(lastError(refused.get()), "no rows: the analysis found data errors");

    // No points at all: an analysis with nothing to compute.
    ASSERT_EQ(morvex_problem_set_points(problem.get(), nullptr, nullptr, nullptr, 0), MORVEX_STATUS_OK);
    const ResultsHandle none = analyseHandle(problem.get(), 1);
    EXPECT_TRUE(totals(none.get()).empty());
}

// The progress callback's record: the calls it saw, and after how many points it asks to stop.
struct ProgressRecord {
    std::thread::id caller = std::this_thread::get_id();
    bool otherThread = false;
    std::vector<std::size_t> done;
    std::size_t total = 0;
    std::size_t stopAt = SIZE_MAX;
};

int32_t MORVEX_API_CALL recordProgress(void* user, size_t done, size_t total) {
    auto& record = *static_cast<ProgressRecord*>(user);
    record.otherThread = record.otherThread || std::this_thread::get_id() != record.caller;
    record.done.push_back(done);
    record.total = total;
    return done >= record.stopAt ? 1 : 0;
}

ProblemHandle warehouseGrid(std::size_t n) {
    ProblemHandle problem = readFileHandle(warehousePath());
    std::vector<float> x, y;
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            x.push_back(-40.0f + 200.0f * static_cast<float>(i) / static_cast<float>(n - 1));
            y.push_back(-40.0f + 200.0f * static_cast<float>(j) / static_cast<float>(n - 1));
        }
    }
    const std::vector<int32_t> startLayer(x.size(), 1);
    EXPECT_EQ(morvex_problem_set_points(problem.get(), x.data(), y.data(), startLayer.data(), x.size()),
              MORVEX_STATUS_OK);
    return problem;
}

TEST(CApi, TheProgressCallbackCountsEveryPointOnTheCallersThreadAndCanStop) {
    const ProblemHandle problem = warehouseGrid(20);
    ProgressRecord all;
    const ResultsHandle complete = analyseHandle(problem.get(), 4, MORVEX_STATUS_OK, recordProgress, &all);
    EXPECT_FALSE(all.otherThread);
    ASSERT_FALSE(all.done.empty());
    EXPECT_TRUE(std::is_sorted(all.done.begin(), all.done.end()));
    EXPECT_EQ(all.done.back(), 400u);
    EXPECT_EQ(all.total, 400u);
    EXPECT_EQ(totals(complete.get()).size(), 400u);

    ProgressRecord stopping;
    stopping.stopAt = 10;
    const ResultsHandle cancelled = analyseHandle(problem.get(), 2, MORVEX_STATUS_CANCELLED, recordProgress, &stopping);
    ASSERT_TRUE(cancelled);
    EXPECT_LT(stopping.done.back(), 400u);  // the threads stopped before the end
    int32_t computed = -1, wasCancelled = -1;
    ASSERT_EQ(morvex_results_state(cancelled.get(), &computed, &wasCancelled), MORVEX_STATUS_OK);
    EXPECT_EQ(computed, 0);
    EXPECT_EQ(wasCancelled, 1);
    EXPECT_EQ(lastError(problem.get()), "the progress callback stopped the analysis");
    float total = 0.0f;
    std::size_t count = 0;
    EXPECT_EQ(morvex_results_totals(cancelled.get(), &total, 1, nullptr), MORVEX_STATUS_CANCELLED);
    EXPECT_EQ(morvex_results_point_rows(cancelled.get(), 0, &total, nullptr, nullptr, 1, nullptr),
              MORVEX_STATUS_CANCELLED);
    EXPECT_EQ(lastError(cancelled.get()), "no rows: the analysis was cancelled");
    EXPECT_EQ(morvex_results_warning_count(cancelled.get(), &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(morvex_results_error_count(cancelled.get(), &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(morvex_results_point_count(cancelled.get(), &count), MORVEX_STATUS_OK);
    EXPECT_EQ(count, 400u);
}

// A request to stop that comes with the last point leaves the finished analysis whole,
// whichever thread happened to compute that point.
TEST(CApi, AStopRequestedAtTheLastPointKeepsTheFinishedAnalysis) {
    const ProblemHandle problem = warehouseGrid(12);
    const std::vector<float> expected = totals(analyseHandle(problem.get(), 1).get());
    ASSERT_EQ(expected.size(), 144u);
    for (const uint32_t threads : {1u, 2u, 4u, 8u}) {
        SCOPED_TRACE(threads);
        for (int run = 0; run < 5; ++run) {
            ProgressRecord record;
            record.stopAt = 144;
            const ResultsHandle results = analyseHandle(problem.get(), threads, MORVEX_STATUS_OK, recordProgress, &record);
            ASSERT_TRUE(results);
            int32_t computed = -1, wasCancelled = -1;
            ASSERT_EQ(morvex_results_state(results.get(), &computed, &wasCancelled), MORVEX_STATUS_OK);
            EXPECT_EQ(computed, 1);
            EXPECT_EQ(wasCancelled, 0);
            EXPECT_EQ(totals(results.get()), expected);
        }
    }
}

TEST(CApi, AnalysesOnTwoThreadsAtOnceEqualOneAtATime) {
    const ProblemHandle first = warehouseGrid(15);
    const ProblemHandle second = readFileHandle((fs::path(MORVEX_SOURCE_DIR) / "examples/tanks-si/tanks.dat").string());
    const std::vector<float> firstAlone = totals(analyseHandle(first.get(), 1).get());
    const std::vector<float> secondAlone = totals(analyseHandle(second.get(), 1).get());
    ASSERT_EQ(firstAlone.size(), 225u);
    ASSERT_FALSE(secondAlone.empty());

    // Two problems at once, and the one problem analysed by two threads at once.
    std::vector<float> firstTogether, secondTogether, firstAgain;
    std::thread a([&] { firstTogether = totals(analyseHandle(first.get(), 3).get()); });
    std::thread b([&] { secondTogether = totals(analyseHandle(second.get(), 3).get()); });
    std::thread c([&] { firstAgain = totals(analyseHandle(first.get(), 2).get()); });
    a.join();
    b.join();
    c.join();
    EXPECT_TRUE(sameBits("first problem", firstAlone, firstTogether));
    EXPECT_TRUE(sameBits("second problem", secondAlone, secondTogether));
    EXPECT_TRUE(sameBits("first problem again", firstAlone, firstAgain));
}

}  // namespace
}  // namespace morvex
