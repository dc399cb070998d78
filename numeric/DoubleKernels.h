// The fast paths of sinDouble, atan2Double and expDouble, shared by the scalar functions
// (numeric/PortableMath) and the vector forms of the first two (numeric/DoubleLanes), which perform
// the same operations lane by lane, and the sine's refined path. Each path evaluates its function
// as a double-double hi + lo together with a bound on the error of that sum, and its result is
// taken only when every real within the bound of hi + lo rounds to one double (Ziv's rounding
// test); otherwise the next path decides, the accurate path (numeric/AccurateMath) last. The bounds
// are derived in the comments beside them and checked against MPFR by the tests. Built from IEEE
// basic operations only, without fused multiply-adds.
#pragma once

#include <cmath>
#include <cstddef>

#include "numeric/DoubleDouble.h"

namespace morvex {

// --- error-free transformations --------------------------------------------------------------

// Knuth's TwoSum: s + e == a + b exactly, whatever the magnitudes.
inline DoubleDouble twoSum(double a, double b) {
    const double s = a + b;
    const double bPart = s - a;
    const double e = (a - (s - bPart)) + (b - bPart);
    return {s, e};
}

// Dekker's Fast2Sum: s + e == a + b exactly, given |a| >= |b| (or a == 0).
inline DoubleDouble fastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Veltkamp's split with the constant 2^27 + 1: a == hi + lo, each part with at most 26
// significant bits, so products of parts are exact.
inline DoubleDouble split(double a) {
    constexpr double kSplitter = 134217729.0;
    const double t = kSplitter * a;
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// Dekker's TwoProduct: p + e == a * b exactly (no overflow or underflow within).
inline DoubleDouble twoProduct(double a, double b) {
    const double p = a * b;
    const DoubleDouble as = split(a);
    const DoubleDouble bs = split(b);
    const double e = (((as.hi * bs.hi - p) + as.hi * bs.lo) + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

// TwoProduct for a factor c with at most 26 significant bits (a multiple of 1/64 up to 1, or a
// table's cosine head): c splits into itself and zero, so only x is split and two of Dekker's
// terms vanish.
inline DoubleDouble twoProductShort(double c, double x) {
    const double p = c * x;
    const DoubleDouble xs = split(x);
    return {p, (c * xs.hi - p) + c * xs.lo};
}

// a - b for double-doubles, normalised.
inline DoubleDouble subtract(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble head = twoSum(a.hi, -b.hi);
    return fastTwoSum(head.hi, head.lo + (a.lo - b.lo));
}

// a + b for double-doubles, normalised, whatever the magnitudes and signs: within about 2^-105
// of |a| + |b|.
inline DoubleDouble add(DoubleDouble a, DoubleDouble b) {
    const DoubleDouble head = twoSum(a.hi, b.hi);
    return twoSum(head.hi, head.lo + (a.lo + b.lo));
}

// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer,
// ties to even, in the default rounding mode.
inline double nearestInteger(double v) {
    constexpr double kRoundingShift = 0x1.8p+52;
    return (v + kRoundingShift) - kRoundingShift;
}

// --- the rounding test -----------------------------------------------------------------------

// hi + lo and a bound on its distance from the exact value.
struct BoundedSum {
    double hi;
    double lo;
    double bound;
};

// Whether every real within v.bound of v.hi + v.lo rounds to the same double, which is then
// stored in `result`. Rounding to nearest is monotonic, so it suffices that the two ends round
// alike; the ends lo -+ bound are rounded themselves, by at most 2^-53 of |lo| + bound, which
// every bound below leaves room for.
inline bool roundsToOneDouble(const BoundedSum& v, double& result) {
    const double low = v.hi + (v.lo - v.bound);
    const double high = v.hi + (v.lo + v.bound);
    result = low;
    return low == high;
}

// --- sin -------------------------------------------------------------------------------------

// Below 2^-26, sin x = x - x^3/6 + ... lies within half an ulp of x (x^2/6 < 2^-54, below the
// half ulp even at a power of two), and x is the correctly rounded result.
inline constexpr double kSinTinyArgument = 0x1p-26;
// The fast path covers [2^-26, 1.625], past pi/2: the engine's arguments lie in (0, pi/2].
inline constexpr double kSinFastPathLimit = 1.625;

// sin and cos of n/128 for n = 0..208, from a 600-bit evaluation (mpmath): the breakpoints of
// the table reduction. The sine is the nearest double and the double nearest the remainder; the
// cosine is the number nearest to it with 26 significant bits, so that its products with halves
// of a split double are exact, and the double nearest the remainder (together within 2^-79).
struct SinCosEntry {
    double sinHi;
    double sinLo;
    double cosHead;
    double cosTail;
};
inline constexpr SinCosEntry kSinCosOf128ths[209] = {
    {0x0.0p+0, 0x0.0p+0, 0x1.0000000000000p+0, 0x0.0p+0},  // 0
    {0x1.fffeaaaaeeeefp-8, -0x1.e45e2ec67b77cp-62, 0x1.fffc000000000p-1, 0x1.555527d280680p-33},  // 1
    {0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63, 0x1.fff0000000000p-1, 0x1.55549f4a28a28p-29},  // 2
    {0x1.7ff7001033255p-6, 0x1.efe2b51527336p-64, 0x1.ffdc008000000p-1, -0x1.4008199464946p-29},  // 3
    {0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60, 0x1.ffc0018000000p-1, -0x1.556c16a76a892p-28},  // 4
    {0x1.3feb2b12d45d5p-5, 0x1.4ec54203d1c11p-60, 0x1.ff9c038000000p-1, -0x1.f5ac22f33705ap-28},  // 5
    {0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59, 0x1.ff70068000000p-1, 0x1.fefccf674c4aap-28},  // 6
    {0x1.bfc6d78586dacp-5, 0x1.8e4fd03dbf236p-62, 0x1.ff3c0c8000000p-1, 0x1.03a31290adb7cp-33},  // 7
    {0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59, 0x1.ff00158000000p-1, -0x1.5b059659af8f1p-28},  // 8
    {0x1.1fc343d808befp-4, -0x1.f3d32e6f3be4fp-58, 0x1.febc220000000p-1, 0x1.5477cf85e4d25p-28},  // 9
    {0x1.3facb12d1755bp-4, -0x1.921915299468bp-58, 0x1.fe70340000000p-1, 0x1.29ef6ee340bcdp-29},  // 10
    {0x1.5f911fd10b737p-4, -0x1.0184f02be9102p-58, 0x1.fe1c4c0000000p-1, 0x1.e439f57ea5637p-28},  // 11
    {0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60, 0x1.fdc06c0000000p-1, -0x1.0328c96737ea5p-30},  // 12
    {0x1.9f4902d55d1f9p-4, 0x1.2696d7eac1dc1p-58, 0x1.fd5c948000000p-1, 0x1.a1effff68c4bap-28},  // 13
    {0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58, 0x1.fcf0c80000000p-1, 0x1.d33623d47af0ep-34},  // 14
    {0x1.dee6f16c1cce6p-4, -0x1.50f8e2fb71673p-59, 0x1.fc7d078000000p-1, 0x1.a3791083ae922p-30},  // 15
    {0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59, 0x1.fc01550000000p-1, 0x1.3eade9b6d1e6ap-28},  // 16
    {0x1.0f3378ddd71d1p-3, 0x1.d8468724f0f9ep-57, 0x1.fb7db28000000p-1, 0x1.ff034aa43b5bfp-28},  // 17
    {0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57, 0x1.faf2228000000p-1, -0x1.c3b42d0a95671p-29},  // 18
    {0x1.2ee285e4ab88fp-3, -0x1.e4d0f05dee058p-57, 0x1.fa5ea68000000p-1, -0x1.f1e486fdf64b2p-28},  // 19
    {0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57, 0x1.f9c3408000000p-1, 0x1.3e621438b6d61p-28},  // 20
    {0x1.4e7ea4dc5f27bp-3, 0x1.949db2ac072fcp-58, 0x1.f91ff40000000p-1, 0x1.ba6807417e059p-32},  // 21
    {0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57, 0x1.f874c30000000p-1, -0x1.e1130a7194538p-29},  // 22
    {0x1.6e05dc05a4d4cp-3, -0x1.32c5c8b81c919p-66, 0x1.f7c1b00000000p-1, -0x1.0021dc31eab79p-29},  // 23
    {0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59, 0x1.f706be0000000p-1, -0x1.84c791698c80cp-31},  // 24
    {0x1.8d7632efaa944p-3, -0x1.20fa262cbb953p-57, 0x1.f643f00000000p-1, -0x1.47d532d29fea8p-29},  // 25
    {0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58, 0x1.f579490000000p-1, -0x1.804c3470e2f96p-28},  // 26
    {0x1.accdb297a0765p-3, -0x1.9883b57d6cdeap-58, 0x1.f4a6cc0000000p-1, -0x1.70e2c35d841e2p-28},  // 27
    {0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57, 0x1.f3cc7c0000000p-1, 0x1.d9e8b6f6f2e29p-28},  // 28
    {0x1.cc0a6588289a3p-3, -0x1.868d09bc87c6bp-57, 0x1.f2ea5d8000000p-1, -0x1.58002519def50p-30},  // 29
    {0x1.db9e15fb5a5d0p-3, -0x1.32e20d6cc6fc2p-57, 0x1.f200730000000p-1, 0x1.0cc93e6e50106p-30},  // 30
    {0x1.eb2a57f8ae5a3p-3, -0x1.0be06af572cebp-57, 0x1.f10ec08000000p-1, 0x1.c5873b7641c9ep-29},  // 31
    {0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57, 0x1.f0154a0000000p-1, -0x1.0422bd161f0b3p-30},  // 32
    {0x1.0515cbf65155cp-2, -0x1.9b8c29dfd8ec7p-56, 0x1.ef14130000000p-1, 0x1.a5e4b6aaf27b9p-34},  // 33
    {0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56, 0x1.ee0b1f8000000p-1, 0x1.e0788dfc805b9p-28},  // 34
    {0x1.14861aa94ddebp-2, -0x1.be881b5b615a4p-57, 0x1.ecfa748000000p-1, -0x1.95082f855b429p-28},  // 35
    {0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56, 0x1.ebe2150000000p-1, -0x1.1220b0817cf89p-30},  // 36
    {0x1.23e52111aaf36p-2, -0x1.4f080334eff18p-56, 0x1.eac2060000000p-1, 0x1.bbaf4f12c1d54p-29},  // 37
    {0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57, 0x1.e99a4c0000000p-1, 0x1.d3e6c15bb369dp-28},  // 38
    {0x1.3331e94049f87p-2, 0x1.e0cb6b40c302cp-56, 0x1.e86aec0000000p-1, -0x1.acac253634281p-30},  // 39
    {0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63, 0x1.e733ea0000000p-1, 0x1.93d3fa6f5d32bp-33},  // 40
    {0x1.426b7e69ee697p-2, -0x1.f09c75705c59fp-56, 0x1.e5f54b8000000p-1, -0x1.e48b17d029e06p-28},  // 41
    {0x1.4a00c9b0f3d20p-2, 0x1.823ba6bb08eadp-56, 0x1.e4af148000000p-1, 0x1.95224dd2e6bfap-28},  // 42
    {0x1.5190ecf68a77ap-2, 0x1.b357155eef0f3p-56, 0x1.e3614b8000000p-1, -0x1.7f295b24ef275p-29},  // 43
    {0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57, 0x1.e20bf48000000p-1, 0x1.acd6c0f4cfa8ap-29},  // 44
    {0x1.60a1429078775p-2, 0x1.b1fd80ba89133p-58, 0x1.e0af158000000p-1, 0x1.01ede707fa39cp-28},  // 45
    {0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56, 0x1.df4ab40000000p-1, -0x1.4278a278b62a0p-29},  // 46
    {0x1.6f9b8e33a0255p-2, 0x1.42bc14ee9da0dp-56, 0x1.ddded50000000p-1, 0x1.e451abc2fe6e5p-30},  // 47
    {0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57, 0x1.dc6b7e8000000p-1, 0x1.ccac89052cd92p-28},  // 48
    {0x1.7e7ee03c86d4ep-2, -0x1.b63bcdabf5af2p-56, 0x1.daf0b68000000p-1, 0x1.c44741b4493c5p-28},  // 49
    {0x1.85e7a12826949p-2, 0x1.8a40e9b5face0p-56, 0x1.d96e830000000p-1, -0x1.1cac47004f215p-30},  // 50
    {0x1.8d4a4a774992fp-2, 0x1.44a02ea766326p-56, 0x1.d7e4e98000000p-1, -0x1.e84b613b77035p-33},  // 51
    {0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56, 0x1.d653f08000000p-1, -0x1.837f80bb11b22p-30},  // 52
    {0x1.9bfce02e80510p-2, 0x1.09e39a320b0a4p-56, 0x1.d4bb9e0000000p-1, 0x1.c619e07cd2edep-29},  // 53
    {0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58, 0x1.d31bf90000000p-1, -0x1.3941fce19f22dp-28},  // 54
    {0x1.aa95b63a09277p-2, -0x1.6293eb13c0381p-57, 0x1.d175070000000p-1, 0x1.3eca7821aa564p-28},  // 55
    {0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56, 0x1.cfc6cf8000000p-1, 0x1.2956cfb16b6aap-28},  // 56
    {0x1.b913e30dbac43p-2, -0x1.e38ad2f6c3ff1p-56, 0x1.ce11590000000p-1, 0x1.3505ca8f89cdep-30},  // 57
    {0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57, 0x1.cc54aa0000000p-1, 0x1.594b970a770b1p-28},  // 58
    {0x1.c7767ec7fd19ep-2, -0x1.eb14d1a3d5826p-58, 0x1.ca90ca0000000p-1, -0x1.cc17a8a3540a4p-32},  // 59
    {0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57, 0x1.c8c5bf8000000p-1, 0x1.9c35086acf468p-30},  // 60
    {0x1.d5bca34047661p-2, 0x1.28a44a75fc29cp-56, 0x1.c6f3920000000p-1, 0x1.17ca7545f1202p-30},  // 61
    {0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56, 0x1.c51a488000000p-1, 0x1.c58baef72225ep-28},  // 62
    {0x1.e3e56c1582a69p-2, -0x1.0a4821099f88fp-58, 0x1.c339eb0000000p-1, 0x1.ddd808d542846p-33},  // 63
    {0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58, 0x1.c152808000000p-1, -0x1.a482b06248445p-29},  // 64
    {0x1.f1eff6bc4f97bp-2, 0x1.17212f8a7525cp-56, 0x1.bf64108000000p-1, 0x1.e75366def5c59p-33},  // 65
    {0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58, 0x1.bd6ea30000000p-1, 0x1.0294f52637799p-29},  // 66
    {0x1.ffdb628d2f57ap-2, 0x1.f4a992e905b6ap-57, 0x1.bb72400000000p-1, -0x1.9cf0cdd1a85b7p-29},  // 67
    {0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55, 0x1.b96eef0000000p-1, -0x1.4ef7e3eba5c34p-30},  // 68
    {0x1.06d3686946e5bp-1, 0x1.3f5ae4538ff1bp-55, 0x1.b764b88000000p-1, -0x1.a47d9f3eb0918p-28},  // 69
    {0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55, 0x1.b553a40000000p-1, 0x1.0c104e0c7fbcap-29},  // 70
    {0x1.0da8b26b5672ep-1, -0x1.a58def0bee909p-55, 0x1.b33bba8000000p-1, 0x1.391290f53528fp-30},  // 71
    {0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55, 0x1.b11d040000000p-1, 0x1.62a4c623baac4p-29},  // 72
    {0x1.146d21f8b7f82p-1, 0x1.bf9535e2739a8p-56, 0x1.aef7890000000p-1, 0x1.85e93a607c9d8p-28},  // 73
    {0x1.17c8e5f2eedb0p-1, 0x1.35e57102e2488p-57, 0x1.accb528000000p-1, -0x1.09621a9c1255dp-29},  // 74
    {0x1.1b204acb02fddp-1, -0x1.f190c70cbb5fep-58, 0x1.aa98688000000p-1, 0x1.844897fc8f854p-32},  // 75
    {0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56, 0x1.a85ed40000000p-1, 0x1.b9f0168cdf032p-28},  // 76
    {0x1.21c1c1b0394cfp-1, 0x1.e5b324b23aa31p-58, 0x1.a61e9e8000000p-1, -0x1.b4f2a153e678fp-30},  // 77
    {0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56, 0x1.a3d7d00000000p-1, 0x1.a95ee752e48a2p-28},  // 78
    {0x1.28511c917a067p-1, -0x1.01df1d9a16b70p-55, 0x1.a18a728000000p-1, 0x1.aee445032bc4bp-29},  // 79
    {0x1.2b91dea88421ep-1, -0x1.fa371db216ab0p-55, 0x1.9f368f0000000p-1, -0x1.37683da3a4019p-28},  // 80
    {0x1.2ecdf279a3082p-1, 0x1.d3557e0e7e37ep-55, 0x1.9cdc2e0000000p-1, 0x1.f92f2e27f3222p-28},  // 81
    {0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55, 0x1.9a7b5a0000000p-1, 0x1.b5328a2e459fap-28},  // 82
    {0x1.3537db9be0367p-1, 0x1.b327e7af040f0p-57, 0x1.98141c8000000p-1, -0x1.e8f677c5c00ffp-28},  // 83
    {0x1.386597456282bp-1, -0x1.10fada93b07a8p-56, 0x1.95a67e0000000p-1, 0x1.963f97a0812efp-34},  // 84
    {0x1.3b8e715a2840ap-1, -0x1.97653a7d2f07ap-56, 0x1.9332890000000p-1, 0x1.36cf48c891200p-28},  // 85
    {0x1.3eb25d36cd53ap-1, -0x1.be570e1570fc0p-58, 0x1.90b8478000000p-1, 0x1.376bdb780a77bp-31},  // 86
    {0x1.41d14e4ba6790p-1, 0x1.4608fd287ecf5p-55, 0x1.8e37c30000000p-1, 0x1.ecd6875ce2da5p-32},  // 87
    {0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55, 0x1.8bb1058000000p-1, 0x1.2ee48030c7c08p-28},  // 88
    {0x1.48000e431159fp-1, -0x1.b194a7463ed10p-55, 0x1.8924198000000p-1, 0x1.761c7dc48d9c4p-31},  // 89
    {0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61, 0x1.8691090000000p-1, -0x1.442c9cecc7002p-28},  // 90
    {0x1.4e1a4e54ed51bp-1, -0x1.a492f89b7c76ap-55, 0x1.83f7de0000000p-1, -0x1.8fe3600454b3ep-29},  // 91
    {0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55, 0x1.8158a30000000p-1, 0x1.916d5ce21746fp-29},  // 92
    {0x1.541facddbb724p-1, 0x1.232c28520d391p-56, 0x1.7eb3630000000p-1, -0x1.55eb77f2f14d3p-29},  // 93
    {0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58, 0x1.7c08280000000p-1, -0x1.ec356238e7adbp-30},  // 94
    {0x1.5a0fc98813a12p-1, -0x1.d82e2b7d4227bp-55, 0x1.7956fd0000000p-1, -0x1.404d5eb564eddp-28},  // 95
    {0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55, 0x1.769fec8000000p-1, -0x1.aadee11827d5dp-29},  // 96
    {0x1.5fea4552a9e57p-1, 0x1.0b6cef7ee20b7p-55, 0x1.73e3018000000p-1, -0x1.6208be2ba75c8p-30},  // 97
    {0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55, 0x1.7120470000000p-1, -0x1.62261ebda4f5bp-31},  // 98
    {0x1.65aec2963e755p-1, 0x1.126f96b71053cp-55, 0x1.6e57c80000000p-1, 0x1.9eabcb01436f7p-34},  // 99
    {0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55, 0x1.6b898f8000000p-1, 0x1.4f7dae915ac78p-28},  // 100
    {0x1.6b5ce50b7821ap-1, -0x1.5d5158f702e0fp-57, 0x1.68b5a90000000p-1, 0x1.75b1294cadca5p-28},  // 101
    {0x1.6e2b77c40bde1p-1, -0x1.0e729857fad53p-56, 0x1.65dc200000000p-1, -0x1.0a39a3065f06dp-28},  // 102
    {0x1.70f451d0a8c40p-1, 0x1.97ede3885770dp-57, 0x1.62fcff0000000p-1, 0x1.00c8e38ec8a1cp-28},  // 103
    {0x1.73b7680dea578p-1, -0x1.2248306dc12a2p-56, 0x1.6018528000000p-1, -0x1.0a9c20ae4d688p-29},  // 104
    {0x1.7674af6f7b524p-1, 0x1.e9d3f94ac84a8p-56, 0x1.5d2e258000000p-1, -0x1.070742df9d7dfp-28},  // 105
    {0x1.792c1d0041d52p-1, -0x1.abf05eeb354ebp-55, 0x1.5a3e838000000p-1, 0x1.82407750a2a8ap-29},  // 106
    {0x1.7bdda5e28b3c2p-1, 0x1.ad1197ccd0392p-59, 0x1.5749790000000p-1, -0x1.38be06c171d6ap-28},  // 107
    {0x1.7e893f5037959p-1, 0x1.0eefbaa650c4cp-55, 0x1.544f110000000p-1, -0x1.4da6b6f3d7473p-30},  // 108
    {0x1.812ede9ae4ba4p-1, -0x1.7830adf402ddap-55, 0x1.514f580000000p-1, -0x1.420612eb85ef8p-28},  // 109
    {0x1.83ce792c1906ep-1, -0x1.f3899682b4a7dp-56, 0x1.4e4a598000000p-1, -0x1.b1ef1c664cdafp-33},  // 110
    {0x1.866804856db62p-1, 0x1.407b4e7476623p-57, 0x1.4b40220000000p-1, -0x1.65ae6bdd2079ep-32},  // 111
    {0x1.88fb7640b8da2p-1, -0x1.49987c11efaa3p-55, 0x1.4830bd8000000p-1, -0x1.598a64411001cp-32},  // 112
    {0x1.8b88c41036f4ep-1, -0x1.d1be754db84c3p-57, 0x1.451c380000000p-1, 0x1.e126a15569f3ep-28},  // 113
    {0x1.8e0fe3beb42f8p-1, 0x1.324c55de9ed0bp-55, 0x1.42029e8000000p-1, 0x1.79a8e8ccab82fp-30},  // 114
    {0x1.9090cb2fb52efp-1, -0x1.ca9146d0ee90bp-57, 0x1.3ee3fd0000000p-1, -0x1.6ab8e1c6cca9bp-28},  // 115
    {0x1.930b705f9f85ap-1, -0x1.09ae60f413f40p-61, 0x1.3bc05f8000000p-1, 0x1.674caced5b892p-30},  // 116
    {0x1.957fc963e1c22p-1, 0x1.c0b2a452022bcp-57, 0x1.3897d38000000p-1, -0x1.e06a2cd521891p-28},  // 117
    {0x1.97edcc6b1b193p-1, 0x1.93523ce2c8213p-55, 0x1.356a648000000p-1, 0x1.efec9cfd5fe6ap-29},  // 118
    {0x1.9a556fbd42ab5p-1, 0x1.293888df1395ap-57, 0x1.3238208000000p-1, -0x1.6f58a8e2d1eb3p-28},  // 119
    {0x1.9cb6a9bbce64bp-1, -0x1.4f3e7a32f8d0cp-56, 0x1.2f01130000000p-1, 0x1.32107218e30f0p-28},  // 120
    {0x1.9f1170e1d9777p-1, -0x1.c20c7e8cbc686p-55, 0x1.2bc54a0000000p-1, -0x1.092cc594cd1a5p-30},  // 121
    {0x1.a165bbc44a6f1p-1, -0x1.25d120e45579ap-55, 0x1.2884d18000000p-1, 0x1.ac97c05ecc884p-28},  // 122
    {0x1.a3b38111f8dcep-1, -0x1.10fef1d4aac33p-57, 0x1.253fb78000000p-1, -0x1.e4c2479f618d6p-29},  // 123
    {0x1.a5fab793d29c8p-1, 0x1.7482b1e8e6d85p-55, 0x1.21f6080000000p-1, 0x1.07e379bd70375p-29},  // 124
    {0x1.a83b562d00b03p-1, 0x1.ab8188d35cf69p-55, 0x1.1ea7d10000000p-1, -0x1.755111ab0c184p-29},  // 125
    {0x1.aa7553db0bb41p-1, -0x1.ddb562ca148f2p-56, 0x1.1b551f0000000p-1, 0x1.1891c3350b9bep-28},  // 126
    {0x1.aca8a7b5ffe7dp-1, 0x1.c246df8245942p-55, 0x1.17fe000000000p-1, 0x1.4ed7881c41b21p-30},  // 127
    {0x1.aed548f090ceep-1, 0x1.06374f484e288p-59, 0x1.14a2810000000p-1, -0x1.2be5d1b71edcdp-31},  // 128
    {0x1.b0fb2ed83c651p-1, 0x1.e74899d302ab4p-60, 0x1.1142af8000000p-1, -0x1.c68ff957219c2p-29},  // 129
    {0x1.b31a50d56de8fp-1, -0x1.4d46c15ba8ea7p-55, 0x1.0dde990000000p-1, -0x1.eb9cec361d1cbp-28},  // 130
    {0x1.b532a66ba039dp-1, 0x1.b34807f7101eep-55, 0x1.0a764a8000000p-1, 0x1.44346ce5fce3bp-28},  // 131
    {0x1.b74427397fca2p-1, 0x1.da351af253ee4p-55, 0x1.0709d28000000p-1, 0x1.b5caf6d1c6762p-28},  // 132
    {0x1.b94ecaf90c246p-1, -0x1.ddc6cac9b5615p-58, 0x1.03993e8000000p-1, 0x1.f000cc711bcdfp-29},  // 133
    {0x1.bb52897fb9032p-1, 0x1.953ad2e7b7f06p-55, 0x1.00249c0000000p-1, 0x1.1d33017327982p-28},  // 134
    {0x1.bd4f5abe8efb7p-1, 0x1.0882439f62e39p-56, 0x1.f957f20000000p-2, 0x1.731aaf432f656p-29},  // 135
    {0x1.bf4536c24bb85p-1, 0x1.97632053703f0p-55, 0x1.f25ec68000000p-2, 0x1.c297e1288b979p-29},  // 136
    {0x1.c13415b381c80p-1, 0x1.5202b6ee5f0cbp-55, 0x1.eb5dd20000000p-2, -0x1.b1fe07240eea8p-29},  // 137
    {0x1.c31befd6b7f98p-1, -0x1.767b85f1a5287p-55, 0x1.e4552f8000000p-2, -0x1.98a7d8409e217p-30},  // 138
    {0x1.c4fcbd8c884a5p-1, 0x1.02819c2479980p-55, 0x1.dd44fb8000000p-2, 0x1.879794d13cdefp-29},  // 139
    {0x1.c6d67751be646p-1, 0x1.d163b7b4fe389p-56, 0x1.d62d530000000p-2, -0x1.602056e09151bp-30},  // 140
    {0x1.c8a915bf75aa7p-1, 0x1.4813713bc3048p-56, 0x1.cf0e518000000p-2, -0x1.f9f7d5104a495p-31},  // 141
    {0x1.ca74918b36d3dp-1, -0x1.01b062b75945ep-55, 0x1.c7e8138000000p-2, 0x1.fc317bb213ec0p-29},  // 142
    {0x1.cc38e38715161p-1, -0x1.2b5b7581d373fp-62, 0x1.c0bab68000000p-2, -0x1.e260174dd46b3p-31},  // 143
    {0x1.cdf604a1cadcep-1, -0x1.6b50757f2fa40p-56, 0x1.b986560000000p-2, 0x1.ce82cacd9c85fp-29},  // 144
    {0x1.cfabede6d60eep-1, -0x1.2ffc3a095d6f0p-56, 0x1.b24b100000000p-2, -0x1.45881046b7973p-30},  // 145
    {0x1.d15a987e93dfcp-1, 0x1.7d89c8d349c80p-55, 0x1.ab09008000000p-2, -0x1.8fbf71bad6f8bp-31},  // 146
    {0x1.d301fdae5c2edp-1, 0x1.d977b6405c5dap-55, 0x1.a3c0450000000p-2, -0x1.335f18aa79cc7p-29},  // 147
    {0x1.d4a216d89c717p-1, 0x1.d4810b29c8736p-55, 0x1.9c70fa8000000p-2, -0x1.f9ec318b1a367p-29},  // 148
    {0x1.d63add7cf2297p-1, 0x1.3ce8111055821p-58, 0x1.951b3e0000000p-2, -0x1.9d240a85ada4ap-30},  // 149
    {0x1.d7cc4b3844e67p-1, 0x1.3f6e971be3f02p-55, 0x1.8dbf2d0000000p-2, 0x1.05ec81a19ceffp-29},  // 150
    {0x1.d95659c4dfd27p-1, 0x1.8b8af81ab5dabp-55, 0x1.865ce58000000p-2, -0x1.f54cdf008f3f6p-30},  // 151
    {0x1.dad902fa8ac87p-1, 0x1.ea5e370875907p-58, 0x1.7ef4840000000p-2, 0x1.785e66b06a528p-29},  // 152
    {0x1.dc5440cea2f54p-1, 0x1.5f6a8d4193ecdp-55, 0x1.7786270000000p-2, 0x1.6ad2341e271c3p-29},  // 153
    {0x1.ddc80d5433024p-1, -0x1.5a6ac4bf29104p-55, 0x1.7011ec0000000p-2, 0x1.500bd64871155p-30},  // 154
    {0x1.df3462bc0ac8dp-1, -0x1.367f811f38239p-55, 0x1.6897f08000000p-2, 0x1.b70d148803624p-29},  // 155
    {0x1.e0993b54d68f6p-1, -0x1.f26cc0d6a7cecp-58, 0x1.6118530000000p-2, -0x1.47e25cb89394ap-32},  // 156
    {0x1.e1f6918b35ce9p-1, 0x1.2aa8769b854d8p-56, 0x1.5993310000000p-2, -0x1.04aeb0f0b3bb3p-29},  // 157
    {0x1.e34c5fe9d17ebp-1, 0x1.f2ef95683b7d1p-61, 0x1.5208a88000000p-2, -0x1.c0b71b8df0402p-32},  // 158
    {0x1.e49aa11971ed0p-1, 0x1.cea8b9ba5d799p-55, 0x1.4a78d80000000p-2, -0x1.c9e217211e41bp-31},  // 159
    {0x1.e5e14fe11418cp-1, 0x1.f26492c1c25a0p-57, 0x1.42e3dd8000000p-2, 0x1.17b2a3b2b1582p-31},  // 160
    {0x1.e7206725fe96fp-1, -0x1.3b6c955a5bfa6p-55, 0x1.3b49d78000000p-2, 0x1.2029cebd97bc9p-30},  // 161
    {0x1.e857e1ebd5fd5p-1, -0x1.9d8e945823d2ap-56, 0x1.33aae48000000p-2, -0x1.4e48227416220p-31},  // 162
    {0x1.e987bb54b0d3dp-1, 0x1.e5972f64ee59ap-55, 0x1.2c07228000000p-2, 0x1.790a1d7e9f360p-29},  // 163
    {0x1.eaafeea12b0c4p-1, 0x1.d7af5fa4a5c74p-57, 0x1.245eb10000000p-2, -0x1.922f561c45554p-29},  // 164
    {0x1.ebd0773078ff9p-1, 0x1.832c493f96cdbp-57, 0x1.1cb1ad8000000p-2, -0x1.9d4f9799936fep-31},  // 165
    {0x1.ece9508079f14p-1, 0x1.2b2c513ff0cf6p-55, 0x1.1500378000000p-2, -0x1.664a1d665c626p-29},  // 166
    {0x1.edfa762dca17dp-1, -0x1.8f2576985043fp-57, 0x1.0d4a6d0000000p-2, 0x1.9f5fefb0f9d16p-29},  // 167
    {0x1.ef03e3f3d42a2p-1, 0x1.0572b0573c404p-59, 0x1.05906e0000000p-2, -0x1.3ac825fdda781p-30},  // 168
    {0x1.f00595ace2720p-1, -0x1.a9e1dbb927954p-55, 0x1.fba4b10000000p-3, -0x1.b9ff39fc0aa9dp-30},  // 169
    {0x1.f0ff87522f62cp-1, -0x1.fd676d1225f8cp-55, 0x1.ec20970000000p-3, 0x1.45d773e3b9fe3p-30},  // 170
    {0x1.f1f1b4fbf5b47p-1, -0x1.59a50daf183afp-55, 0x1.dc94cd0000000p-3, 0x1.1d298d2ddea10p-32},  // 171
    {0x1.f2dc1ae18002ep-1, -0x1.be7521dc7c740p-58, 0x1.cd01908000000p-3, 0x1.85ef76ddc83a0p-31},  // 172
    {0x1.f3beb55937f07p-1, 0x1.066a751243567p-55, 0x1.bd67200000000p-3, 0x1.1fc76b2a151b5p-30},  // 173
    {0x1.f49980d8b4cc7p-1, -0x1.881ca7411b5f8p-56, 0x1.adc5ba0000000p-3, 0x1.56431ff49b894p-31},  // 174
    {0x1.f56c79f4c9bc9p-1, 0x1.748799a828965p-62, 0x1.9e1d9d0000000p-3, -0x1.bb7af422ec974p-32},  // 175
    {0x1.f6379d619369dp-1, 0x1.6b296ac1928abp-55, 0x1.8e6f078000000p-3, -0x1.2b3c14fe5a818p-30},  // 176
    {0x1.f6fae7f2852ffp-1, 0x1.bff352db569cfp-58, 0x1.7eba380000000p-3, 0x1.2054cda5dd58fp-32},  // 177
    {0x1.f7b6569a75cf8p-1, -0x1.14cbbb7799b36p-56, 0x1.6eff6e0000000p-3, -0x1.7ba839a37701ap-30},  // 178
    {0x1.f869e66baba2ap-1, 0x1.682bd8ff6b69cp-56, 0x1.5f3ee78000000p-3, 0x1.c455d4f3d1540p-31},  // 179
    {0x1.f9159497e853fp-1, 0x1.66c77a4219a37p-56, 0x1.4f78e48000000p-3, -0x1.1ca5ba182bbe7p-31},  // 180
    {0x1.f9b95e7074176p-1, 0x1.92a24bea52d3fp-56, 0x1.3fada38000000p-3, -0x1.0d640e49d0e5dp-30},  // 181
    {0x1.fa55416628652p-1, 0x1.c8aa2f23a4669p-55, 0x1.2fdd638000000p-3, 0x1.98e1b6213db90p-31},  // 182
    {0x1.fae93b097a364p-1, 0x1.aea3fbd887df7p-55, 0x1.2008648000000p-3, -0x1.f3086b19981fdp-31},  // 183
    {0x1.fb75490a83c2cp-1, 0x1.d9fbeed39ae46p-55, 0x1.102ee50000000p-3, 0x1.ffd7be8813811p-33},  // 184
    {0x1.fbf969390dc14p-1, 0x1.b4b638645dd7ep-60, 0x1.0051250000000p-3, -0x1.5f3e4ad4a4791p-32},  // 185
    {0x1.fc7599849827bp-1, 0x1.feee53c5da7cfp-56, 0x1.e0dec70000000p-4, 0x1.ecea999698b2dp-31},  // 186
    {0x1.fce9d7fc626d9p-1, -0x1.3813d774b4301p-57, 0x1.c113c10000000p-4, 0x1.892bd51ce3b4bp-32},  // 187
    {0x1.fd5622cf734eap-1, 0x1.576f5c33de713p-55, 0x1.a141b68000000p-4, 0x1.36d44ebba1bc1p-31},  // 188
    {0x1.fdba784ca00f1p-1, 0x1.faf30ad6c4264p-55, 0x1.8169270000000p-4, 0x1.83a09237c6c36p-31},  // 189
    {0x1.fe16d6e293400p-1, -0x1.53fdcb5496323p-55, 0x1.618a920000000p-4, 0x1.772ba2b45d9b2p-32},  // 190
    {0x1.fe6b3d1fd304bp-1, -0x1.986524e28cd62p-55, 0x1.41a6770000000p-4, -0x1.4ffcc465da1a1p-31},  // 191
    {0x1.feb7a9b2c6d8bp-1, -0x1.0c8f40129a886p-56, 0x1.21bd550000000p-4, -0x1.d032c5e068d93p-35},  // 192
    {0x1.fefc1b69bcd62p-1, -0x1.baf71ed388c85p-57, 0x1.01cfac0000000p-4, 0x1.77696c4f9a44ep-31},  // 193
    {0x1.ff389132ee7c6p-1, 0x1.400f472356ae9p-55, 0x1.c3bbf88000000p-5, -0x1.bde3bb2a5767bp-32},  // 194
    {0x1.ff6d0a1c84f76p-1, -0x1.dfc688907e8c7p-55, 0x1.83d1898000000p-5, -0x1.d6d0da39c0735p-32},  // 195
    {0x1.ff9985549ce69p-1, 0x1.57aa6cfbfc93dp-55, 0x1.43e10b0000000p-5, -0x1.0bde51fc499d2p-36},  // 196
    {0x1.ffbe022949a51p-1, -0x1.4d777f5797695p-55, 0x1.03eb7d0000000p-5, 0x1.a17406efbf721p-32},  // 197
    {0x1.ffda80089810bp-1, -0x1.e60e93f33d826p-56, 0x1.87e3bf8000000p-6, -0x1.12c19b5aad1e2p-36},  // 198
    {0x1.ffeefe8090d24p-1, -0x1.76f61ed9ac801p-56, 0x1.07ea650000000p-6, 0x1.0cc3a77c5df43p-37},  // 199
    {0x1.fffb7d3f3a253p-1, -0x1.2d4934e6c1f3dp-56, 0x1.0fd9d60000000p-7, -0x1.fb610585401dbp-34},  // 200
    {0x1.fffffc12991f8p-1, 0x1.9e2c755f587f3p-57, 0x1.fb54430000000p-12, -0x1.efb56ecf0c2f3p-40},  // 201
    {0x1.fffc7ae8b279cp-1, -0x1.1fa8b32bcbba5p-55, -0x1.e049a20000000p-8, 0x1.8499509dd651ap-38},  // 202
    {0x1.fff0f9cf8ad6dp-1, -0x1.94499c0ea1419p-55, -0x1.f020838000000p-7, 0x1.0e02e91eef33ep-39},  // 203
    {0x1.ffdd78f5268bfp-1, 0x1.f41fc70ae37ddp-56, -0x1.780a3b0000000p-6, 0x1.fa2d3a8757910p-33},  // 204
    {0x1.ffc1f8a788e8dp-1, -0x1.71b49f44a9977p-55, -0x1.f7fe538000000p-6, -0x1.b06129f7dd533p-34},  // 205
    {0x1.ff9e7954b2ff2p-1, -0x1.f7be6f7dd590cp-55, -0x1.3bf5460000000p-5, -0x1.fa8d778b46292p-32},  // 206
    {0x1.ff72fb8aa1eaep-1, 0x1.bcde49aa90ec3p-58, -0x1.7be6730000000p-5, 0x1.129b0f1c027e0p-32},  // 207
    {0x1.ff3f7ff74c9a7p-1, -0x1.10dae3aca52fep-55, -0x1.bbd1b00000000p-5, 0x1.bc9611543ef00p-33},  // 208
};

// sin t - t = t^3 (-1/3! + t^2/5!) and cos t - 1 = t^2 (-1/2! + t^2/4! - t^4/6!): Taylor
// coefficients, the doubles nearest the exact rationals. With |t| <= 2^-8 the first omitted
// terms, t^7/7! and t^8/8!, are below 1.6u t^2 and 2^-63 t^2 (u = 2^-53).
inline constexpr double kSinTailSeries[2] = {-1.0 / 6.0, 1.0 / 120.0};
inline constexpr double kCosTailSeries[3] = {-0.5, 1.0 / 24.0, -1.0 / 720.0};

// Adding and subtracting 1.5 * 2^45 rounds x to a multiple of 1/128 (the breakpoint); adding
// and subtracting 1.5 * 2^18 rounds |t| <= 2^-8 to a multiple of 2^-34, a head of at most 26
// significant bits whose product with the cosine's head is exact.
inline constexpr double kSinBreakpointShift = 0x1.8p+45;
inline constexpr double kSinHeadShift = 0x1.8p+18;

// The fast path's error bound is kSinErrorPerSquare t^2 + kSinErrorAbsolute, on the unnormalised
// sum sin a + tail. With u = 2^-53: the cosine tail carries at most 4.3u of relative error (t^2,
// the series' leading sum, its product, the product by the rounded sin a), 2.2u t^2 against
// sin a <= 1; the last two additions, and the rounding test's addition of the bound to the tail,
// round by at most u t^2/2 each; the omitted t^7/7! is below 1.6u t^2 and the sine tail's
// roundings below 0.01u t^2: 5.3u t^2 in all. cos a t is exact but for the products by the tail
// of t and by the cosine's tail and the cosine's representation (2^-79 of it), together below
// 2^-85.4; the table's sine and the roundings of the low-order terms stay below 2^-103 of the
// result, itself at most 1. The constants leave a third for the rounding of the bound itself.
inline constexpr double kSinErrorPerSquare = 0x1p-50;
inline constexpr double kSinErrorAbsolute = 0x1p-84;

// sin x for x in [2^-26, 1.625]: x = a + t with a = n/128 and |t| <= 2^-8 exact (t is a multiple
// of the ulp of x below 2^-8), and
// sin x = sin a + cos a t + sin a (cos t - 1) + cos a (sin t - t)
// with the leading product's head formed exactly and the sum of the leading two exactly. The
// result is sin a + tail, not normalised: the rounding test adds the bound to the tail and
// rounds once (and the bound counts the rounding of that addition).
inline BoundedSum sinFastPath(double x) {
    const double shifted = x + kSinBreakpointShift;
    const double a = shifted - kSinBreakpointShift;
    const double t = x - a;
    const SinCosEntry& e = kSinCosOf128ths[static_cast<int>(a * 128.0)];
    const double tHead = (t + kSinHeadShift) - kSinHeadShift;
    const double tTail = t - tHead;
    const double z = t * t;
    const double sinTail = (t * z) * (kSinTailSeries[0] + z * kSinTailSeries[1]);
    const double cosTail = z * (kCosTailSeries[0] + z * (kCosTailSeries[1] + z * kCosTailSeries[2]));
    const double cosine = e.cosHead + e.cosTail;
    // sin a >= sin(1/128) > 2^-8 >= |cos a t| for n >= 1, and sin 0 = 0: Fast2Sum applies.
    const DoubleDouble head = fastTwoSum(e.sinHi, e.cosHead * tHead);
    const double small =
        ((((e.cosHead * tTail + e.cosTail * t) + e.sinLo) + cosine * sinTail) + e.sinHi * cosTail);
    return {head.hi, head.lo + small, kSinErrorPerSquare * z + kSinErrorAbsolute};
}

// Ziv's second step for sin: what the fast path's rounding test leaves (about 3 arguments in
// 10,000) is evaluated again with its reduction and identity, but with t^2, t^3/6, every
// product and every sum as double-doubles, so the error falls from 2^-50 t^2 + 2^-84 to below
// 2^-79.9 of the result. The fast path leaves results that lie near a midpoint, so about 3 in
// 10,000 of them lie near enough for this path too and go on to the accurate path: one
// argument in ten million.
// -1/6 is the nearest double and the double nearest the remainder; the other Taylor
// coefficients are the doubles nearest the exact rationals.
inline constexpr DoubleDouble kMinusSixth = {-0x1.5555555555555p-3, -0x1.5555555555555p-57};
inline constexpr double kSinRefinedSeries[3] = {1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0};
inline constexpr double kCosRefinedSeries[3] = {1.0 / 24.0, -1.0 / 720.0, 1.0 / 40320.0};

// The refined path's error bound is kSinRefinedErrorRelative |hi|. With u = 2^-53 and
// |t| <= 2^-8: the table's cosine (within 2^-80 of cos a) times t is at most 2^-88, against a
// result of at least sin(2^-8) > 2^-8.01 where n >= 1 (for n = 0 the cosine is 1 exactly);
// t^4 (1/24 - ...) in double carries 5.5u of its at most 2^-36.6, times sin a <= 2 sin x:
// 2^-85.8 of the result; the omitted t^10/10! and t^11/11!, the double parts of the products
// and the sums' roundings stay below 2^-95. So below 2^-79.9 in all; the constant leaves a
// factor 7.
inline constexpr double kSinRefinedErrorRelative = 0x1p-77;

// sin x for x in [2^-26, 1.625], the fast path's domain, in double-double:
// sin x = sin a + cos a t + sin a (cos t - 1) + cos a (sin t - t), x = a + t as in sinFastPath.
// The terms are summed smallest first.
inline BoundedSum sinRefinedPath(double x) {
    const double a = (x + kSinBreakpointShift) - kSinBreakpointShift;
    const double t = x - a;
    const SinCosEntry& e = kSinCosOf128ths[static_cast<int>(a * 128.0)];
    const DoubleDouble square = twoProduct(t, t);
    const double z = square.hi;
    // cos t - 1 = -t^2/2 + t^4 (1/24 - t^2/720 + t^4/40320): -t^2/2 exact, the rest in double.
    const double cosRest = (z * z) * (kCosRefinedSeries[0] + z * (kCosRefinedSeries[1] + z * kCosRefinedSeries[2]));
    const DoubleDouble cosMinusOne = fastTwoSum(-0.5 * z, -0.5 * square.lo + cosRest);
    // sin t - t = t^3 (-1/6 + t^2/120 - t^4/5040 + t^6/9!): t^3 = t t^2 and its product by -1/6
    // as double-doubles, the rest in double.
    const DoubleDouble cubeHead = twoProduct(t, z);
    const double cubeLo = cubeHead.lo + t * square.lo;
    const DoubleDouble sixth = twoProduct(cubeHead.hi, kMinusSixth.hi);
    const double sinRest =
        cubeHead.hi * (z * (kSinRefinedSeries[0] + z * (kSinRefinedSeries[1] + z * kSinRefinedSeries[2])));
    const DoubleDouble sinMinusT = fastTwoSum(
        sixth.hi, sixth.lo + ((cubeHead.hi * kMinusSixth.lo + cubeLo * kMinusSixth.hi) + sinRest));
    // The products by cos a = cosHead + cosTail (cosHead has 26 bits) and sin a = sinHi + sinLo.
    const DoubleDouble linearHead = twoProductShort(e.cosHead, t);
    const DoubleDouble linear = fastTwoSum(linearHead.hi, linearHead.lo + e.cosTail * t);
    const DoubleDouble sinProductHead = twoProduct(e.sinHi, cosMinusOne.hi);
    const DoubleDouble sinProduct = fastTwoSum(
        sinProductHead.hi, sinProductHead.lo + (e.sinHi * cosMinusOne.lo + e.sinLo * cosMinusOne.hi));
    const DoubleDouble cosProductHead = twoProductShort(e.cosHead, sinMinusT.hi);
    const DoubleDouble cosProduct = fastTwoSum(
        cosProductHead.hi, cosProductHead.lo + (e.cosHead * sinMinusT.lo + e.cosTail * sinMinusT.hi));
    const DoubleDouble sum = add({e.sinHi, e.sinLo}, add(linear, add(sinProduct, cosProduct)));
    return {sum.hi, sum.lo, kSinRefinedErrorRelative * std::fabs(sum.hi)};
}

// --- atan2 -----------------------------------------------------------------------------------

// atan(i/64) for i = 0..64, as the nearest double and the double nearest the remainder, from a
// 600-bit evaluation (mpmath): the breakpoints of the table reduction.
inline constexpr DoubleDouble kAtanOf64ths[65] = {
    {0x0.0p+0, 0x0.0p+0},  // 0
    {0x1.fff555bbb729bp-7, -0x1.220c39d4dff50p-61},  // 1
    {0x1.ffd55bba97625p-6, -0x1.5ec431444912cp-60},  // 2
    {0x1.7fb818430da2ap-5, -0x1.86ef8f794f105p-63},  // 3
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},  // 4
    {0x1.3f59f0e7c559dp-4, 0x1.ac4ce285df847p-58},  // 5
    {0x1.7ee182602f10fp-4, -0x1.cfb654c0c3d98p-58},  // 6
    {0x1.be39ebe6f07c3p-4, 0x1.f7b8f29a05987p-58},  // 7
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},  // 8
    {0x1.1e1fafb043727p-3, -0x1.b485914dacf8cp-59},  // 9
    {0x1.3d6eee8c6626cp-3, 0x1.61a3b0ce9281bp-57},  // 10
    {0x1.5c9811e3ec26ap-3, -0x1.054ab2c010f3dp-58},  // 11
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},  // 12
    {0x1.9a6a8e96c8626p-3, 0x1.cf601e7b4348ep-59},  // 13
    {0x1.b90d7529260a2p-3, 0x1.17b10d2e0e5abp-61},  // 14
    {0x1.d77d5df205736p-3, 0x1.c648d1534597ep-57},  // 15
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},  // 16
    {0x1.09dc597d86362p-2, 0x1.62e47390cb865p-56},  // 17
    {0x1.18bf5a30bf178p-2, 0x1.30ca4748b1bf9p-57},  // 18
    {0x1.278372057ef46p-2, -0x1.077cdd36dfc81p-56},  // 19
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},  // 20
    {0x1.44aa436c2af0ap-2, -0x1.5d5e43c55b3bap-56},  // 21
    {0x1.530ad9951cd4ap-2, -0x1.2566480884082p-57},  // 22
    {0x1.614840309cfe2p-2, -0x1.a725715711f00p-56},  // 23
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},  // 24
    {0x1.7d5604b63b3f7p-2, 0x1.69c885c2b249ap-56},  // 25
    {0x1.8b24d394a1b25p-2, 0x1.b6d0ba3748fa8p-56},  // 26
    {0x1.98cd5454d6b18p-2, 0x1.9e6c988fd0a77p-56},  // 27
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},  // 28
    {0x1.b3a911da65c6cp-2, 0x1.ae187b1ca5040p-56},  // 29
    {0x1.c0db4c94ec9f0p-2, -0x1.cc1ce70934c34p-56},  // 30
    {0x1.cde53432c1351p-2, -0x1.a2cfa4418f1adp-56},  // 31
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},  // 32
    {0x1.e77eb7f175a34p-2, 0x1.0e53dc1bf3435p-56},  // 33
    {0x1.f40dd0b541418p-2, -0x1.a3992dc382a23p-57},  // 34
    {0x1.0039c73c1a40cp-1, -0x1.b32c949c9d593p-55},  // 35
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},  // 36
    {0x1.0c6145b5b43dap-1, 0x1.974fa13b5404fp-58},  // 37
    {0x1.1255d9bfbd2a9p-1, -0x1.2bdaee1c0ee35p-58},  // 38
    {0x1.1835a88be7c13p-1, 0x1.c621cec00c301p-55},  // 39
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},  // 40
    {0x1.23b71e2cc9e6ap-1, 0x1.c421c9f38224ep-57},  // 41
    {0x1.2958e59308e31p-1, -0x1.09e73b0c6c087p-56},  // 42
    {0x1.2ee628406cbcap-1, 0x1.c5d5e9ff0cf8dp-55},  // 43
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},  // 44
    {0x1.39c391cd4171ap-1, -0x1.2304331d8bf46p-55},  // 45
    {0x1.3f13fb89e96f4p-1, 0x1.ecf8b492644f0p-56},  // 46
    {0x1.445065b795b56p-1, -0x1.f76d0163f79c8p-56},  // 47
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},  // 48
    {0x1.4e8de5bb6ec04p-1, 0x1.4a33dbeb3796cp-55},  // 49
    {0x1.538f57b89061fp-1, -0x1.1bb74abda520cp-55},  // 50
    {0x1.587d81f732fbbp-1, -0x1.5e5c9d8c5a950p-56},  // 51
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},  // 52
    {0x1.6220d115d7b8ep-1, -0x1.2b785350ee8c1p-57},  // 53
    {0x1.66d663923e087p-1, -0x1.6ea6febe8bbbap-56},  // 54
    {0x1.6b798920b3d99p-1, -0x1.a80386188c50ep-55},  // 55
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},  // 56
    {0x1.748978fba8e0fp-1, 0x1.7b2a6165884a1p-59},  // 57
    {0x1.78f6bbd5d315ep-1, 0x1.406a089803740p-55},  // 58
    {0x1.7d528289fa093p-1, 0x1.560821e2f3aa9p-55},  // 59
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},  // 60
    {0x1.85d69576cc2c5p-1, 0x1.6b66e7fc8b8c3p-57},  // 61
    {0x1.89ff5ff57f1f8p-1, -0x1.55b9a5e177a1bp-55},  // 62
    {0x1.8e17aa99cc05ep-1, -0x1.ec182ab042f61p-56},  // 63
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},  // 64
};

