// A host that changed its floating-point environment before calling IMORVEX gets the bytes
// a host with the default environment gets, and finds its own environment as it left it.
#include "morvex/morvex.h"

#include <cfenv>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/ConsoleCapture.h"
#include "support/FloatRegisters.h"
#include "support/GoldenRun.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

using testing::ScratchDirectory;

// A rounding mode set through the C library (on x86 it sets MXCSR and the x87 unit
// together) and, on x86, MXCSR bits set on top of it.
struct HostEnvironment {
    const char* name;
    int rounding;
    std::uint32_t mxcsrBits;
};

constexpr HostEnvironment kHostEnvironments[] = {
    {"upward",                   FE_UPWARD,     0},
    {"downward",                 FE_DOWNWARD,   0},
    {"toward zero",              FE_TOWARDZERO, 0},
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    {"flush to zero",            FE_TONEAREST,  testing::kMxcsrFlushToZero},
    {"denormals are zero",       FE_TONEAREST,  testing::kMxcsrDenormalsAreZero},
    {"upward, FTZ and DAZ",      FE_UPWARD,     testing::kMxcsrFlushToZero | testing::kMxcsrDenormalsAreZero},
#endif
};

// What the host can see of its environment; on x86 both registers whole, flags included
// (0 elsewhere).
struct EnvironmentState {
    int rounding = 0;
    int raisedFlags = 0;
    std::uint32_t mxcsr = 0;
    std::uint16_t x87ControlWord = 0;
    bool operator==(const EnvironmentState&) const = default;
};

EnvironmentState currentState() {
    EnvironmentState state;
    state.rounding = std::fegetround();
    state.raisedFlags = std::fetestexcept(FE_ALL_EXCEPT);
    state.mxcsr = testing::readMxcsr();
    state.x87ControlWord = testing::readX87ControlWord();
    return state;
}

struct HostRun {
    std::int32_t status = -1;
    std::string console;
    testing::RunOutputs outputs;
    EnvironmentState before;
    EnvironmentState after;
};

// One call in the scratch directory, made in `environment` (the default one when null), a
// divide-by-zero flag of the host's own raised and no other. The test's environment is
// back when it returns.
HostRun runIn(const ScratchDirectory& scratch, const HostEnvironment* environment) {
    HostRun run;
    testing::ConsoleCapture capture;
    {
        const testing::SavedFloatEnvironment testEnvironment;
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(FE_DIVBYZERO);
        if (environment != nullptr) {
            std::fesetround(environment->rounding);
            testing::writeMxcsr(testing::readMxcsr() | environment->mxcsrBits);
        }
        run.before = currentState();
        run.status = IMORVEX(4, 0);
        run.after = currentState();
    }
    run.console = capture.finish();
    run.outputs = testing::readRunOutputs(scratch);
    return run;
}

TEST(FloatEnvironmentRun, HostEnvironmentChangesNoByteAndIsGivenBack) {
    for (const char* golden : {"warehouse-us", "tanks-si", "pier-us"}) {
        SCOPED_TRACE(golden);
        ScratchDirectory scratch;
        testing::copyGoldenCase(scratch, golden);
        // The library's problem instance outlives a call and the console echo shows some
        // of what the previous run left in it: the reference run follows one of its own.
        ASSERT_EQ(runIn(scratch, nullptr).status, 0);
        const HostRun reference = runIn(scratch, nullptr);
        ASSERT_EQ(reference.status, 0);
        EXPECT_EQ(reference.after, reference.before);
        for (const HostEnvironment& environment : kHostEnvironments) {
            SCOPED_TRACE(environment.name);
            const HostRun run = runIn(scratch, &environment);
            ASSERT_EQ(run.before.rounding, environment.rounding);  // the host's setting took
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.console, reference.console);
            EXPECT_EQ(run.outputs.report, reference.outputs.report);
            EXPECT_EQ(run.outputs.plot, reference.outputs.plot);
            EXPECT_EQ(run.outputs.log, reference.outputs.log);
            EXPECT_EQ(run.after.rounding, run.before.rounding);
            EXPECT_EQ(run.after.raisedFlags, run.before.raisedFlags);
            EXPECT_EQ(run.after.mxcsr, run.before.mxcsr);
            EXPECT_EQ(run.after.x87ControlWord, run.before.x87ControlWord);
        }
    }
}

}  // namespace
}  // namespace morvex
