// Fixed-point evaluation of sin, atan2 and exp to 2^-233, for the few arguments whose fast-path
// result lies too close to a midpoint between two doubles to be rounded from it. Magnitudes are
// 256-bit integers N standing for N 2^-253 (three integer bits); signs are kept apart. Products
// are truncated, so each loses less than one unit of 2^-253; the bound of every result counts
// those units. Integer arithmetic is exact, so every platform computes the same bits.
#include "numeric/AccurateMath.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "numeric/DoubleKernels.h"

namespace morvex {

namespace {

constexpr int kFractionBits = 253;

// Little-endian limbs: value = (limb[0] + limb[1] 2^64 + ...) 2^-253.
struct Fixed {
    std::uint64_t limb[4];
};

constexpr Fixed kOne = {{0, 0, 0, std::uint64_t{1} << (kFractionBits - 192)}};

// a b as the 128-bit hi 2^64 + lo.
inline void multiplyWords(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    hi = static_cast<std::uint64_t>(product >> 64);
    lo = static_cast<std::uint64_t>(product);
#else
    // Four 32-bit partial products (32-bit targets have no 128-bit type).
    constexpr std::uint64_t kLow = 0xffffffffu;
    const std::uint64_t ll = (a & kLow) * (b & kLow);
    const std::uint64_t lh = (a & kLow) * (b >> 32);
    const std::uint64_t hl = (a >> 32) * (b & kLow);
    const std::uint64_t hh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (ll >> 32) + (lh & kLow) + (hl & kLow);
    lo = (middle << 32) | (ll & kLow);
    hi = hh + (lh >> 32) + (hl >> 32) + (middle >> 32);
#endif
}

Fixed add(const Fixed& a, const Fixed& b) {
    Fixed sum{};
    std::uint64_t carry = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t partial = a.limb[k] + carry;
        const std::uint64_t total = partial + b.limb[k];
        carry = static_cast<std::uint64_t>(partial < carry) + static_cast<std::uint64_t>(total < partial);
        sum.limb[k] = total;
    }
    return sum;
}

// a - b modulo 2^256 (the difference itself when a >= b).
Fixed subtract(const Fixed& a, const Fixed& b) {
    Fixed difference{};
    std::uint64_t borrow = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t partial = a.limb[k] - borrow;
        const std::uint64_t total = partial - b.limb[k];
        borrow = static_cast<std::uint64_t>(a.limb[k] < borrow) + static_cast<std::uint64_t>(partial < b.limb[k]);
        difference.limb[k] = total;
    }
    return difference;
}

bool less(const Fixed& a, const Fixed& b) {
    for (int k = 3; k >= 0; --k) {
        if (a.limb[k] != b.limb[k]) return a.limb[k] < b.limb[k];
    }
    return false;
}

// a b 2^-253 truncated, for a b < 8.
Fixed multiply(const Fixed& a, const Fixed& b) {
    std::uint64_t product[8] = {};
    for (int i = 0; i < 4; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            std::uint64_t hi = 0;
            std::uint64_t lo = 0;
            multiplyWords(a.limb[i], b.limb[j], hi, lo);
            const std::uint64_t withLo = product[i + j] + lo;
            const std::uint64_t withCarry = withLo + carry;
            // hi <= 2^64 - 2, so the new carry fits.
            carry = hi + static_cast<std::uint64_t>(withLo < lo) + static_cast<std::uint64_t>(withCarry < withLo);
            product[i + j] = withCarry;
        }
        product[i + 4] = carry;
    }
    Fixed result{};
    for (int k = 0; k < 4; ++k) result.limb[k] = (product[k + 3] >> 61) | (product[k + 4] << 3);
    return result;
}

// a k exactly, for a k < 8.
Fixed multiplySmall(const Fixed& a, std::uint64_t k) {
    Fixed result{};
    std::uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint64_t hi = 0;
        std::uint64_t lo = 0;
        multiplyWords(a.limb[i], k, hi, lo);
        result.limb[i] = lo + carry;
        carry = hi + static_cast<std::uint64_t>(result.limb[i] < lo);
    }
    return result;
}

