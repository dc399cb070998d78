#include "textio/FieldWriter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace morvex {

namespace {

// 2^-149, the smallest float, has 149 decimals; every float (widened to double without change)
// is written exactly with that many.
constexpr int kExactDecimals = 149;

// Digits of the largest rounded value the record writer can ask for: 39 integer digits of
// FLT_MAX, a point and up to 999 decimals plus a scale factor of 99. A request beyond that
// cannot fit any field the format parser accepts and comes out as asterisks.
constexpr std::size_t kDigitCapacity = 1280;

// The digits of an unsigned integer N, most significant first, without leading zeros
// (N = 0 has none).
struct Digits {
    char chars[kDigitCapacity];
    std::size_t size = 0;
};

void stripLeadingZeros(Digits& digits) {
    std::size_t zeros = 0;
    while (zeros < digits.size && digits.chars[zeros] == '0') ++zeros;
    std::memmove(digits.chars, digits.chars + zeros, digits.size - zeros);
    digits.size -= zeros;
}

// N = magnitude x 10^places rounded to an integer, ties to even, for places >= 0: the exact
// binary value rounded to `places` decimals with the point then left out. False when N does not
// fit in the scratch space.
bool roundToDecimals(double magnitude, int places, Digits& out) {
    const auto [end, ec] = std::to_chars(out.chars, out.chars + kDigitCapacity, magnitude,
                                         std::chars_format::fixed, places);
    if (ec != std::errc()) return false;
    out.size = static_cast<std::size_t>(end - out.chars);
    char* point = std::find(out.chars, end, '.');
    if (point != end) {
        std::memmove(point, point + 1, static_cast<std::size_t>(end - point - 1));
        --out.size;
    }
    stripLeadingZeros(out);
    return true;
}

// The digits of n, most significant first, without leading zeros (none for 0).
void integerDigits(std::uint64_t n, Digits& out) {
    char reversed[20];
    std::size_t count = 0;
    for (; n != 0; n /= 10u) reversed[count++] = static_cast<char>('0' + n % 10u);
    out.size = count;
    for (std::size_t i = 0; i < count; ++i) out.chars[i] = reversed[count - 1 - i];
}

// The same N as roundToDecimals for the common case, in integer arithmetic: the float is
// m x 2^e exactly (m below 2^24), so m x 10^places (below 2^54 for places <= 9) shifted by e
// is the exact product, and the bits shifted out decide the rounding, ties to even. False
// when the case is not covered (more places, or a product that would not fit in 64 bits).
bool roundToDecimalsExactly(float magnitude, int places, Digits& out) {
    constexpr std::uint64_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
    if (places < 0 || places > 9) return false;
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const std::uint32_t biased = bits >> 23;
    const std::uint64_t m = biased == 0 ? (bits & 0x7FFFFFu) : ((bits & 0x7FFFFFu) | 0x800000u);
    const int e = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    const std::uint64_t x = m * kPowersOfTen[places];
    if (e >= 0) {
        if (e > 9) return false;  // x < 2^54, so x x 2^e < 2^63 only up to e = 9
        integerDigits(x << e, out);
        return true;
    }
    const auto shift = static_cast<unsigned>(-e);
    if (shift >= 64) {  // x < 2^54 is below half a unit
        out.size = 0;
        return true;
    }
    std::uint64_t n = x >> shift;
    const std::uint64_t rest = x & ((std::uint64_t{1} << shift) - 1u);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1u);
    if (rest > half || (rest == half && (n & 1u) != 0)) ++n;
    integerDigits(n, out);
    return true;
}

