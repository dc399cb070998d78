#include "platform/FloatEnvironment.h"

namespace morvex {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

// Out of line on purpose: at a call the x87 register stack is empty under every x86 ABI,
// so the tag word FLDENV restores describes no live value of the caller's.
PinnedFloatEnvironment::PinnedFloatEnvironment() noexcept {
    const std::uint32_t pinnedMxcsr = kPinnedMxcsr;
    const std::uint16_t pinnedControlWord = kPinnedX87ControlWord;
    // FNSTENV masks every x87 exception once it has stored the environment; FNCLEX then
    // drops the caller's flags, so FLDCW (a waiting instruction) finds no pending exception
    // to raise whatever the caller had unmasked.
    __asm__ __volatile__(
        "stmxcsr %0\n\t"
        "fnstenv %1\n\t"
        "fnclex\n\t"
        "fldcw %3\n\t"
        "ldmxcsr %2"
        : "=m"(mxcsr_), "=m"(x87Environment_)
        : "m"(pinnedMxcsr), "m"(pinnedControlWord)
        : "memory");
}

PinnedFloatEnvironment::~PinnedFloatEnvironment() {
    __asm__ __volatile__(
        "fldenv %0\n\t"
        "ldmxcsr %1"
        :
        : "m"(x87Environment_), "m"(mxcsr_)
        : "memory");
}

#else

PinnedFloatEnvironment::PinnedFloatEnvironment() noexcept {
    std::fegetenv(&saved_);
    // The default environment clears the flags and, where the unit has them, turns off
    // flush-to-zero and traps; the rounding is set again in case a platform's default
    // is not to nearest.
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(FE_TONEAREST);
}

PinnedFloatEnvironment::~PinnedFloatEnvironment() { std::fesetenv(&saved_); }

#endif

}  // namespace morvex