// pi/2 and pi as the nearest double and the double nearest the remainder (same source).
inline constexpr DoubleDouble kHalfPiDoubleDouble = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
inline constexpr DoubleDouble kPiDoubleDouble = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// atan t - t = t^3 (-1/3 + t^2/5 - t^4/7 + t^6/9): Taylor coefficients, the doubles nearest the
// exact rationals. With |t| <= 2^-7 (a hair more) the first omitted term, t^11/11, is below
// 2^-59 |t|^3.
inline constexpr double kAtanTailSeries[4] = {-1.0 / 3.0, 1.0 / 5.0, -1.0 / 7.0, 1.0 / 9.0};

// The fast path's error bound is kAtanErrorPerCube |t|^3 + kAtanErrorRelative |hi|. With
// u = 2^-53 and |t| <= 2^-7: the series term t^3 P carries at most 4.1u of relative error
// (t^2, t^3, the coefficient -1/3 and the product; the inner terms are below 2^-14 of it), the
// two additions that take it in round by u |t|^3/3 each, and leaving out the low part of t in
// the series (atan(t + tLo) = atan t + tLo - tLo t^2 + ...) costs 2u |t|^3 at most: 4.1u |t|^3
// in all. The quotient t and the table carry 2^-104 of relative error, the subtractions from
// pi/2 and pi 2^-105 of the result. The constants leave a third for the rounding of the bound.
inline constexpr double kAtanErrorPerCube = 0x1.8p-51;
inline constexpr double kAtanErrorRelative = 0x1p-100;

