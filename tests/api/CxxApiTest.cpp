// The C++ interface against the legacy run: the same problem read, the same bits computed,
// the same texts printed; and what only the interface has: errors as values, progress,
// cancellation, analyses at once.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunSequence.h"
#include "morvex/morvex.hpp"
#include "support/FileBytes.h"
#include "support/GoldenRun.h"
#include "support/ScratchDirectory.h"
#include "textio/ListWriter.h"
#include "textio/RecordSink.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

// The golden cases the legacy run completes (status 0), with their input data file.
struct CompletedCase {
    // Directory name of the golden case; it is handed to copyGoldenCase and used to find that
    // case's expected plot file.
    std::string name;
    fs::path input;
};

// Each golden directory counts only if expected/status.txt holds exactly "0\n". Every .dat file in
// it except names.dat becomes a case, so one directory can give several cases with the same name.
// The order follows directory_iterator and is unspecified.
std::vector<CompletedCase> completedCases() {
    std::vector<CompletedCase> cases;
    for (const auto& entry : fs::directory_iterator(MORVEX_GOLDEN_DIR)) {
        const fs::path expected = entry.path() / "expected";
        // A case with no status file is skipped rather than failing the test.
        if (!fs::exists(expected / "status.txt") || testing::fileBytes(expected / "status.txt") != "0\n") continue;
        for (const auto& file : fs::directory_iterator(entry.path())) {
            if (file.path().extension() == ".dat" && file.path().filename() != "names.dat") {
                cases.push_back({entry.path().filename().string(), file.path()});
            }
        }
    }
    return cases;
}

// The comparison is bitwise, so 0.0 and -0.0 differ and NaNs with equal bits match. The size check
// runs first, so memcmp never reads past the shorter span.
bool sameBits(std::span<const float> a, std::span<const float> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

// Counts are checked before the per-point spans are indexed. Warnings are compared by number only,
// not by text.
bool sameResults(const Results& a, const Results& b) {
    if (a.pointCount() != b.pointCount() || a.sublayerCount() != b.sublayerCount()) return false;
    for (std::size_t p = 0; p < a.pointCount(); ++p) {
        if (!sameBits(a.stressIncrease(p), b.stressIncrease(p)) || !sameBits(a.averageIncrease(p), b.averageIncrease(p)) ||
            !sameBits(a.finalStrain(p), b.finalStrain(p)) ||
            !sameBits(a.sublayerSettlement(p), b.sublayerSettlement(p))) {
            return false;
        }
    }
    return sameBits(a.totalSettlements(), b.totalSettlements()) && a.warnings.size() == b.warnings.size();
}

TEST(CxxApi, EveryCompletedGoldenCaseComputesWhatTheLegacyRunPrints) {
    const std::vector<CompletedCase> cases = completedCases();
    // Without this floor, an empty or misplaced golden directory would let the loop pass without
    // checking anything.
    ASSERT_GE(cases.size(), 3u);
    for (const CompletedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProblemRead read = readLegacyProblem(c.input);
        // The streamed message is built only when the assertion fails, so errors.front() is
        // reached only for a failed read.
        ASSERT_TRUE(read.ok()) << describe(read.errors.front(), DiagnosticStyle::Report);
        const Results results = analyse(read.problem);
        ASSERT_TRUE(results.completed());

        // The legacy run works on a scratch copy of the case. Its results come back in run.results
        // and are compared with those of analyse.
        testing::ScratchDirectory scratch;
        testing::copyGoldenCase(scratch, c.name);
        LegacyState state;
        // Console output of the legacy run is dropped; only its status, results and manifest are
        // used.
        DiscardSink console;
        const LegacyRunOutcome run = runLegacyAnalysis(state, console, ManifestSource::NamesFile);
        ASSERT_EQ(run.status, RunStatus::Done);
        EXPECT_TRUE(sameResults(results, run.results));

        // Each point's record of the plot file: x, y and the total as the list writer prints them.
        const std::string plot = testing::fileBytes(fs::path(MORVEX_GOLDEN_DIR) / c.name / "expected" / state.manifest.plotPath);
        for (std::size_t p = 0; p < results.pointCount(); ++p) {
            StringSink line;
            writeList(line, results.points[p].x, results.points[p].y, results.totalSettlement(p));
            // A substring search, so the record may sit anywhere in the file. The point index in
            // the message is 1-based.
            EXPECT_NE(plot.find(line.bytes()), std::string::npos) << "point " << p + 1 << ": " << line.bytes();
        }
    }
}

TEST(CxxApi, ReadErrorsComeBackAsValuesWithTheirLines) {
    const std::string title = "T\nT\n";
    const struct {
        const char* what;
        std::string text;
        DiagnosticKind kind;
        std::size_t line;
        const char* message;
    } cases[] = {
        {"bad value", title + "1\n1 1 0 0\n1 deep 100 1 1\n", DiagnosticKind::BadValue, 5,
         "LINE 5 OF THE INPUT DATA FILE: THE BOTTOM DEPTH OF SOIL LAYER 1 IS NOT A VALID NUMBER"},
        {"early end", title + "1\n1 1 0 0\n", DiagnosticKind::EndOfInput, 4,
         "THE INPUT DATA FILE ENDS AFTER LINE 4 BEFORE THE NUMBER OF SOIL LAYER 1"},
        {"count", title + "1\n101 1 0 0\n", DiagnosticKind::CountOutOfRange, 4,
         "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SOIL LAYERS = 101 IS OUTSIDE 0 TO 100"},
        {"reference", title + "1\n1 1 0 0\n1 10.0 100 2 1\n1 0\nC\n0.1\n0\n0\n", DiagnosticKind::BadReference, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Parses from a string, so no file is involved.
        const ProblemRead read = readLegacyProblemText(c.text);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.errors.front().kind, c.kind);
        EXPECT_EQ(read.errors.front().place.line, c.line);
        if (c.message != nullptr) {
            EXPECT_EQ(describe(read.errors.front(), DiagnosticStyle::Report), c.message);
        }
    }

    // A missing file gives exactly one error, and its report text names the path.
    const ProblemRead missing = readLegacyProblem("no/such/file.dat");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].kind, DiagnosticKind::FileUnreadable);
    EXPECT_NE(describe(missing.errors[0], DiagnosticStyle::Report).find("no/such/file.dat"), std::string::npos);
}

