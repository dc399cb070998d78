// The constants of log10Float, shared by the scalar function and its lane version
// (numeric/FloatLanes), so both read the very same doubles.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace morvex {

// log x = e ln 2 + log m, with ln 2 in two parts: the first has 42 significant bits, so e times
// it is exact for every exponent a float can have. Digits of ln 2 from a 300-bit evaluation
// (mpmath); the second part is the double nearest the remainder (the rest is below 2e-31).
inline constexpr double kLogLn2Hi = 0x1.62e42fefa3800p-1;
inline constexpr double kLogLn2Lo = 0x1.ef35793c76730p-45;
// 1/ln 10 as the nearest double and the double nearest the remainder (same source).
inline constexpr double kLogInvLn10Hi = 0x1.bcb7b1526e50ep-2;
inline constexpr double kLogInvLn10Lo = 0x1.95355baaafad3p-57;

// The split of the mantissa range at sqrt(1/2): x = m 2^e with m in [sqrt(1/2), sqrt(2)). A
// float's mantissa field from 0x3504f4 up puts m in [sqrt(1/2), 1), below it in [1, sqrt(2)).
// This is the bit pattern of 0x1.6a09e8p-1, the least float above sqrt(1/2) (0x1.6a09e667f3bcdp-1
// to double): subtracting it from a float's bits leaves the exponent e in the bits above the
// mantissa field. Any nearby split would do, as the series converges on both sides; this one
// is the one every float's result was checked with.
inline constexpr std::uint32_t kLogSqrtHalfBits = 0x3f3504f4u;
static_assert(static_cast<double>(std::bit_cast<float>(kLogSqrtHalfBits)) > 0x1.6a09e667f3bcdp-1 &&
                  static_cast<double>(std::bit_cast<float>(kLogSqrtHalfBits - 1u)) < 0x1.6a09e667f3bcdp-1,
              "the split lies between the floats on either side of sqrt(1/2)");

// log m = 2 atanh s = 2 (s + s^3/3 + s^5/5 + ...), s = (m - 1)/(m + 1): Taylor coefficients
// 1/(2k + 3) for k = 0..10, the doubles nearest the exact rationals. With |s| <= 0.1716
// (s^2 <= 0.0295) the first omitted term, 2s (s^2)^12/25, is below 2^-65 of 2s.
inline constexpr std::array<double, 11> kLogAtanhSeries = {
    1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,  1.0 / 11.0, 1.0 / 13.0,
    1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0,
};

}  // namespace morvex
