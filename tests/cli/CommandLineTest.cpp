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

TEST(CommandLine, TakesAThreadCountAndAnInstructionSet) {
    CommandLineError error;
    const auto defaults = parseCommandLine({"in.dat"}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->threads, 0u);
    EXPECT_FALSE(defaults->instructionSet);
    const auto line = parseCommandLine({"in.dat", "--threads", "8", "--instruction-set", "scalar"}, error);
    ASSERT_TRUE(line) << error.message;
    EXPECT_EQ(line->threads, 8u);
    EXPECT_EQ(line->instructionSet, InstructionSet::Scalar);
}

TEST(CommandLine, RefusesWhatItCannotRun) {
    const struct { std::vector<std::string> args; const char* message; } cases[] = {
        {{}, "no input data file given (try --help)"},
        {{"a.dat", "b.dat"}, "only one input data file can be given (found 'a.dat' and 'b.dat')"},
        {{"a.dat", "--report"}, "option --report needs a file name"},
        {{"--verbose", "a.dat"}, "unknown option --verbose (try --help)"},
        {{"a.dat", "--threads"}, "option --threads needs a value"},
        {{"a.dat", "--threads", "-1"}, "--threads needs a count from 0 (one per core) to 1024, not '-1'"},
        {{"a.dat", "--threads", "1025"}, "--threads needs a count from 0 (one per core) to 1024, not '1025'"},
        {{"a.dat", "--threads", "4x"}, "--threads needs a count from 0 (one per core) to 1024, not '4x'"},
        {{"a.dat", "--instruction-set", "avx"}, "--instruction-set needs scalar, sse2, avx2 or avx512, not 'avx'"},
    };
    for (const auto& c : cases) {
        CommandLineError error;
        EXPECT_FALSE(parseCommandLine(c.args, error));
        EXPECT_EQ(error.message, c.message);
    }
}

}  // namespace
}  // namespace morvex