// Adding and subtracting 1.5 * 2^46 rounds a quotient in [0, 1] to a multiple of 1/64.
inline constexpr double kAtanBreakpointShift = 0x1.8p+46;

// The fast path's domain: a denominator within 2^-400 to 2^400, so no product below overflows
// or loses bits to underflow, and a rounded quotient of at least 2^-54; below that the scalar
// function takes the quotient itself (see atan2Double).
inline constexpr double kAtanSmallestDenominator = 0x1p-400;
inline constexpr double kAtanLargestDenominator = 0x1p+400;
inline constexpr double kAtanSmallestQuotient = 0x1p-54;

// atan2 of |y| and |x| for 0 < numerator <= denominator (the smaller magnitude over the larger),
// with `steep` when |y| > |x| and `xNegative` for a negative x: the angle in [0, pi] as
// atan q, pi/2 - atan q, pi - atan q or pi/2 + atan q. With c = i/64 nearest to the rounded
// quotient, atan q = atan c + atan t with
// t = (q - c)/(1 + c q) = (numerator - c denominator)/(denominator + c numerator), |t| <= 2^-7:
// the numerator of t is exact (Sterbenz's lemma: numerator/(c denominator) lies in [1/2, 2]),
// its denominator a double-double within 2^-106, and the quotient carries its remainder.
inline BoundedSum atan2FastPath(double numerator, double denominator, bool steep, bool xNegative) {
    const double q = numerator / denominator;
    const double c = (q + kAtanBreakpointShift) - kAtanBreakpointShift;
    const DoubleDouble cd = twoProductShort(c, denominator);
    const DoubleDouble cn = twoProductShort(c, numerator);
    const DoubleDouble n = twoSum(numerator - cd.hi, -cd.lo);
    const DoubleDouble d = fastTwoSum(denominator, cn.hi);  // c numerator <= denominator
    const double dLo = d.lo + cn.lo;
    const double t = n.hi / d.hi;
    // (n - t d)/d: the remainder n.hi - t d.hi is exact (Dekker), the rest first order; the
    // reciprocal (independent of t, so the two divisions overlap) scales it within 2^-105 of t.
    const double reciprocal = 1.0 / d.hi;
    const DoubleDouble td = twoProduct(t, d.hi);
    const double tLo = ((((n.hi - td.hi) - td.lo) + n.lo) - t * dLo) * reciprocal;
    const double z = t * t;
    const double cube = t * z;
    const double series =
        cube * (kAtanTailSeries[0] + z * (kAtanTailSeries[1] + z * (kAtanTailSeries[2] + z * kAtanTailSeries[3])));
    const DoubleDouble& base = kAtanOf64ths[static_cast<int>(c * 64.0)];
    // atan c >= atan(1/64) > 2^-7 >= |t| for i >= 1, and atan 0 = 0: Fast2Sum applies.
    const DoubleDouble head = fastTwoSum(base.hi, t);
    DoubleDouble angle = fastTwoSum(head.hi, head.lo + ((base.lo + tLo) + series));
    if (steep) angle = subtract(kHalfPiDoubleDouble, angle);
    if (xNegative) angle = subtract(kPiDoubleDouble, angle);
    return {angle.hi, angle.lo, kAtanErrorPerCube * std::fabs(cube) + kAtanErrorRelative * std::fabs(angle.hi)};
}

