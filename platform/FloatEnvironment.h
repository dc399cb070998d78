// The floating-point environment a call into the library computes in. The settlements
// depend on round-to-nearest arithmetic with denormals kept, and the C library's number
// parsing follows the rounding mode, so whatever environment the host set, the run uses
// the pinned one, and the host finds its own again when the call returns.
#pragma once

#include <cstdint>

#if !(defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)))
#include <cfenv>
#endif

namespace morvex {

// x86 MXCSR while pinned: the six exceptions masked (bits 7-12), round to nearest,
// flush-to-zero (bit 15) and denormals-are-zero (bit 6) off, no flag raised. The value a
// thread starts with on Linux and Windows.
inline constexpr std::uint32_t kPinnedMxcsr = 0x1F80;

// x87 control word while pinned: the platform's default, every exception masked and round
// to nearest; the precision is the 64-bit significand FNINIT gives on Linux and the 53-bit
// one the Microsoft runtime starts threads with. Set on 64-bit x86 too, where the run
// computes in SSE registers but the C library reads the rounding mode from this word.
#ifdef _WIN32
inline constexpr std::uint16_t kPinnedX87ControlWord = 0x027F;
#else
inline constexpr std::uint16_t kPinnedX87ControlWord = 0x037F;
#endif

// While it lives, the calling thread computes in the pinned environment with no exception
// flag raised; its destruction gives back the caller's environment exactly, the caller's
// sticky flags included and the flags the call raised dropped. On x86 with GCC, Clang or
// MinGW that is MXCSR and the x87 environment; elsewhere the C library's fenv_t, pinned to
// the default environment rounding to nearest.
class PinnedFloatEnvironment {
public:
    PinnedFloatEnvironment() noexcept;
    ~PinnedFloatEnvironment();
    PinnedFloatEnvironment(const PinnedFloatEnvironment&) = delete;
    PinnedFloatEnvironment& operator=(const PinnedFloatEnvironment&) = delete;

private:
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    std::uint32_t mxcsr_ = 0;
    std::uint32_t x87Environment_[7] = {};  // FNSTENV's 28-byte image, control word first
#else
    std::fenv_t saved_{};
#endif
};

}  // namespace morvex
