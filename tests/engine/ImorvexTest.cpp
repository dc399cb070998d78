#include "morvex/morvex.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include "engine/RunSequence.h"
#include "support/ConsoleCapture.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

using testing::ScratchDirectory;

// A complete small problem: one layer 2 ft deep, one slope curve, one point, one area.
const std::string kSmallInput =
    "SMALL PROBLEM\n\n1\n1 1 1 1\n1 2.0 120.0 1 1.0\n1 1\nSLOPE\n5.0\n"
    "1 0.0 0.0 1\nA1\n1 0.0 0.0 2.0 2.0 0.0 1.0 0.0\n0\n1\n";

LegacyRunOutcome runIn(const ScratchDirectory&, StringSink& console, LegacyState* state = nullptr) {
    LegacyState fresh;
    return runLegacyAnalysis(state == nullptr ? fresh : *state, console, ManifestSource::NamesFile);
}

// The number of file descriptors (Linux) or handles (Windows) this process holds.
std::size_t openHandleCount() {
#ifdef _WIN32
    // Wine's GetProcessHandleCount answers 0, so the handle values are probed instead: they are
    // multiples of 4, handed out lowest first, and a test process's few dozen lie far below 2^16.
    std::size_t count = 0;
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    }
    return count;
#else
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
#endif
}

// Those of the named files in the directory that this process still holds open. Linux: the
// targets of its file descriptors. Windows: the files an open without sharing is refused
// for, which any handle with read, write or delete access makes fail, every handle the C
// library opens included.
std::vector<std::string> filesHeldOpen(const ScratchDirectory& dir, const std::vector<std::string>& names) {
    std::vector<std::string> held;
#ifdef _WIN32
    for (const std::string& name : names) {
        const HANDLE handle = CreateFileW((dir.path() / name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            held.push_back(name + " (error " + std::to_string(GetLastError()) + ")");
        } else {
            CloseHandle(handle);
        }
    }
#else
    std::set<std::filesystem::path> targets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;  // the iterator's own descriptor is closed by the time it is read
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), gone);
        if (!gone) targets.insert(target);
    }
    for (const std::string& name : names) {
        if (targets.count(std::filesystem::canonical(dir.path() / name)) != 0) held.push_back(name);
    }
#endif
    return held;
}

TEST(Imorvex, OtherRequestCodesTouchNothing) {
    ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"));
    for (std::int32_t code : {0, 3, 5, -4}) EXPECT_EQ(IMORVEX(code, 0), 1) << code;
    EXPECT_FALSE(dir.exists("out.txt"));
    EXPECT_FALSE(dir.exists("in.dat"));
}

TEST(Imorvex, RunsAndClosesEveryFile) {
    ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"));
    dir.write("in.dat", kSmallInput);
    const std::size_t handlesBefore = openHandleCount();
    std::string console;
    const std::int32_t status = testing::imorvexWithConsole(console);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(openHandleCount(), handlesBefore);
    EXPECT_EQ(filesHeldOpen(dir, {"names.dat", "in.dat", "out.txt", "plot.txt", "log.txt"}),
              std::vector<std::string>());
    EXPECT_NE(console.find("          EXECUTION IN PROGRESS\r\n\r\n"), std::string::npos);
    const std::string report = dir.read("out.txt");
    EXPECT_EQ(report.substr(report.size() - 3), "\f\r\n");  // the final page eject
    EXPECT_EQ(dir.read("plot.txt").substr(0, 5), "LDS\r\n");
    EXPECT_EQ(IMORVEX(4, -77), 0);  // the reserved argument is never read
}

// The report and plot file named out.txt and OUT.TXT: one file on Windows, where the plot
// would overwrite the report, two on POSIX.
TEST(Imorvex, NamesDifferingInCaseAreOneFileOnlyOnWindows) {
    ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "OUT.TXT", "log.txt"));
    dir.write("in.dat", kSmallInput);
    std::string console;
    const std::int32_t status = testing::imorvexWithConsole(console);
#ifdef _WIN32
    EXPECT_EQ(status, 29);
    EXPECT_NE(console.find(" THE RUN NAMES ONE FILE FOR TWO PURPOSES: 'OUT.TXT'"), std::string::npos) << console;
    EXPECT_FALSE(dir.exists("out.txt"));