// N = magnitude / 10^tens rounded to an integer, ties to even, for tens > 0 (a scale factor
// that moves the point further left than the field has decimals). Rounds the exact expansion
// by hand, since to_chars cannot round to the left of the point.
bool roundToTens(double magnitude, int tens, Digits& out) {
    Digits exact;
    const auto [end, ec] = std::to_chars(exact.chars, exact.chars + kDigitCapacity, magnitude,
                                         std::chars_format::fixed, kExactDecimals);
    if (ec != std::errc()) return false;
    const char* point = std::find(exact.chars, end, '.');
    const bool fractionNonZero = std::any_of(point, static_cast<const char*>(end),
                                             [](char c) { return c >= '1' && c <= '9'; });
    exact.size = static_cast<std::size_t>(point - exact.chars);
    stripLeadingZeros(exact);

    out.size = 0;
    if (exact.size < static_cast<std::size_t>(tens)) return true;  // below half a unit: N = 0
    const std::size_t kept = exact.size - static_cast<std::size_t>(tens);
    std::memcpy(out.chars, exact.chars, kept);
    out.size = kept;
    const char firstDropped = exact.chars[kept];
    const bool restNonZero = fractionNonZero ||
                             std::any_of(exact.chars + kept + 1, exact.chars + exact.size,
                                         [](char c) { return c != '0'; });
    const bool lastKeptOdd = kept > 0 && ((exact.chars[kept - 1] - '0') % 2 == 1);
    const bool roundUp = firstDropped > '5' || (firstDropped == '5' && (restNonZero || lastKeptOdd));
    if (!roundUp) return true;
    std::size_t i = out.size;
    while (i > 0 && out.chars[i - 1] == '9') out.chars[--i] = '0';
    if (i > 0) {
        ++out.chars[i - 1];
    } else {
        std::memmove(out.chars + 1, out.chars, out.size);
        out.chars[0] = '1';
        ++out.size;
    }
    return true;
}

}  // namespace

void fillAsterisks(std::span<char> field) {
    std::fill(field.begin(), field.end(), '*');
}

void writeIntegerField(std::span<char> field, std::int32_t value, int minDigits) {
    char reversed[10];
    // Through unsigned arithmetic, so that the most negative value has a magnitude too.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);

    const std::size_t digitCount = std::max<std::size_t>(count, static_cast<std::size_t>(std::max(minDigits, 1)));
    const std::size_t length = digitCount + (value < 0 ? 1u : 0u);
    if (length > field.size()) {
        fillAsterisks(field);
        return;
    }
    std::size_t at = field.size() - length;
    std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(at), ' ');
    if (value < 0) field[at++] = '-';
    for (std::size_t i = count; i < digitCount; ++i) field[at++] = '0';
    while (count > 0) field[at++] = reversed[--count];
}

void writeFixedField(std::span<char> field, float value, int decimals, int scale) {
    const std::size_t width = field.size();
    // The point and the decimals must fit whatever the value; the check also bounds the
    // number of digits asked of to_chars.
    if (!std::isfinite(value) || decimals < 0 || static_cast<std::size_t>(decimals) + 1 > width) {
        fillAsterisks(field);
        return;
    }
    const bool negative = value < 0.0f;  // false for a zero with the sign bit set
    const double magnitude = std::fabs(static_cast<double>(value));  // widening is exact

    // The value x 10^k rounded to d decimals is N x 10^-d, with N the magnitude rounded at
    // decimal place d + k: the scale factor only says where that place is.
    Digits rounded;
    const int places = decimals + scale;
    bool fits = true;
    if (magnitude == 0.0) {
        rounded.size = 0;
    } else if (places >= 0) {
        fits = roundToDecimalsExactly(std::fabs(value), places, rounded) || roundToDecimals(magnitude, places, rounded);
    } else {
        fits = roundToTens(magnitude, -places, rounded);
    }

    const std::size_t fraction = static_cast<std::size_t>(decimals);
    const std::size_t integerDigits = rounded.size > fraction ? rounded.size - fraction : 0;
    std::size_t length = (negative ? 1u : 0u) + integerDigits + 1u + fraction;
    const bool leadingZero = integerDigits == 0 && length < width;
    if (leadingZero) ++length;
    if (!fits || length > width) {
        fillAsterisks(field);
        return;
    }

    std::size_t at = width - length;
    std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(at), ' ');
    if (negative) field[at++] = '-';
    if (leadingZero) field[at++] = '0';
    std::memcpy(field.data() + at, rounded.chars, integerDigits);
    at += integerDigits;
    field[at++] = '.';
    const std::size_t shown = rounded.size - integerDigits;  // digits of N after the point
    for (std::size_t i = shown; i < fraction; ++i) field[at++] = '0';
    std::memcpy(field.data() + at, rounded.chars + integerDigits, shown);
}

void writeTextField(std::span<char> field, std::string_view text) {
    if (text.size() >= field.size()) {
        std::copy_n(text.begin(), field.size(), field.begin());
        return;
    }
    const std::size_t blanks = field.size() - text.size();
    std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(blanks), ' ');
    std::copy(text.begin(), text.end(), field.begin() + static_cast<std::ptrdiff_t>(blanks));
}

}  // namespace morvex
