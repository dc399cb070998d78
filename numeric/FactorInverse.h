// The inverse of a single-precision product with a constant factor, for writing back a value
// that a reader multiplies on the way in (percent to fraction, a unit weight to a mass density).
#pragma once

#include <cmath>
#include <limits>

namespace morvex {

// The float x whose product x * factor, rounded to float, comes nearest to `product`: exactly
// it whenever such a float exists. The floats on either side of product / factor are tried
// a few steps each way, nearest first.
inline float factorInverse(float product, float factor) {
    const auto guess = static_cast<float>(static_cast<double>(product) / static_cast<double>(factor));
    float best = guess;
    double bestMiss = std::numeric_limits<double>::infinity();
    float below = guess;
    float above = guess;
    for (int step = 0; step < 8 && bestMiss != 0.0; ++step) {
        for (const float candidate : {below, above}) {
            const float made = candidate * factor;
            const double miss = std::fabs(static_cast<double>(made) - static_cast<double>(product));
            if (miss < bestMiss) {
                best = candidate;
                bestMiss = miss;
            }
        }
        below = std::nextafter(below, -std::numeric_limits<float>::infinity());
        above = std::nextafter(above, std::numeric_limits<float>::infinity());
    }
    return best;
}

}  // namespace morvex
