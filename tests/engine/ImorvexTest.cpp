#include "morvex/morvex.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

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

RunResult runIn(const ScratchDirectory&, StringSink& console, ProblemData* problem = nullptr) {
    std::unique_ptr<ProblemData> fresh;
    if (problem == nullptr) {
        fresh = std::make_unique<ProblemData>();
        problem = fresh.get();
    }
    RunManifest manifest;
    return runAnalysis(*problem, manifest, console, ManifestSource::NamesFile);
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
    std::string console;
    const std::int32_t status = testing::imorvexWithConsole(console);
    EXPECT_EQ(status, 0);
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
    const RunResult result = runIn(dir, console);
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
    auto shared = std::make_unique<ProblemData>();
    dir.write("names.dat", testing::manifestText("a.dat", "a.out", "a.plt", "a.log"));
    dir.write("a.dat", kSmallInput);
    StringSink console;
    ASSERT_EQ(runIn(dir, console, shared.get()).status, RunStatus::Done);
    const std::string firstPlot = dir.read("a.plt");

    // The second problem has no loads: zero stress, only the counts record in its log.
    dir.write("names.dat", testing::manifestText("b.dat", "b.out", "b.plt", "b.log"));
    dir.write("b.dat", "NO LOADS\n\n1\n1 1 1 0\n1 2.0 120.0 1 1.0\n1 1\nSLOPE\n5.0\n1 0.0 0.0 1\n0\n1\n");
    ASSERT_EQ(runIn(dir, console, shared.get()).status, RunStatus::Done);
    EXPECT_EQ(dir.read("b.log"), "           0           0\r\n");
    for (std::size_t k = 1; k <= 9; ++k) EXPECT_EQ(shared->grid.stressIncrease[k][1], 0.0f);
    EXPECT_EQ(dir.read("a.plt"), firstPlot);
    EXPECT_EQ(dir.read("b.plt"),
              "LDS\r\n           0\r\n           1\r\n#  1\r\n  0.0000000E+00  0.0000000E+00  0.0000000E+00\r\nEND\r\n");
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