// --- exp -------------------------------------------------------------------------------------

// exp x = 2^m 2^(j/128) exp r, where k = 128 m + j (0 <= j < 128) is the integer nearest
// x 128/ln 2 and r = x - k ln 2/128, |r| <= ln 2/256 (a hair more where the rounded product
// picks its neighbour) < 2^-8.52. 128/ln 2 rounded only picks k. ln 2/128 is carried in three
// parts from a 600-bit evaluation (mpmath): the first two have 35 significant bits, so their
// products by |k| < 2^18 are exact, and the third is the double nearest the remainder (the
// rest is below 2^-137).
inline constexpr double kExpInverseStep = 0x1.71547652b82fep+7;
inline constexpr double kExpStepHead = 0x1.62e42fefc0000p-8;
inline constexpr double kExpStepMiddle = -0x1.c610ca86c0000p-44;
inline constexpr double kExpStepTail = -0x1.c4c67fc0d0951p-83;

// 2^(j/128) for j = 0..127 as the nearest double and the double nearest the remainder, from a
// 600-bit evaluation (mpmath): each pair within 2^-107 of its power.
inline constexpr DoubleDouble kExpTable[128] = {
    {0x1.0000000000000p+0, 0x0.0p+0},  // 0
    {0x1.0163da9fb3335p+0, 0x1.b61299ab8cdb7p-54},  // 1
    {0x1.02c9a3e778061p+0, -0x1.19083535b085dp-56},  // 2
    {0x1.04315e86e7f85p+0, -0x1.0a31c1977c96ep-54},  // 3
    {0x1.059b0d3158574p+0, 0x1.d73e2a475b465p-55},  // 4
    {0x1.0706b29ddf6dep+0, -0x1.c91dfe2b13c27p-55},  // 5
    {0x1.0874518759bc8p+0, 0x1.186be4bb284ffp-57},  // 6
    {0x1.09e3ecac6f383p+0, 0x1.1487818316136p-54},  // 7
    {0x1.0b5586cf9890fp+0, 0x1.8a62e4adc610bp-54},  // 8
    {0x1.0cc922b7247f7p+0, 0x1.01edc16e24f71p-54},  // 9
    {0x1.0e3ec32d3d1a2p+0, 0x1.03a1727c57b53p-59},  // 10
    {0x1.0fb66affed31bp+0, -0x1.b9bedc44ebd7bp-57},  // 11
    {0x1.11301d0125b51p+0, -0x1.6c51039449b3ap-54},  // 12
    {0x1.12abdc06c31ccp+0, -0x1.1b514b36ca5c7p-58},  // 13
    {0x1.1429aaea92de0p+0, -0x1.32fbf9af1369ep-54},  // 14
    {0x1.15a98c8a58e51p+0, 0x1.2406ab9eeab0ap-55},  // 15
    {0x1.172b83c7d517bp+0, -0x1.19041b9d78a76p-55},  // 16
    {0x1.18af9388c8deap+0, -0x1.11023d1970f6cp-54},  // 17
    {0x1.1a35beb6fcb75p+0, 0x1.e5b4c7b4968e4p-55},  // 18
    {0x1.1bbe084045cd4p+0, -0x1.95386352ef607p-54},  // 19
    {0x1.1d4873168b9aap+0, 0x1.e016e00a2643cp-54},  // 20
    {0x1.1ed5022fcd91dp+0, -0x1.1df98027bb78cp-54},  // 21
    {0x1.2063b88628cd6p+0, 0x1.dc775814a8495p-55},  // 22
    {0x1.21f49917ddc96p+0, 0x1.2a97e9494a5eep-55},  // 23
    {0x1.2387a6e756238p+0, 0x1.9b07eb6c70573p-54},  // 24
    {0x1.251ce4fb2a63fp+0, 0x1.ac155bef4f4a4p-55},  // 25
    {0x1.26b4565e27cddp+0, 0x1.2bd339940e9d9p-55},  // 26
    {0x1.284dfe1f56381p+0, -0x1.a4c3a8c3f0d7ep-54},  // 27
    {0x1.29e9df51fdee1p+0, 0x1.612e8afad1255p-55},  // 28
    {0x1.2b87fd0dad990p+0, -0x1.10adcd6381aa4p-59},  // 29
    {0x1.2d285a6e4030bp+0, 0x1.0024754db41d5p-54},  // 30
    {0x1.2ecafa93e2f56p+0, 0x1.1ca0f45d52383p-56},  // 31
    {0x1.306fe0a31b715p+0, 0x1.6f46ad23182e4p-55},  // 32
    {0x1.32170fc4cd831p+0, 0x1.a9ce78e18047cp-55},  // 33
    {0x1.33c08b26416ffp+0, 0x1.32721843659a6p-54},  // 34
    {0x1.356c55f929ff1p+0, -0x1.b5cee5c4e4628p-55},  // 35
    {0x1.371a7373aa9cbp+0, -0x1.63aeabf42eae2p-54},  // 36
    {0x1.38cae6d05d866p+0, -0x1.e958d3c9904bdp-54},  // 37
    {0x1.3a7db34e59ff7p+0, -0x1.5e436d661f5e3p-56},  // 38
    {0x1.3c32dc313a8e5p+0, -0x1.efff8375d29c3p-54},  // 39
    {0x1.3dea64c123422p+0, 0x1.ada0911f09ebcp-55},  // 40
    {0x1.3fa4504ac801cp+0, -0x1.7d023f956f9f3p-54},  // 41
    {0x1.4160a21f72e2ap+0, -0x1.ef3691c309278p-58},  // 42
    {0x1.431f5d950a897p+0, -0x1.1c7dde35f7999p-55},  // 43
    {0x1.44e086061892dp+0, 0x1.89b7a04ef80d0p-59},  // 44
    {0x1.46a41ed1d0057p+0, 0x1.c944bd1648a76p-54},  // 45
    {0x1.486a2b5c13cd0p+0, 0x1.3c1a3b69062f0p-56},  // 46
    {0x1.4a32af0d7d3dep+0, 0x1.9cb62f3d1be56p-54},  // 47
    {0x1.4bfdad5362a27p+0, 0x1.d4397afec42e2p-56},  // 48
    {0x1.4dcb299fddd0dp+0, 0x1.8ecdbbc6a7833p-54},  // 49
    {0x1.4f9b2769d2ca7p+0, -0x1.4b309d25957e3p-54},  // 50
    {0x1.516daa2cf6642p+0, -0x1.f768569bd93efp-55},  // 51
    {0x1.5342b569d4f82p+0, -0x1.07abe1db13cadp-55},  // 52
    {0x1.551a4ca5d920fp+0, -0x1.d689cefede59bp-55},  // 53
    {0x1.56f4736b527dap+0, 0x1.9bb2c011d93adp-54},  // 54
    {0x1.58d12d497c7fdp+0, 0x1.295e15b9a1de8p-55},  // 55
    {0x1.5ab07dd485429p+0, 0x1.6324c054647adp-54},  // 56
    {0x1.5c9268a5946b7p+0, 0x1.c4b1b816986a2p-60},  // 57
    {0x1.5e76f15ad2148p+0, 0x1.ba6f93080e65ep-54},  // 58
    {0x1.605e1b976dc09p+0, -0x1.3e2429b56de47p-54},  // 59
    {0x1.6247eb03a5585p+0, -0x1.383c17e40b497p-54},  // 60
    {0x1.6434634ccc320p+0, -0x1.c483c759d8933p-55},  // 61
    {0x1.6623882552225p+0, -0x1.bb60987591c34p-54},  // 62
    {0x1.68155d44ca973p+0, 0x1.038ae44f73e65p-57},  // 63
    {0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54},  // 64
    {0x1.6c012750bdabfp+0, -0x1.2895667ff0b0dp-56},  // 65
    {0x1.6dfb23c651a2fp+0, -0x1.bbe3a683c88abp-57},  // 66
    {0x1.6ff7df9519484p+0, -0x1.83c0f25860ef6p-55},  // 67
    {0x1.71f75e8ec5f74p+0, -0x1.16e4786887a99p-55},  // 68
    {0x1.73f9a48a58174p+0, -0x1.0a8d96c65d53cp-54},  // 69
    {0x1.75feb564267c9p+0, -0x1.0245957316dd3p-54},  // 70
    {0x1.780694fde5d3fp+0, 0x1.866b80a02162dp-54},  // 71
    {0x1.7a11473eb0187p+0, -0x1.41577ee04992fp-55},  // 72
    {0x1.7c1ed0130c132p+0, 0x1.f124cd1164dd6p-54},  // 73
    {0x1.7e2f336cf4e62p+0, 0x1.05d02ba15797ep-56},  // 74
    {0x1.80427543e1a12p+0, -0x1.27c86626d972bp-54},  // 75
    {0x1.82589994cce13p+0, -0x1.d4c1dd41532d8p-54},  // 76
    {0x1.8471a4623c7adp+0, -0x1.8d684a341cdfbp-55},  // 77
    {0x1.868d99b4492edp+0, -0x1.fc6f89bd4f6bap-54},  // 78
    {0x1.88ac7d98a6699p+0, 0x1.994c2f37cb53ap-54},  // 79
    {0x1.8ace5422aa0dbp+0, 0x1.6e9f156864b27p-54},  // 80
    {0x1.8cf3216b5448cp+0, -0x1.0d55e32e9e3aap-56},  // 81
    {0x1.8f1ae99157736p+0, 0x1.5cc13a2e3976cp-55},  // 82
    {0x1.9145b0b91ffc6p+0, -0x1.dd6792e582524p-54},  // 83
    {0x1.93737b0cdc5e5p+0, -0x1.75fc781b57ebcp-57},  // 84
    {0x1.95a44cbc8520fp+0, -0x1.64b7c96a5f039p-56},  // 85
    {0x1.97d829fde4e50p+0, -0x1.d185b7c1b85d1p-54},  // 86
    {0x1.9a0f170ca07bap+0, -0x1.173bd91cee632p-54},  // 87
    {0x1.9c49182a3f090p+0, 0x1.c7c46b071f2bep-56},  // 88
    {0x1.9e86319e32323p+0, 0x1.824ca78e64c6ep-56},  // 89
    {0x1.a0c667b5de565p+0, -0x1.359495d1cd533p-54},  // 90
    {0x1.a309bec4a2d33p+0, 0x1.6305c7ddc36abp-54},  // 91
    {0x1.a5503b23e255dp+0, -0x1.d2f6edb8d41e1p-54},  // 92
    {0x1.a799e1330b358p+0, 0x1.bcb7ecac563c7p-54},  // 93
    {0x1.a9e6b5579fdbfp+0, 0x1.0fac90ef7fd31p-54},  // 94
    {0x1.ac36bbfd3f37ap+0, -0x1.f9234cae76cd0p-55},  // 95
    {0x1.ae89f995ad3adp+0, 0x1.7a1cd345dcc81p-54},  // 96
    {0x1.b0e07298db666p+0, -0x1.bdef54c80e425p-54},  // 97
    {0x1.b33a2b84f15fbp+0, -0x1.2805e3084d708p-57},  // 98
    {0x1.b59728de5593ap+0, -0x1.c71dfbbba6de3p-54},  // 99
    {0x1.b7f76f2fb5e47p+0, -0x1.5584f7e54ac3bp-56},  // 100
    {0x1.ba5b030a1064ap+0, -0x1.efcd30e54292ep-54},  // 101
    {0x1.bcc1e904bc1d2p+0, 0x1.23dd07a2d9e84p-55},  // 102
    {0x1.bf2c25bd71e09p+0, -0x1.efdca3f6b9c73p-54},  // 103
    {0x1.c199bdd85529cp+0, 0x1.11065895048ddp-55},  // 104
    {0x1.c40ab5fffd07ap+0, 0x1.b4537e083c60ap-54},  // 105
    {0x1.c67f12e57d14bp+0, 0x1.2884dff483cadp-54},  // 106
    {0x1.c8f6d9406e7b5p+0, 0x1.1acbc48805c44p-56},  // 107
    {0x1.cb720dcef9069p+0, 0x1.503cbd1e949dbp-56},  // 108
    {0x1.cdf0b555dc3fap+0, -0x1.dd83b53829d72p-55},  // 109
    {0x1.d072d4a07897cp+0, -0x1.cbc3743797a9cp-54},  // 110
    {0x1.d2f87080d89f2p+0, -0x1.d487b719d8578p-54},  // 111
    {0x1.d5818dcfba487p+0, 0x1.2ed02d75b3707p-55},  // 112
    {0x1.d80e316c98398p+0, -0x1.11ec18beddfe8p-54},  // 113
    {0x1.da9e603db3285p+0, 0x1.c2300696db532p-54},  // 114
    {0x1.dd321f301b460p+0, 0x1.2da5778f018c3p-54},  // 115
    {0x1.dfc97337b9b5fp+0, -0x1.1a5cd4f184b5cp-54},  // 116
    {0x1.e264614f5a129p+0, -0x1.7b627817a1496p-54},  // 117
    {0x1.e502ee78b3ff6p+0, 0x1.39e8980a9cc8fp-55},  // 118
    {0x1.e7a51fbc74c83p+0, 0x1.2d522ca0c8de2p-54},  // 119
    {0x1.ea4afa2a490dap+0, -0x1.e9c23179c2893p-54},  // 120
    {0x1.ecf482d8e67f1p+0, -0x1.c93f3b411ad8cp-54},  // 121
    {0x1.efa1bee615a27p+0, 0x1.dc7f486a4b6b0p-54},  // 122
    {0x1.f252b376bba97p+0, 0x1.3a1a5bf0d8e43p-54},  // 123
    {0x1.f50765b6e4540p+0, 0x1.9d3e12dd8a18bp-54},  // 124
    {0x1.f7bfdad9cbe14p+0, -0x1.dbb12d006350ap-54},  // 125
    {0x1.fa7c1819e90d8p+0, 0x1.74853f3a5931ep-55},  // 126
    {0x1.fd3c22b8f71f1p+0, 0x1.2eb74966579e7p-57},  // 127
};

