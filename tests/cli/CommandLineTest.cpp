#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace morvex {
namespace {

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
        CommandLineError error;
        const auto line = parseCommandLine({c.input}, error);
        ASSERT_TRUE(line) << c.input;
        EXPECT_EQ(line->reportPath, c.report);
        EXPECT_EQ(line->plotPath, c.plot);
        EXPECT_EQ(line->logPath, c.log);
    }
}

TEST(CommandLine, OptionsOverrideTheDefaults) {
    CommandLineError error;
    const auto line = parseCommandLine({"--plot", "p.txt", "in.dat", "--echo", "--log", "l.txt"}, error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->inputPath, "in.dat");
    EXPECT_EQ(line->reportPath, "in.out");
    EXPECT_EQ(line->plotPath, "p.txt");
    EXPECT_EQ(line->logPath, "l.txt");
    EXPECT_TRUE(line->echo);
}

TEST(CommandLine, RefusesWhatItCannotRun) {
    const struct { std::vector<std::string> args; const char* message; } cases[] = {
        {{}, "no input data file given (try --help)"},
        {{"a.dat", "b.dat"}, "only one input data file can be given (found 'a.dat' and 'b.dat')"},
        {{"a.dat", "--report"}, "option --report needs a file name"},
        {{"--verbose", "a.dat"}, "unknown option --verbose (try --help)"},
    };
    for (const auto& c : cases) {
        CommandLineError error;
        EXPECT_FALSE(parseCommandLine(c.args, error));
        EXPECT_EQ(error.message, c.message);
    }
}

}  // namespace
}  // namespace morvex
