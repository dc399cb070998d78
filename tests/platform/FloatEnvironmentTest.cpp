#include "platform/FloatEnvironment.h"

#include <cfenv>
#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "support/FloatRegisters.h"

namespace morvex {
namespace {

// Arithmetic whose result shows the environment it ran in. Three quarters of an ulp of 1
// added to +1 and to -1: only round to nearest gives 1 + ulp in magnitude both times
// (upward fails the negative, downward the positive, toward zero both). Halving the least
// normal float is 0 with flush-to-zero; doubling a denormal is 0 with denormals-are-zero.
// The C library reads 0.1 (nearest is above it) and 0.3 (nearest is below it) in the
// current rounding mode.
struct ArithmeticProbe {
    float positiveSum = 0.0f;
    float negativeSum = 0.0f;
    float halvedLeastNormal = 0.0f;
    float doubledDenormal = 0.0f;
    double parsedTenth = 0.0;
    double parsedThreeTenths = 0.0;
};

ArithmeticProbe probeArithmetic() {
    volatile float one = 1.0f;
    volatile float threeQuarterUlp = 0x1.8p-24f;
    volatile float leastNormal = 0x1p-126f;
    volatile float denormal = 0x1p-140f;
    ArithmeticProbe probe;
    probe.positiveSum = one + threeQuarterUlp;
    probe.negativeSum = -one - threeQuarterUlp;
    probe.halvedLeastNormal = leastNormal * 0.5f;
    probe.doubledDenormal = denormal * 2.0f;
    probe.parsedTenth = std::strtod("0.1", nullptr);
    probe.parsedThreeTenths = std::strtod("0.3", nullptr);
    return probe;
}

void expectRoundToNearestWithDenormals(const ArithmeticProbe& probe) {
    EXPECT_EQ(probe.positiveSum, 0x1.000002p0f);
    EXPECT_EQ(probe.negativeSum, -0x1.000002p0f);
    EXPECT_EQ(probe.halvedLeastNormal, 0x1p-127f);
    EXPECT_EQ(probe.doubledDenormal, 0x1p-139f);
    EXPECT_EQ(probe.parsedTenth, 0.1);
    EXPECT_EQ(probe.parsedThreeTenths, 0.3);
}

// Through the C library's interface alone, so it holds on every architecture.
TEST(PinnedFloatEnvironment, RoundsToNearestInsideAndGivesTheCallersModeAndFlagsBack) {
    constexpr int kRaisedByCaller = FE_DIVBYZERO | FE_OVERFLOW;
    for (const int callerRounding : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        SCOPED_TRACE(callerRounding);
        int afterRounding = 0;
        int afterFlags = 0;
        int insideRounding = 0;
        int insideFlags = 0;
        ArithmeticProbe probe;
        {
            const testing::SavedFloatEnvironment testEnvironment;
            std::feclearexcept(FE_ALL_EXCEPT);
            std::feraiseexcept(kRaisedByCaller);
            std::fesetround(callerRounding);
            {
                const PinnedFloatEnvironment pinned;
                insideRounding = std::fegetround();
                insideFlags = std::fetestexcept(FE_ALL_EXCEPT);
                probe = probeArithmetic();
            }
            afterRounding = std::fegetround();
            afterFlags = std::fetestexcept(FE_ALL_EXCEPT);
        }

        EXPECT_EQ(insideRounding, FE_TONEAREST);
        EXPECT_EQ(insideFlags, 0);
        expectRoundToNearestWithDenormals(probe);
        EXPECT_EQ(afterRounding, callerRounding);
        EXPECT_EQ(afterFlags, kRaisedByCaller);  // the probe's inexact and underflow dropped
    }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

// The caller's registers as the guard finds them. x87 control words keep bit 6, which the
// unit holds at 1; status flags are the six exception bits, with the error summary bit set
// where one of them is unmasked.
struct CallerRegisters {
    const char* what;
    std::uint32_t mxcsr;
    std::uint16_t x87Control;
    std::uint16_t x87Flags;
};

constexpr CallerRegisters kCallers[] = {
    // what                                MXCSR   x87 control x87 flags
    {"the defaults",                      0x1F80, 0x037F,     0x00},
    {"round upward",                      0x5F80, 0x0B7F,     0x00},
    {"round downward",                    0x3F80, 0x077F,     0x00},
    {"round toward zero",                 0x7F80, 0x0F7F,     0x00},
    {"flush to zero",                     0x9F80, 0x037F,     0x00},
    {"denormals are zero",                0x1FC0, 0x037F,     0x00},
    {"24-bit x87 precision",              0x1F80, 0x007F,     0x00},
    {"every exception unmasked",          0x0000, 0x0340,     0x00},
    {"every sticky flag raised",          0x1FBF, 0x037F,     0x3F},
    {"unmasked and raised (pending)",     0x003F, 0x0340,     0x3F},
    {"every bit MXCSR has, x87 chop/24",  0xFFFF, 0x0C40,     0x21},
};

// The x87 environment in FNSTENV's 28-byte image: control word in the low half of the
// first doubleword, status word in the low half of the second.
struct X87Image {
    std::uint32_t words[7];
};

X87Image storeX87Environment() {
    X87Image image{};
    __asm__ __volatile__("fnstenv %0" : "=m"(image) : : "memory");
    return image;
}

void loadX87Environment(const X87Image& image) {
    // FNCLEX first: the unit may hold a pending exception the image must not raise.
    __asm__ __volatile__("fnclex\n\tfldenv %0" : : "m"(image) : "memory");
}

struct Observed {
    std::uint32_t mxcsr = 0;
    std::uint16_t x87Control = 0;
    std::uint16_t x87Status = 0;
};

Observed observeRegisters() {
    return {testing::readMxcsr(), testing::readX87ControlWord(), testing::readX87StatusWord()};
}

TEST(PinnedFloatEnvironment, PinsMxcsrAndX87WhateverTheCallerSetAndRestoresThemExactly) {
    for (const CallerRegisters& caller : kCallers) {
        SCOPED_TRACE(caller.what);
        const std::uint32_t testMxcsr = testing::readMxcsr();
        const X87Image testX87 = storeX87Environment();  // which also masks x87 exceptions
        X87Image callerX87 = testX87;
        callerX87.words[0] = (callerX87.words[0] & 0xFFFF0000u) | caller.x87Control;
        const bool pending = (caller.x87Flags & ~caller.x87Control & 0x3F) != 0;
        callerX87.words[1] = (callerX87.words[1] & 0xFFFF7F00u) | caller.x87Flags | (pending ? 0x8080u : 0u);

        // From here to the end of the guard's scope nothing computes in the caller's
        // environment: with its exceptions unmasked, any rounding would trap.
        loadX87Environment(callerX87);
        testing::writeMxcsr(caller.mxcsr);
        const Observed before = observeRegisters();
        Observed inside;
        ArithmeticProbe probe;
        {
            const PinnedFloatEnvironment pinned;
            inside = observeRegisters();
            probe = probeArithmetic();
        }
        const Observed after = observeRegisters();
        loadX87Environment(testX87);
        testing::writeMxcsr(testMxcsr);

        ASSERT_EQ(before.mxcsr, caller.mxcsr);
        ASSERT_EQ(before.x87Control, caller.x87Control);
        ASSERT_EQ(before.x87Status & 0x3F, caller.x87Flags);
        EXPECT_EQ(inside.mxcsr, kPinnedMxcsr);
        EXPECT_EQ(inside.x87Control, kPinnedX87ControlWord);
        EXPECT_EQ(inside.x87Status & 0xFF, 0);  // flags, stack fault and error summary clear
        expectRoundToNearestWithDenormals(probe);
        EXPECT_EQ(after.mxcsr, before.mxcsr);  // the probe's flags dropped, the caller's kept
        EXPECT_EQ(after.x87Control, before.x87Control);
        EXPECT_EQ(after.x87Status, before.x87Status);
    }
}

#endif

}  // namespace
}  // namespace morvex
