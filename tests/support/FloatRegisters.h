// The calling thread's x86 floating-point control and status registers, read and set
// directly: the C library's fenv functions change MXCSR and the x87 unit together and know
// nothing of flush-to-zero or denormals-are-zero. Each access is one instruction that does
// no arithmetic, so it raises nothing whatever exceptions the test has unmasked.
#pragma once

#include <cfenv>
#include <cstdint>

namespace morvex::testing {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

inline constexpr std::uint32_t kMxcsrFlushToZero = 0x8000;
inline constexpr std::uint32_t kMxcsrDenormalsAreZero = 0x0040;

inline std::uint32_t readMxcsr() {
    std::uint32_t value = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(value) : : "memory");
    return value;
}

inline void writeMxcsr(std::uint32_t value) { __asm__ __volatile__("ldmxcsr %0" : : "m"(value) : "memory"); }

inline std::uint16_t readX87ControlWord() {
    std::uint16_t value = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(value) : : "memory");
    return value;
}

inline std::uint16_t readX87StatusWord() {
    std::uint16_t value = 0;
    __asm__ __volatile__("fnstsw %0" : "=m"(value) : : "memory");
    return value;
}

#else

// No such registers: reads give 0 and writes do nothing, so a test that also looks at
// them through the C library runs unchanged.
inline std::uint32_t readMxcsr() { return 0; }
inline void writeMxcsr(std::uint32_t) {}
inline std::uint16_t readX87ControlWord() { return 0; }

#endif

// The calling thread's whole floating-point environment, given back when it goes out of
// scope, also when an assertion leaves the test early. MXCSR is put back by hand: the
// mingw-w64 runtime's fegetenv does not store it and its fesetenv leaves it as it finds it,
// so a rounding mode set through fesetround would stay in the SSE unit for the tests that
// run later in the same process.
class SavedFloatEnvironment {
public:
    SavedFloatEnvironment() : mxcsr_(readMxcsr()) { std::fegetenv(&environment_); }
    ~SavedFloatEnvironment() {
        std::fesetenv(&environment_);
        writeMxcsr(mxcsr_);
    }
    SavedFloatEnvironment(const SavedFloatEnvironment&) = delete;
    SavedFloatEnvironment& operator=(const SavedFloatEnvironment&) = delete;

private:
    std::fenv_t environment_;
    std::uint32_t mxcsr_;
};

}  // namespace morvex::testing