// a / d truncated, for 0 < d < 2^32: long division by 32-bit digits. Used for constants.
constexpr Fixed divideSmall(const Fixed& a, std::uint64_t d) {
    Fixed result{};
    std::uint64_t remainder = 0;
    for (int k = 3; k >= 0; --k) {
        std::uint64_t word = 0;
        for (int half = 1; half >= 0; --half) {
            const std::uint64_t current = (remainder << 32) | ((a.limb[k] >> (32 * half)) & 0xffffffffu);
            word |= (current / d) << (32 * half);
            remainder = current % d;
        }
        result.limb[k] = word;
    }
    return result;
}

// a 2^-shift truncated.
Fixed shiftRight(const Fixed& a, int shift) {
    Fixed result{};
    if (shift >= 256) return result;
    const int words = shift / 64;
    const int bits = shift % 64;
    for (int k = 0; k + words < 4; ++k) {
        std::uint64_t value = a.limb[k + words] >> bits;
        if (bits != 0 && k + words + 1 < 4) value |= a.limb[k + words + 1] << (64 - bits);
        result.limb[k] = value;
    }
    return result;
}

// A non-negative double below 8 that is a multiple of 2^-253, exactly.
Fixed fromDouble(double d) {
    Fixed result{};
    if (d == 0.0) return result;
    int exponent = 0;
    const double fraction = std::frexp(d, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // exact: 53 bits
    const int shift = exponent - 53 + kFractionBits;
    assert(shift >= 0 && exponent <= 3);
    const int words = shift / 64;
    const int bits = shift % 64;
    result.limb[words] = mantissa << bits;
    if (bits != 0 && words + 1 < 4) result.limb[words + 1] = mantissa >> (64 - bits);
    return result;
}

// n/d to 253 fractional bits, truncated, for n/d < 8 and d < 2^63: restoring division, one
// quotient bit at a time.
Fixed divideIntegers(std::uint64_t n, std::uint64_t d) {
    assert(d != 0 && d < (std::uint64_t{1} << 63) && n / d < 8);
    Fixed result{};
    result.limb[3] = (n / d) << (kFractionBits - 192);
    std::uint64_t remainder = n % d;
    for (int bit = kFractionBits - 1; bit >= 0; --bit) {
        remainder <<= 1;  // below 2^64: remainder < d < 2^63
        if (remainder >= d) {
            remainder -= d;
            result.limb[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
    return result;
}

// The double nearest to v 2^-253 (v at least 2^-64, so normal and with more than 128 bits below
// the rounding position), and in `decided` whether every value within `bound` units rounds to
// it too. A value that close to a midpoint is not expected (it would lie within 2^-172 of it,
// relative); it is rounded as if exact.
double roundFixed(const Fixed& v, std::uint64_t bound, bool& decided) {
    int top = 3;
    while (top > 0 && v.limb[top] == 0) --top;
    const int leading = 64 * top + 63 - std::countl_zero(v.limb[top]);
    assert(leading >= kFractionBits - 64);
    const int shift = leading - 52;  // the 53 leading bits are v >> shift
    const std::uint64_t mantissa = shiftRight(v, shift).limb[0];
    // The bits below them, and the half unit they are compared with.
    Fixed remainder = v;
    for (int k = 0; k < 4; ++k) {
        const int low = 64 * k;
        if (low >= shift) {
            remainder.limb[k] = 0;
        } else if (shift - low < 64) {
            remainder.limb[k] &= (std::uint64_t{1} << (shift - low)) - 1;
        }
    }
    Fixed half{};
    half.limb[(shift - 1) / 64] = std::uint64_t{1} << ((shift - 1) % 64);
    // Undecided when remainder - half lies in [-bound, bound]: remainder + bound - half (modulo
    // 2^256) then lies in [0, 2 bound].
    Fixed boundFixed{};
    boundFixed.limb[0] = bound;
    const Fixed offset = subtract(add(remainder, boundFixed), half);
    decided = !(offset.limb[3] == 0 && offset.limb[2] == 0 && offset.limb[1] == 0 && offset.limb[0] <= 2 * bound);
    const bool up = less(half, remainder) || (!less(remainder, half) && (mantissa & 1u) != 0);
    return std::ldexp(static_cast<double>(mantissa + static_cast<std::uint64_t>(up)), shift - kFractionBits);
}

// 1/n! for n = 0..57, by exact long division of the previous entry (each within 2 units).
constexpr int kFactorialCount = 58;
struct FactorialTable {
    Fixed inverse[kFactorialCount];
};
constexpr FactorialTable kInverseFactorials = [] {
    FactorialTable table{};
    table.inverse[0] = kOne;
    for (int n = 1; n < kFactorialCount; ++n) {
        table.inverse[n] = divideSmall(table.inverse[n - 1], static_cast<std::uint64_t>(n));
    }
    return table;
}();

// 1/(2k + 1) for k = 0..26, by long division (each within a unit).
constexpr int kOddCount = 27;
struct OddTable {
    Fixed inverse[kOddCount];
};
constexpr OddTable kInverseOdds = [] {
    OddTable table{};
    for (int k = 0; k < kOddCount; ++k) table.inverse[k] = divideSmall(kOne, static_cast<std::uint64_t>(2 * k + 1));
    return table;
}();

// pi/2 and pi, and pi/2 less kHalfPiPart1 (below), each rounded to a unit, from a 600-bit
// evaluation (mpmath).
constexpr Fixed kHalfPiFixed = {{0x0082efa98ec4e6c9u, 0x4a4093822299f31du, 0x313198a2e0370734u, 0x3243f6a8885a308du}};
constexpr Fixed kPiFixed = {{0x0105df531d89cd91u, 0x948127044533e63au, 0x62633145c06e0e68u, 0x6487ed5110b4611au}};
constexpr Fixed kHalfPiRest = {{0x0082efa98ec4e6c9u, 0x4a4093822299f31du, 0x313198a2e0370734u, 0x00000000085a308du}};
// pi/2 to 33 significant bits, so k times it is exact for k < 2^20.
constexpr double kHalfPiPart1 = 0x1.921fb54400000p+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;  // 2/pi rounded: only picks the quadrant
constexpr double kQuarterPiBelow = 0x1.921fb54442d18p-1;  // pi/4 rounded down

// atan(i/16) for i = 0..16, each rounded to a unit, from a 600-bit evaluation (mpmath).
constexpr Fixed kAtanOfSixteenthsFixed[17] = {
    {0x0000000000000000u, 0x0000000000000000u, 0x0000000000000000u, 0x0000000000000000u},  // 0
    {0xb870f53f00789716u, 0xa26338259eb3a965u, 0x6d964f25b81c5c1au, 0x01ff55bb72cfde9cu},  // 1
    {0x8bb24d5df7edb05eu, 0xde2ce55f65766b64u, 0xcb225e627cfa223bu, 0x03fab7535585edb8u},  // 2
    {0x5782d35278f3eb97u, 0x3c9d6806b41c5159u, 0xa3d85a7c40e4e3a4u, 0x05ee5ed2f396c089u},  // 3
    {0x5bd1d3b3e4a24d3bu, 0x2d53fd481c459c1bu, 0xab6e3cf7afbd10bfu, 0x07d6dd7e4b203758u},  // 4
    {0xff5a5900c1304c7bu, 0x808a48f850b2f55fu, 0x9c5abb498d27af32u, 0x09b13b9b83f5e5e6u},  // 5
    {0xc4733e5ca334908eu, 0x33d843977ae5455cu, 0x38aa32122dcfe448u, 0x0b7b0ca0f26f7847u},  // 6
    {0xc26677f8f13dd7e3u, 0x66e0040dd2161a73u, 0x6427c95e9001e713u, 0x0d327761e611fe5bu},  // 7
    {0x0e2cf16e6e962471u, 0x36e141587261cdf0u, 0x56fe445ecbc3a8d0u, 0x0ed63382b0dda7b4u},  // 8
    {0x8ab8d7b9e3cb6cbau, 0x1e22ab9b0ee9bbf7u, 0x496d41396c34a2b8u, 0x10657e94db30cfc5u},  // 9
    {0x9ea7b48da26713d6u, 0xf2314cfc0ca566ebu, 0x6b906bc2ccb886e8u, 0x11e00babdefeb3f3u},  // 10
    {0x8ef0e9a3cea75fddu, 0x9b5c8de0c2e913abu, 0x0844df1c4409fe77u, 0x1345f01cce37bb44u},  // 11
    {0xe4290cccb1989de7u, 0xdc7e10d13dd6573cu, 0x83350fe548afb593u, 0x14978fa3269ee124u},  // 12
    {0xc0880f28f889fba6u, 0x406e8568c87dffc4u, 0x028e4bc5e7ca40e1u, 0x15d58987169b1810u},  // 13
    {0x140242abec995ca6u, 0xa7af5d982298f350u, 0x7965b4aa42148887u, 0x1700a7c5784633ceu},  // 14
    {0xc6e1028cf42165a5u, 0x9ab1dd0cf5de86deu, 0x113bac588dd25f44u, 0x1819d0b7158a4cc8u},  // 15
    {0x804177d4c7627364u, 0x252049c1114cf98eu, 0x9898cc51701b839au, 0x1921fb54442d1846u},  // 16
};

// ln 2 to 42 significant bits, so m times it is exact for |m| < 2^11, and the rest, rounded
// to a unit, from a 600-bit evaluation (mpmath). 1/ln 2 rounded only picks m.
constexpr double kLn2Head = 0x1.62e42fefa3800p-1;
constexpr Fixed kLn2Rest = {{0xb141a2eb71755f45u, 0xe81e6864ce5316c5u, 0x793c7673007e5ed5u, 0x000000000001ef35u}};
constexpr double kInverseLn2 = 0x1.71547652b82fep+0;
// exp r to 1/47!: with |r| <= 0.3466 the first omitted term, r^48/48!, is below 2^-276.
constexpr int kExpTerms = 48;

// The bounds, in units of 2^-253. sin: the reduction's k (pi/2 - part1) carries k/2 units
// (k < 2^19.4), the series about 20 (each Horner step adds two units of truncation and damps
// the earlier ones by r^2 < 0.62). atan2: the quotient t two units, its series about 5, the
// table and pi half a unit each.
constexpr std::uint64_t kSinBound = std::uint64_t{1} << 20;
constexpr std::uint64_t kAtan2Bound = 64;
// exp: the reduction's m (ln 2 - head) carries |m|/2 units (|m| <= 1024), which exp r <= 1.42
// turns into 727; the series about 5 (each Horner step adds a unit of truncation and two of
// the factorial table, damped by |r| < 0.35).
constexpr std::uint64_t kExpBound = 1024;

}  // namespace

double sinAccurate(double x, bool* decided) {
    assert(x >= kSinTinyArgument && x <= 0x1p+20);
    Fixed r{};
    bool rNegative = false;
    int quadrant = 0;
    if (x <= kQuarterPiBelow) {
        r = fromDouble(x);
    } else {
        // x = k pi/2 + r, |r| <= pi/4 (a hair more where the rounded x 2/pi picks the other
        // quadrant). x - k part1 is exact (Sterbenz's lemma) and a multiple of 2^-53, k (pi/2 -
        // part1) exact but for the constant's half unit; |r| >= 2^-60.5 for every double here.
        const double k = nearestInteger(x * kTwoOverPi);
        const double head = x - k * kHalfPiPart1;
        const Fixed rest = multiplySmall(kHalfPiRest, static_cast<std::uint64_t>(k));
        const Fixed headMagnitude = fromDouble(std::fabs(head));
        if (head < 0.0) {
            r = add(headMagnitude, rest);
            rNegative = true;
        } else if (less(headMagnitude, rest)) {
            r = subtract(rest, headMagnitude);
            rNegative = true;
        } else {
            r = subtract(headMagnitude, rest);
        }
        quadrant = static_cast<int>(k) & 3;
    }
    // Taylor series in Horner's scheme on r^2, with positive coefficients and subtractions:
    // every partial sum stays positive (r^2 (n + 1)! < n!). With |r| <= 0.786 the first omitted
    // terms, r^57/57! and r^58/58!, are below 2^-262.
    const Fixed square = multiply(r, r);
    const bool cosine = (quadrant & 1) != 0;
    Fixed value{};
    if (cosine) {
        Fixed sum = kInverseFactorials.inverse[56];
        for (int n = 54; n >= 0; n -= 2) sum = subtract(kInverseFactorials.inverse[n], multiply(square, sum));
        value = sum;
    } else {
        Fixed sum = kInverseFactorials.inverse[55];
        for (int n = 53; n >= 1; n -= 2) sum = subtract(kInverseFactorials.inverse[n], multiply(square, sum));
        value = multiply(r, sum);
    }
    const bool negative = (quadrant >= 2) != (!cosine && rNegative);
    bool roundingDecided = false;
    const double magnitude = roundFixed(value, kSinBound, roundingDecided);
    if (decided != nullptr) *decided = roundingDecided;
    return negative ? -magnitude : magnitude;
}

double atan2Accurate(double numerator, double denominator, bool steep, bool xNegative, bool* decided) {
    assert(numerator > 0.0 && numerator <= denominator && std::isfinite(denominator));
    int numeratorExponent = 0;
    int denominatorExponent = 0;
    const double numeratorFraction = std::frexp(numerator, &numeratorExponent);
    const double denominatorFraction = std::frexp(denominator, &denominatorExponent);
    const auto mn = static_cast<std::uint64_t>(std::ldexp(numeratorFraction, 53));
    const auto md = static_cast<std::uint64_t>(std::ldexp(denominatorFraction, 53));
    const int exponent = numeratorExponent - denominatorExponent;  // q = mn/md 2^exponent <= 1
    const double q = numerator / denominator;
    const auto i = static_cast<int>(nearestInteger(q * 16.0));
    // t = (q - c)/(1 + c q) with c = i/16, |t| <= 1/32 (a hair more), as a quotient of integers.
    Fixed t{};
    bool tNegative = false;
    if (i == 0) {
        t = shiftRight(divideIntegers(mn, md), -exponent);
    } else {
        // q > 1/32 here, so exponent >= -5, and every product below stays under 2^63.
        const int scale = -exponent;
        const std::uint64_t a = mn << 4;
        const std::uint64_t b = static_cast<std::uint64_t>(i) * (md << scale);
        const std::uint64_t d = ((md << scale) << 4) + static_cast<std::uint64_t>(i) * mn;
        tNegative = a < b;
        t = divideIntegers(tNegative ? b - a : a - b, d);
    }
    // atan|t| = |t| (1 - t^2 (1/3 - t^2 (1/5 - ...))): positive partial sums, and the first
    // omitted term, |t|^55/55, below 2^-280.
    const Fixed square = multiply(t, t);
    Fixed sum = kInverseOdds.inverse[kOddCount - 1];
    for (int k = kOddCount - 2; k >= 0; --k) sum = subtract(kInverseOdds.inverse[k], multiply(square, sum));
    const Fixed atanT = multiply(t, sum);
    Fixed angle = tNegative ? subtract(kAtanOfSixteenthsFixed[i], atanT) : add(kAtanOfSixteenthsFixed[i], atanT);
    if (steep) angle = subtract(kHalfPiFixed, angle);
    if (xNegative) angle = subtract(kPiFixed, angle);
    bool roundingDecided = false;
    const double result = roundFixed(angle, kAtan2Bound, roundingDecided);
    if (decided != nullptr) *decided = roundingDecided;
    return result;
}

double expAccurate(double x, bool* decided) {
    assert(x >= -0x1.6232bdd7abcd2p+9 && x <= 0x1.62e42fefa39efp+9 && (x == 0.0 || std::fabs(x) >= 0x1p-200));
    // x = m ln 2 + r, |r| <= ln 2/2 (a hair more where the rounded x/ln 2 picks the other
    // neighbour). x - m head is exact (Sterbenz's lemma, or m = 0) and a multiple of 2^-253;
    // m (ln 2 - head) is exact but for the constant's half unit.
    const double m = nearestInteger(x * kInverseLn2);
    const double head = x - m * kLn2Head;
    const Fixed headMagnitude = fromDouble(std::fabs(head));
    const Fixed correction = multiplySmall(kLn2Rest, static_cast<std::uint64_t>(std::fabs(m)));
    const bool headNegative = head < 0.0;
    const bool correctionNegative = m > 0.0;  // r = head - m (ln 2 - head)
    Fixed r{};
    bool rNegative = headNegative;
    if (headNegative == correctionNegative) {
        r = add(headMagnitude, correction);
    } else if (less(headMagnitude, correction)) {
        r = subtract(correction, headMagnitude);
        rNegative = correctionNegative;
    } else {
        r = subtract(headMagnitude, correction);
    }
    // Taylor series in Horner's scheme; for a negative r with subtractions, whose partial sums
    // stay positive (|r| times a partial sum from 1/(n + 1)! on is below 1/n!).
    Fixed sum = kInverseFactorials.inverse[kExpTerms - 1];
    for (int n = kExpTerms - 2; n >= 0; --n) {
        const Fixed product = multiply(r, sum);
        const Fixed& term = kInverseFactorials.inverse[n];
        sum = rNegative ? subtract(term, product) : add(term, product);
    }
    bool roundingDecided = false;
    const double mantissa = roundFixed(sum, kExpBound, roundingDecided);
    if (decided != nullptr) *decided = roundingDecided;
    // Exact: the rounded mantissa times 2^m is exp x rounded, a normal double.
    return std::ldexp(mantissa, static_cast<int>(m));
}

}  // namespace morvex