#else
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dir.read("OUT.TXT").substr(0, 5), "LDS\r\n");
    const std::string report = dir.read("out.txt");
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report.substr(report.size() - 3), "\f\r\n");  // the report, whole
#endif
}

TEST(RunSequence, ManifestMissingOrShortOpensNoFile) {
    for (const std::string& manifest : {std::string(), std::string("V\n\n\n0\nin.dat\nout.txt\n")}) {
        ScratchDirectory dir;
        if (!manifest.empty()) dir.write("names.dat", manifest);
        dir.write("in.dat", kSmallInput);
        StringSink console;
        EXPECT_EQ(runIn(dir, console).status, RunStatus::ManifestError);
        EXPECT_EQ(console.bytes().substr(0, 13), "DATA ERRORS\r\n");
        EXPECT_FALSE(dir.exists("out.txt"));
        EXPECT_EQ(dir.exists("names.dat"), !manifest.empty());  // never created
    }
}

TEST(RunSequence, MissingInputIsNotCreated) {
    ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("nothere.dat", "out.txt", "plot.txt", "log.txt"));
    StringSink console;
    const LegacyRunOutcome result = runIn(dir, console);
    EXPECT_EQ(result.status, RunStatus::InputMissing);
    EXPECT_FALSE(dir.exists("nothere.dat"));
    EXPECT_FALSE(dir.exists("plot.txt"));
    EXPECT_NE(console.bytes().find("THE INPUT DATA FILE DOES NOT EXIST: 'nothere.dat'"), std::string::npos);
    EXPECT_NE(dir.read("out.txt").find("Name of input data file     : nothere.dat"), std::string::npos);
}

TEST(RunSequence, UnopenablePathsEndTheRunNamingThePath) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.path() / "adir");
    dir.write("in.dat", kSmallInput);
    const struct { const char* output; const char* plot; const char* log; const char* named; } cases[] = {
        {"adir", "plot.txt", "log.txt", "OUTPUT FILE: 'adir'"},
        {"out.txt", "adir", "log.txt", "PLOT OUTPUT FILE: 'adir'"},
        {"out.txt", "plot.txt", "", "RUN LOG FILE: ''"},
        {"out.txt", "plot.txt", "nodir/log.txt", "RUN LOG FILE: 'nodir/log.txt'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        dir.write("names.dat", testing::manifestText("in.dat", c.output, c.plot, c.log));
        StringSink console;
        EXPECT_EQ(runIn(dir, console).status, RunStatus::FileOpenFailed);
        EXPECT_NE(console.bytes().find(c.named), std::string::npos) << console.bytes();
    }
}

TEST(RunSequence, WrittenFilesEndAfterTheirLastRecordUnwrittenOnesKeepTheirContent) {
    ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"));
    dir.write("in.dat", kSmallInput);
    StringSink console;
    ASSERT_EQ(runIn(dir, console).status, RunStatus::Done);
    const std::string report = dir.read("out.txt");

    dir.write("out.txt", report + std::string(100000, 'x'));
    ASSERT_EQ(runIn(dir, console).status, RunStatus::Done);
    EXPECT_EQ(dir.read("out.txt").size(), report.size());

    // A curve of 49 points ends the run with 11: the plot file and run log keep what
    // they held, the report holds the preamble only.
    dir.write("plot.txt", "earlier plot");
    dir.write("log.txt", "earlier log");
    dir.write("in.dat", "T\n\n1\n1 1 1 0\n1 2.0 120 1 1\n1 49\nLONG\n1 1\n");
    EXPECT_EQ(runIn(dir, console).status, RunStatus::CurveTooLong);
    EXPECT_EQ(dir.read("plot.txt"), "earlier plot");
    EXPECT_EQ(dir.read("log.txt"), "earlier log");
    EXPECT_EQ(dir.read("out.txt").find("TABLE 1"), std::string::npos);
    EXPECT_NE(dir.read("out.txt").find("Time and Date of Analysis"), std::string::npos);
}

