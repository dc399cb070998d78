// The constants of atanFloat's table reduction, shared by the scalar function and its lane
// version (numeric/FloatLanes), so both read the very same doubles.
#pragma once

#include <array>

#include "numeric/DoubleDouble.h"

namespace morvex {

// The breakpoints, each as the nearest double and the double nearest the remainder, from a
// 300-bit evaluation (mpmath). Entries 0..16 are atan(i/16); entries kAtanComplements + i are
// pi/2 - atan(i/16) (= atan(16/i) for i >= 1), the breakpoints for arguments above 1. One
// table of both, so a lane picks its entry with one index.
inline constexpr int kAtanComplements = 17;
inline constexpr DoubleDouble kAtanBreakpoints[2 * kAtanComplements] = {
    // atan(i/16)
    {0x0.0p+0, 0x0.0p+0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
    // pi/2 - atan(i/16)
    {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54},
    {0x1.82250768ac529p+0, -0x1.e78c96d05afcbp-58},
    {0x1.7249faa996a21p+0, 0x1.a8cc1e7480c68p-54},
    {0x1.62acbeaca61b8p+0, 0x1.c6ac9f134fa91p-60},
    {0x1.5368c951e9cfdp+0, -0x1.96f47948a99f1p-54},
    {0x1.4495d86823225p+0, 0x1.4d29adbab2a62p-54},
    {0x1.3647503caf55cp+0, 0x1.17e21d9a42c9ap-55},
    {0x1.288bfa3512419p+0, 0x1.8e684e7a2281bp-56},
    {0x1.1b6e192ebbe44p+0, 0x1.b1b466a88828ep-54},
    {0x1.0ef3c09d694b0p+0, 0x1.8fcf88aed2e80p-54},
    {0x1.031f57e54adbep+0, 0x1.338b4259c0270p-54},
    {0x1.efe068bba2275p-1, 0x1.24a3b2e61a70bp-55},
    {0x1.dac670561bb4fp-1, 0x1.a2b7f222f65e2p-55},
    {0x1.c6e6d2171bf18p-1, 0x1.f4ba8d3373e1bp-55},
    {0x1.b434ee31013fdp-1, -0x1.0520d0701d877p-55},
    {0x1.a2a25f172cfe4p-1, -0x1.d700509dad6cep-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// The same breakpoints as two columns, for the lane version's table look-ups, each padded
// with zeros to a whole number of vector registers (numeric/Lanes.h's kLookupSize, 40).
struct AtanBreakpointColumns {
    double hi[40];
    double lo[40];
};
alignas(64) inline constexpr AtanBreakpointColumns kAtanBreakpointColumns = [] {
    AtanBreakpointColumns columns{};
    for (int i = 0; i < 2 * kAtanComplements; ++i) {
        columns.hi[i] = kAtanBreakpoints[i].hi;
        columns.lo[i] = kAtanBreakpoints[i].lo;
    }
    return columns;
}();

// atan t = t - t^3/3 + t^5/5 - ...: Taylor coefficients (-1)^(k+1)/(2k + 3) for k = 0..4, as
// atan t = t + t z P(z), z = t^2. With |t| <= 1/32 the first omitted term, t^13/13, is below
// 2^-63 of t.
inline constexpr std::array<double, 5> kAtanSeries = {
    -1.0 / 3.0, 1.0 / 5.0, -1.0 / 7.0, 1.0 / 9.0, -1.0 / 11.0,
};

// atan of this float is 0x1.1a6385p-4 (a midpoint between floats) plus 2^-58 of itself: the
// plain double sum of atanFloat lands below the midpoint, so atanFloat takes a double-double
// path for it.
inline constexpr double kHardestAtanArgument = 0x1.1ad646p-4;

}  // namespace morvex
