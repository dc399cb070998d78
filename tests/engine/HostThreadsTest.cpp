// A host opts in to threads and chooses the kernels' vector width through the environment;
// IMORVEX writes the same bytes either way, and a value it cannot use leaves it on the
// caller's thread with the widest kernels.
#include "morvex/morvex.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/ConsoleCapture.h"
#include "support/GoldenRun.h"
#include "support/ScratchDirectory.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace morvex {
namespace {

using testing::ScratchDirectory;

// Sets (or with nullptr removes) an environment variable for the life of the object.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) { set(value); }
    ~EnvironmentVariable() { set(nullptr); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void set(const char* value) {
#ifdef _WIN32
        SetEnvironmentVariableA(name_, value);
#else
        if (value == nullptr) {
            ::unsetenv(name_);
        } else {
            ::setenv(name_, value, 1);
        }
#endif
    }
    const char* name_;
};

testing::RunOutputs runGolden(const std::string& name) {
    ScratchDirectory scratch;
    testing::copyGoldenCase(scratch, name);
    std::string console;
    EXPECT_EQ(testing::imorvexWithConsole(console), 0);
    return testing::readRunOutputs(scratch);
}

TEST(HostThreads, AnyThreadCountAndInstructionSetWritesTheSameBytes) {
    for (const char* name : {"warehouse-us", "tanks-si", "pier-us"}) {
        SCOPED_TRACE(name);
        const testing::RunOutputs expected = runGolden(name);
        const struct { const char* threads; const char* set; } settings[] = {
            {"0", nullptr}, {"8", "scalar"}, {"2", "sse2"}, {"3", "avx2"}, {"0", "avx512"},
            {"many", "altivec"}, {"-1", ""}, {"99999", "AVX2"},
        };
        for (const auto& setting : settings) {
            SCOPED_TRACE(std::string(setting.threads) + " " + (setting.set ? setting.set : "(none)"));
            const EnvironmentVariable threads("MORVEX_THREADS", setting.threads);
            const EnvironmentVariable set("MORVEX_INSTRUCTION_SET", setting.set);
            const testing::RunOutputs actual = runGolden(name);
            EXPECT_EQ(actual.report, expected.report);
            EXPECT_EQ(actual.plot, expected.plot);
            EXPECT_EQ(actual.log, expected.log);
        }
    }
}

}  // namespace
}  // namespace morvex