// exp r - 1 - r - r^2/2 = r^3 (1/3! + r/4! + r^2/5! + r^3/6! + r^4/7!): Taylor coefficients,
// the doubles nearest the exact rationals. With |r| < 2^-8.52 the first omitted term, r^8/8!,
// is below 2^-83.4.
inline constexpr double kExpSeries[5] = {1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0, 1.0 / 5040.0};

// The fast path's error bound is kExpErrorRelative hi. With u = 2^-53 and |rHi| < 2^-8.52:
// the cubic term rHi^3 P(rHi), below 2^-28.17, carries at most 5.5u of relative error (the
// coefficient 1/6, rHi^2, rHi^3, the series' two sums, whose inner terms are below 2^-10 of it,
// and the product): 2^-78.6. The tail's last addition rounds by at most u 2^-28.1 = 2^-81.1; the
// omitted r^8/8! is below 2^-83.4, and the omitted rLo (exp rHi - 1 - rHi - rHi^2/2) below 2^-89
// (|rLo| <= 2^-61.8); the reduction and the other roundings in p stay below 2^-110. So p.hi +
// p.lo lies within 2^-78.3 of exp r - 1, and that is 2^-78.3 of the result (exp r >= 0.997).
// The table (2^-107), the neglected T.lo p.lo and the four roundings of the low sum (its terms
// below 2^-51.4) add less than 2^-101. The constant leaves a factor 2.4 for the rounding of the
// bound and of the rounding test's additions (2^-104); MPFR finds at most 0.23 of it
// (tests/numeric/DoubleKernelsTest). About one result in ten million lies within it of a
// midpoint between two doubles and is left to the accurate path.
inline constexpr double kExpErrorRelative = 0x1p-77;

