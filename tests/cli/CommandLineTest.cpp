/*
 * Tests the command-line layer. `parseCommandLine` turns arguments into a `CommandLine` or an
 * error message. `listInputs` expands the named files and folders into jobs with report, plot and
 * log paths, or refuses them with a message. `summaryTable` and `worstStatus` turn per-input
 * outcomes into a table and an exit status, and `ProgressBar::line` formats one progress line.
 * Most tests go through `parsed`, which expects the parse to succeed.
 */
#include "cli/CommandLine.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "cli/InputList.h"
#include "cli/ProgressBar.h"
#include "cli/Summary.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

// On a failed parse the failure is recorded with its message, and a default `CommandLine` comes
// back so the caller can go on.
CommandLine parsed(const std::vector<std::string>& args) {
    CommandLineError error;
    const auto line = parseCommandLine(args, error);
    EXPECT_TRUE(line) << error.message;
    return line.value_or(CommandLine{});
}

// Only the extension after the last path separator is replaced. "site.v2.dat" keeps "site.v2", and
// "dir.d/noextension" and ".hidden" get the suffix appended, not substituted. Backslash paths are
// split the same way.
TEST(CommandLine, DerivesOutputNamesFromTheInput) {
    const struct { const char* input; const char* report; const char* plot; const char* log; } cases[] = {
        {"site.dat", "site.out", "site.plt", "site.log"},
        {"runs/site.v2.dat", "runs/site.v2.out", "runs/site.v2.plt", "runs/site.v2.log"},
        {"noextension", "noextension.out", "noextension.plt", "noextension.log"},
        {"dir.d/noextension", "dir.d/noextension.out", "dir.d/noextension.plt", "dir.d/noextension.log"},
        {".hidden", ".hidden.out", ".hidden.plt", ".hidden.log"},
        {"C:\\jobs\\pier.inp", "C:\\jobs\\pier.out", "C:\\jobs\\pier.plt", "C:\\jobs\\pier.log"},
    };
    for (const auto& c : cases) {
        InputListError error;
        const std::vector<InputJob> jobs = listInputs(parsed({c.input}), error);
        ASSERT_EQ(jobs.size(), 1u) << c.input;
        EXPECT_EQ(jobs[0].report, c.report);
        EXPECT_EQ(jobs[0].plot, c.plot);
        EXPECT_EQ(jobs[0].log, c.log);
    }
}

TEST(CommandLine, TheOlderFormIsARunAndOptionsOverrideTheDefaults) {
    // No command word means run. Options may come before or after the input; `--plot` and `--log`
    // replace their derived names, while the report stays derived as "in.out".
    const CommandLine line = parsed({"--plot", "p.txt", "in.dat", "--echo", "--log", "l.txt"});
    EXPECT_EQ(line.command, Command::Run);
    EXPECT_EQ(line.inputs, std::vector<std::string>{"in.dat"});
    EXPECT_EQ(line.plotPath, "p.txt");
    EXPECT_EQ(line.logPath, "l.txt");
    EXPECT_TRUE(line.echo);
    InputListError error;
    const std::vector<InputJob> jobs = listInputs(line, error);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].report, "in.out");
    EXPECT_EQ(jobs[0].plot, "p.txt");

    // With `--outdir`, each output is the input's file name with the new extension, placed in that
    // folder: "b.dat" gives "results/b.out".
    const CommandLine full = parsed({"run", "a.dat", "b.dat", "--outdir", "results", "--csv", "--svg", "--grid",
                                     "40", "30", "--label-points", "--threads", "8", "--instruction-set", "scalar", "-q"});
    EXPECT_EQ(full.inputs.size(), 2u);
    EXPECT_TRUE(full.csv && full.svg && full.quiet && !full.json && full.labelPoints);
    EXPECT_FALSE(parsed({"run", "a.dat", "--svg"}).labelPoints);
    EXPECT_EQ(full.gridColumns, 40u);
    EXPECT_EQ(full.gridRows, 30u);
    EXPECT_EQ(full.threads, 8u);
    EXPECT_EQ(full.instructionSet, InstructionSet::Scalar);
    const std::vector<InputJob> outdir = listInputs(full, error);
    ASSERT_EQ(outdir.size(), 2u);
    EXPECT_EQ(outdir[1].report, (std::filesystem::path("results") / "b.out").string());

    EXPECT_EQ(parsed({"check", "a.dat"}).command, Command::Check);
    EXPECT_EQ(parsed({"--version"}).command, Command::Version);
    // No arguments at all give the help command, not an error.
    EXPECT_EQ(parsed({}).command, Command::Help);
    const CommandLine help = parsed({"run", "--help"});
    EXPECT_EQ(help.command, Command::Help);
    EXPECT_NE(help.help.find("--outdir"), std::string::npos);
}