const Problem& warehouse() {
    // The static local is initialised once, on first use. If the lambda throws, initialisation is
    // not complete, so a later call tries the read again.
    static const Problem problem = [] {
        const ProblemRead read = readLegacyProblem(fs::path(MORVEX_SOURCE_DIR) / "examples/warehouse-us/warehouse.dat");
        if (!read.ok()) throw std::runtime_error(describe(read.errors.front(), DiagnosticStyle::Report));
        return read.problem;
    }();
    return problem;
}

// The example's points replaced by a grid of n x n over its loads.
Problem gridded(std::size_t n) {
    // A copy of the cached example in which only the points are replaced; its loads and layers
    // stay as read.
    Problem problem = warehouse();
    problem.points.clear();
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            SettlementPoint point;
            point.number = static_cast<std::int32_t>(problem.points.size() + 1);
            // Dividing by n - 1 needs n of at least 2. With n = 20 the step is 200/19, about
            // 10.53, and coordinates run from -40 to 160. With j as the outer loop, the points are
            // numbered 1 to n*n row by row.
            point.x = -40.0f + 200.0f * static_cast<float>(i) / static_cast<float>(n - 1);
            point.y = -40.0f + 200.0f * static_cast<float>(j) / static_cast<float>(n - 1);
            point.startLayer = 1;
            problem.points.push_back(point);
        }
    }
    return problem;
}

TEST(CxxApi, ProgressCountsEveryPointOnTheCallersThreadAndCancelStops) {
    const Problem problem = gridded(20);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::size_t> seen;
    bool otherThread = false;
    Options options;
    options.threads = 4;
    // The lambda writes captured locals without locking, which holds up only if progress is
    // reported on the caller's thread, as checked below.
    options.progress = [&](std::size_t done, std::size_t total) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        // 20 x 20 grid = 400 points.
        EXPECT_EQ(total, 400u);
        seen.push_back(done);
    };
    const Results all = analyse(problem, options);
    ASSERT_TRUE(all.completed());
    EXPECT_FALSE(otherThread);
    ASSERT_FALSE(seen.empty());
    // Reports must never go backwards, and the last one must cover all points.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 400u);

    std::atomic<bool> cancel{false};
    Options stopping;
    stopping.threads = 2;
    stopping.cancel = &cancel;
    stopping.progress = [&](std::size_t done, std::size_t) {
        // Cancellation is requested from inside the callback once 10 points are reported. The
        // result then has no points and no warnings or errors.
        if (done >= 10) cancel = true;
    };
    const Results cancelled = analyse(problem, stopping);
    EXPECT_EQ(cancelled.outcome, Outcome::Cancelled);
    EXPECT_TRUE(cancelled.warnings.empty() && cancelled.errors.empty());
    EXPECT_EQ(cancelled.pointCount(), 0u);

    Options throwing;
    throwing.progress = [](std::size_t done, std::size_t) {
        // An exception thrown by the callback propagates out of analyse.
        if (done >= 3) throw std::runtime_error("stop here");
    };
    EXPECT_THROW(analyse(problem, throwing), std::runtime_error);
}

Options onThreads(std::uint32_t threads) {
    Options options;
    options.threads = threads;
    return options;
}

TEST(CxxApi, AnalysesAtOnceOnTwoThreadsEqualOneAtATime) {
    // The two problems differ in point count (225 against 144) and in having one area fewer.
    const Problem first = gridded(15);
    Problem second = gridded(12);
    second.areas.pop_back();
    const Results firstAlone = analyse(first, onThreads(1));
    const Results secondAlone = analyse(second, onThreads(1));
    Results firstTogether;
    Results secondTogether;
    // Each thread assigns its own Results, and both are read only after join.
    std::thread a([&] { firstTogether = analyse(first, onThreads(3)); });
    std::thread b([&] { secondTogether = analyse(second, onThreads(3)); });
    a.join();
    b.join();
    EXPECT_TRUE(sameResults(firstAlone, firstTogether));
    EXPECT_TRUE(sameResults(secondAlone, secondTogether));
    // Guards against sameResults passing trivially.
    EXPECT_FALSE(sameResults(firstAlone, secondAlone));  // the comparison can tell problems apart
}

}  // namespace
}  // namespace morvex