// hi + lo within bound of exp x / 2^exponent: the mantissa of exp x, in [0.997, 2.006), and
// the power of two that scales it. Rounding the mantissa to a double and then scaling it is
// exact wherever the result is a normal double.
struct ScaledSum {
    BoundedSum mantissa;
    int exponent;
};

// exp x for |x| <= 710 (|k| < 2^18; expDouble's domain gives exponents -1022 to 1024), as
// 2^m (T.hi + T.lo) (1 + p) with T = 2^(j/128) and p = exp r - 1 as the double-double p.hi +
// p.lo. r = x - k ln 2/128 is the double-double rHi + rLo: x - k head is exact (Sterbenz's
// lemma, or k = 0), and so is the sum with k middle (TwoSum); k tail and the rounding of its
// difference stay below 2^-113. Then
// exp r - 1 = rHi + rHi^2/2 + rHi^3 P(rHi) + rLo (1 + rHi + rHi^2/2) + O(2^-88),
// with rHi^2 exact (TwoProduct) and the leading sum exact (Fast2Sum, |rHi| >= rHi^2/2).
inline ScaledSum expFastPath(double x) {
    const double k = nearestInteger(x * kExpInverseStep);
    const DoubleDouble reduced = twoSum(x - k * kExpStepHead, -(k * kExpStepMiddle));
    const double rHi = reduced.hi;
    const double rLo = reduced.lo - k * kExpStepTail;
    const DoubleDouble square = twoProduct(rHi, rHi);
    const double z = square.hi;
    const double half = 0.5 * z;
    const double series =
        (kExpSeries[0] + rHi * kExpSeries[1]) + z * ((kExpSeries[2] + rHi * kExpSeries[3]) + z * kExpSeries[4]);
    const double cubic = (rHi * z) * series;
    const DoubleDouble head = fastTwoSum(rHi, half);
    // The small terms first, the cubic term (below 2^-28.1) last, rounded once.
    const double tail = (((0.5 * square.lo + rLo * (rHi + half)) + rLo) + head.lo) + cubic;
    // |tail| may exceed |head.hi| where r is tiny: TwoSum, not Fast2Sum.
    const DoubleDouble p = twoSum(head.hi, tail);
    const int n = static_cast<int>(k);
    const DoubleDouble& t = kExpTable[n & 127];
    // T (1 + p) = T.hi + T.hi p.hi + (T.lo + T.lo p.hi + T.hi p.lo), the leading product exact
    // and its sum with T.hi >= 1 > 2 |p.hi| exact (Fast2Sum).
    const DoubleDouble product = twoProduct(t.hi, p.hi);
    const DoubleDouble sum = fastTwoSum(t.hi, product.hi);
    const double lo = sum.lo + (product.lo + (t.lo + (t.lo * p.hi + t.hi * p.lo)));
    return {{sum.hi, lo, kExpErrorRelative * sum.hi}, n >> 7};  // n >> 7 = floor(n/128)
}

}  // namespace morvex