// Each case must fail, and its message must contain the fragment given, matched as a substring.
// For example, a section 10 long at a step of 0.0005 has 10 / 0.0005 = 20000 intervals, hence
// 20001 samples, over the cap of 10000. The vertex "1e999,0" is refused because its x does not
// fit.
TEST(CommandLine, RefusesWhatItCannotRun) {
    const struct { std::vector<std::string> args; const char* message; } cases[] = {
        {{"run"}, "inputs is required"},
        {{"a.dat", "--report"}, "--report"},
        {{"--verbose", "a.dat"}, "--verbose"},
        {{"a.dat", "--threads", "-1"}, "--threads needs a count from 0 (one per core) to 1024, not '-1'"},
        {{"a.dat", "--threads", "1025"}, "--threads needs a count from 0 (one per core) to 1024, not '1025'"},
        {{"a.dat", "--threads", "4x"}, "--threads needs a count from 0 (one per core) to 1024, not '4x'"},
        {{"a.dat", "--instruction-set", "avx"}, "--instruction-set needs scalar, sse2, avx2 or avx512, not 'avx'"},
        {{"a.dat", "b.dat", "--report", "r.out"}, "--report, --plot and --log name the outputs of one input"},
        {{"a.dat", "--report", "-", "--log", "-"}, "only one output can go to standard output"},
        {{"a.dat", "--grid", "10", "10"}, "--grid draws contours in the plan view: add --svg"},
        {{"a.dat", "--svg", "--grid", "1", "10"}, "--grid needs two counts from 2 to 2000"},
        {{"a.dat", "--label-points"}, "--label-points labels the points of the plan view: add --svg"},
        // A value that is missing or is another option, never taken as a name.
        {{"a.dat", "--threads", ""}, "--threads: an empty value"},
        {{"a.dat", "--outdir", "--help"}, "--outdir: '--help' is an option, not a value"},
        {{"a.dat", "--report", "--csv"}, "--report: '--csv' is an option, not a value"},
        {{"a.dat", "--log", "-q"}, "--log: '-q' is an option, not a value"},
        {{"a.dat", "--plot", ""}, "--plot: an empty value"},
        // Differential settlement: limits, sections and their spacing.
        {{"a.dat", "--differential"}, "differential settlement is written with the outputs asked for: add --csv"},
        {{"a.dat", "--section", "0,0 10,0"}, "add --csv, --json or --svg"},
        {{"a.dat", "--csv", "--distortion-limit", "1/0"}, "--distortion-limit needs a ratio above 0 and below 1"},
        {{"a.dat", "--csv", "--distortion-limit", "500"}, "such as 1/500 or 0.002, not '500'"},
        {{"a.dat", "--csv", "--distortion-limit", "1/500x"}, "not '1/500x'"},
        {{"a.dat", "--csv", "--section", "0,0"}, "--section needs two or more vertices x,y apart from each other"},
        {{"a.dat", "--csv", "--section", "0,0 0,0"}, "--section needs two or more vertices"},
        {{"a.dat", "--csv", "--section", "0,0 10;0"}, "'10' is no vertex"},
        {{"a.dat", "--csv", "--section", "0,0 1e999,0"}, "'1e999,0' is no vertex"},
        {{"a.dat", "--csv", "--section-step", "2"}, "--section-step spaces the samples of a --section: add one"},
        {{"a.dat", "--csv", "--section", "0,0 10,0", "--section-step", "0"}, "--section-step needs a length above 0"},
        {{"a.dat", "--csv", "--section", "0,0 10,0", "--section-step", "0.0005"},
         "--section-step 0.0005 samples section 1 at 20001 points; at most 10000"},
        {{"a.dat", "--csv", "--distortion-limit", "--svg"}, "--distortion-limit: '--svg' is an option, not a value"},
    };
    for (const auto& c : cases) {
        CommandLineError error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(CommandLine, DifferentialOptionsAskForTheDifferentialOutputs) {
    const CommandLine plain = parsed({"a.dat", "--csv"});
    EXPECT_FALSE(plain.differential);
    // Limits are accepted as "1/300", "0.002" or "1:500", and 1:500 equals 0.002, so it is kept
    // once. Vertices may be separated by spaces, tabs or semicolons, with spaces at either end
    // ignored, so "0,0 30,0;30,60" gives three vertices.
    const CommandLine line = parsed({"a.dat", "--svg", "--distortion-limit", "1/300", "--distortion-limit", "0.002",
                                     "--distortion-limit", "1:500", "--section", "0,0 30,0;30,60",
                                     "--section", " -5,-5\t5,5 ", "--section-step", "2.5", "--diagonals"});
    // Limits and sections turn on the differential outputs without `--differential`, while `--csv`
    // alone leaves them off.
    EXPECT_TRUE(line.differential);
    EXPECT_TRUE(line.diagonals);
    EXPECT_EQ(line.distortionLimits, (std::vector<double>{0.002, 1.0 / 300.0}));  // sorted, 1/500 once
    ASSERT_EQ(line.sections.size(), 2u);
    ASSERT_EQ(line.sections[0].size(), 3u);
    EXPECT_EQ(line.sections[0][2].x, 30.0);
    EXPECT_EQ(line.sections[0][2].y, 60.0);
    EXPECT_EQ(line.sections[1][0].x, -5.0);
    EXPECT_EQ(line.sectionStep, 2.5);
    // Without a step, a fiftieth of each section.
    EXPECT_EQ(sectionStepOf(parsed({"a.dat", "--json", "--section", "0,0 100,0"}), {{0.0, 0.0}, {100.0, 0.0}}), 2.0);
    EXPECT_TRUE(parsed({"a.dat", "--json", "--differential"}).differential);
}

// The relative paths are created under the scratch directory, so the folder "jobs" holds exactly
// these files.
TEST(CommandLine, FoldersStandForTheirInputFilesAndOutputsNeverCollide) {
    testing::ScratchDirectory scratch;
    std::filesystem::create_directories("jobs/b");
    std::filesystem::create_directories("empty");
    for (const char* name : {"jobs/z.dat", "jobs/a.DAT", "jobs/b/c.dat", "jobs/names.dat", "jobs/notes.txt"}) {
        scratch.write(name, "x");
    }
    InputListError error;
    // Only three jobs come back, in path order: "a.DAT" is taken despite its upper-case extension,
    // and "b/c.dat" from the subfolder. Neither "names.dat" nor "notes.txt" is among them.
    const std::vector<InputJob> jobs = listInputs(parsed({"jobs"}), error);
    ASSERT_EQ(jobs.size(), 3u) << error.message;
    EXPECT_EQ(std::filesystem::path(jobs[0].input), std::filesystem::path("jobs/a.DAT"));
    EXPECT_EQ(std::filesystem::path(jobs[1].input), std::filesystem::path("jobs/b/c.dat"));
    EXPECT_EQ(std::filesystem::path(jobs[2].input), std::filesystem::path("jobs/z.dat"));

    EXPECT_TRUE(listInputs(parsed({"empty"}), error).empty());
    EXPECT_NE(error.message.find("no input data files"), std::string::npos);
    // "b/z.dat" and "z.dat" would both write "all/z.out", so the whole listing is refused. Without
    // `--outdir`, each output sits beside its input and nothing collides.
    scratch.write("jobs/b/z.dat", "x");
    // Resets the error left by the empty folder, so the "would overwrite" check cannot match a
    // stale message.
    error = {};
    EXPECT_TRUE(listInputs(parsed({"jobs", "--outdir", "all"}), error).empty());
    EXPECT_NE(error.message.find("would overwrite"), std::string::npos);
}

// 11.5089 prints as 11.509. A failed input shows its status, 23, and dashes for the results.
// `worstStatus` returns 23 over 0.
TEST(CommandLine, SummaryNamesEachInputAndTheWorstStatusWins) {
    InputOutcome done;
    done.input = "site.dat";
    done.points = 9;
    done.largest = 8;
    done.largestTotal = 11.5089f;
    done.largestPoint = 9;
    done.unit = "in";
    done.warnings = 10;
    InputOutcome failed;
    failed.input = "bad.dat";
    failed.status = RunStatus::InputReadError;
    const std::string table = summaryTable({done, failed});
    EXPECT_EQ(table,
              "input     status  points  largest  at point  unit  warnings\n"
              "site.dat       0       9   11.509         9    in        10\n"
              "bad.dat       23       -        -         -     -         -\n"
              "2 inputs: 1 completed, 1 failed; 10 warnings\n");
    EXPECT_EQ(worstStatus({done, failed}), 23);
    EXPECT_EQ(worstStatus({done}), 0);
}

TEST(CommandLine, ProgressLineShowsTheBarTheCountsAndTheTimeLeft) {
    // Width 8 at 25% fills 2 cells, and 10 s elapsed at 0.25 gives 10 × 0.75 / 0.25 = 30 s left.
    // The input count is shown here for 4 inputs but not for 1 below.
    EXPECT_EQ(ProgressBar::line(1, 4, 300, 1000, 0.25, 10.0, 8), "[##......] 25%  300/1000 points  1/4 inputs  30 s left");
    // At 4% of width 4 no cell fills, and with 0.5 s elapsed no time left is shown.
    EXPECT_EQ(ProgressBar::line(0, 1, 10, 250, 0.04, 0.5, 4), "[....] 4%  10/250 points");
    // 120 s elapsed at 40% gives 120 × 0.6 / 0.4 = 180 s, written as "3 min 0 s". 0.4 of 4 cells
    // fills only 1.
    EXPECT_EQ(ProgressBar::line(0, 1, 100, 250, 0.4, 120.0, 4), "[#...] 40%  100/250 points  3 min 0 s left");
}

}  // namespace
}  // namespace morvex
