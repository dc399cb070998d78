/*
 * Turns a ratio into report text: a magnitude of 1 or more is written to three significant digits,
 * a smaller one is inverted and written as 1/N, with N exact when it is nearly whole and otherwise
 * rounded by threeDigits.
 */
#include "export/RatioText.h"

#include <cmath>
#include <cstdio>

namespace morvex {

namespace {

// Three significant digits, no exponent, no trailing zeros after the point.
std::string threeDigits(double value) {
    int magnitude = static_cast<int>(std::floor(std::log10(value)));
    // log10 of a value near a power of ten may round across it.
    if (value >= std::pow(10.0, magnitude + 1)) ++magnitude;
    if (value < std::pow(10.0, magnitude)) --magnitude;
    const double unit = std::pow(10.0, magnitude - 2);
    const double rounded = std::round(value / unit) * unit;
    // Keeps three significant digits: 1.5 has magnitude 0, so it is printed with two decimals as
    // "1.50" and then trimmed below to "1.5"; 512.3 has magnitude 2, so it is rounded to 512 with
    // no decimals.
    const int decimals = magnitude >= 2 ? 0 : 2 - magnitude;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    std::string out = text;
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out;
}

}  // namespace

std::string ratioText(double ratio) {
    if (!std::isfinite(ratio)) return "n/a";
    const double magnitude = std::fabs(ratio);
    if (magnitude == 0.0) return "0";
    const std::string sign = ratio < 0.0 ? "-" : "";
    if (magnitude >= 1.0) return sign + threeDigits(magnitude);
    const double n = 1.0 / magnitude;
    const double whole = std::round(n);
    // The tolerance is relative to n: 0.002 inverts to a value within rounding of 500, so it
    // prints "1/500" and not three digits.
    if (std::fabs(n - whole) <= 1e-6 * n && whole < 1e15) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", whole);
        return sign + "1/" + text;
    }
    return sign + "1/" + threeDigits(n);
}

}  // namespace morvex