TEST(RunSequence, TwoRunsInOneProcessEachWriteTheirOwnOutputs) {
    ScratchDirectory dir;
    auto shared = std::make_unique<LegacyState>();
    dir.write("names.dat", testing::manifestText("a.dat", "a.out", "a.plt", "a.log"));
    dir.write("a.dat", kSmallInput);
    StringSink console;
    ASSERT_EQ(runIn(dir, console, shared.get()).status, RunStatus::Done);
    const std::string firstPlot = dir.read("a.plt");

    // The second problem has no loads: zero stress, only the counts record in its log.
    dir.write("names.dat", testing::manifestText("b.dat", "b.out", "b.plt", "b.log"));
    dir.write("b.dat", "NO LOADS\n\n1\n1 1 1 0\n1 2.0 120.0 1 1.0\n1 1\nSLOPE\n5.0\n1 0.0 0.0 1\n0\n1\n");
    const LegacyRunOutcome second = runIn(dir, console, shared.get());
    ASSERT_EQ(second.status, RunStatus::Done);
    EXPECT_EQ(dir.read("b.log"), "           0           0\r\n");
    ASSERT_EQ(second.results.levelCount(), 9u);
    for (const float stress : second.results.stressIncrease(0)) EXPECT_EQ(stress, 0.0f);
    EXPECT_EQ(dir.read("a.plt"), firstPlot);
    EXPECT_EQ(dir.read("b.plt"),
              "LDS\r\n           0\r\n           1\r\n#  1\r\n  0.0000000E+00  0.0000000E+00  0.0000000E+00\r\nEND\r\n");
}

// A null value (",,") never keeps the value an earlier run of the process read there, so a
// problem's results do not depend on the problem before it: every run starts from a new
// problem, and a null gives what it gives in a fresh process.
TEST(RunSequence, ANullValueNeverTakesAnEarlierRunsValue) {
    ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"));
    const std::string head = "NULLS\n\n1\n1 1 1 1\n1 4.0 120.0 1 1.0\n1 1\nSLOPE\n5.0\n";
    const std::string tail = "\nA1\n1 0.0 0.0 2.0 2.0 0.0 1.0 0.0\n0\n1\n";
    StringSink console;
    auto shared = std::make_unique<LegacyState>();
    dir.write("in.dat", head + "7 3.5 2.5 1" + tail);  // the earlier run reads x = 3.5
    ASSERT_EQ(runIn(dir, console, shared.get()).status, RunStatus::Done);

    dir.write("in.dat", head + "7,,2.5,1" + tail);  // x is null
    const LegacyRunOutcome afterEarlier = runIn(dir, console, shared.get());
    const std::string plotAfterEarlier = dir.read("plot.txt");
    const LegacyRunOutcome fresh = runIn(dir, console);
    ASSERT_EQ(afterEarlier.status, RunStatus::Done);
    EXPECT_EQ(afterEarlier.problem.points.at(0).x, 0.0f);
    EXPECT_EQ(dir.read("plot.txt"), plotAfterEarlier);
    EXPECT_NE(plotAfterEarlier.find("  0.0000000E+00   2.500000"), std::string::npos) << plotAfterEarlier;
    EXPECT_EQ(fresh.results.totalSettlement(0), afterEarlier.results.totalSettlement(0));
}

}  // namespace
}  // namespace morvex

namespace morvex {
namespace {

TEST(RunSequence, OneFileNamedForTwoPurposesIsRefusedBeforeAnyFileIsOpened) {
    const struct { const char* input; const char* output; const char* plot; const char* log; } cases[] = {
        {"in.dat", "same.txt", "same.txt", "log.txt"},
        {"in.dat", "out.txt", "plot.txt", "./out.txt"},
        {"in.dat", "in.dat", "plot.txt", "log.txt"},
        {"in.dat", "out.txt", "link.dat", "log.txt"},  // a link to the input data file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        ScratchDirectory dir;
        dir.write("in.dat", kSmallInput);
#ifdef _WIN32
        // A hard link: symbolic links need a privilege on Windows.
        std::filesystem::create_hard_link(dir.path() / "in.dat", dir.path() / "link.dat");
#else
        std::filesystem::create_symlink("in.dat", dir.path() / "link.dat");
#endif
        dir.write("names.dat", testing::manifestText(c.input, c.output, c.plot, c.log));
        StringSink console;
        EXPECT_EQ(runIn(dir, console).status, RunStatus::SameFileTwice);
        EXPECT_NE(console.bytes().find("THE RUN NAMES ONE FILE FOR TWO PURPOSES"), std::string::npos);
        EXPECT_EQ(dir.read("in.dat"), kSmallInput);
        EXPECT_FALSE(dir.exists("same.txt") || dir.exists("out.txt") || dir.exists("plot.txt"));
    }
}

}  // namespace
}  // namespace morvex
