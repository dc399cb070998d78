/*
 * Lays out a section line's samples and the problem that analyses them. sectionLength and
 * sampleCount walk the legs with hypot. sampleSection places samples leg by leg with running
 * stations, and withSamplePoints swaps the problem's points for the samples. sampleCount applies
 * the same per-leg rule as sampleSection, so both give one count.
 */
#include "differential/SectionLine.h"

#include <cassert>
#include <algorithm>
#include <cmath>

namespace morvex {

double sectionLength(std::span<const SectionVertex> vertices) {
    double length = 0.0;
    for (std::size_t v = 1; v < vertices.size(); ++v) {
        length += std::hypot(vertices[v].x - vertices[v - 1].x, vertices[v].y - vertices[v - 1].y);
    }
    return length;
}

std::size_t sampleCount(std::span<const SectionVertex> vertices, double step) {
    assert(step > 0.0);
    if (vertices.empty()) return 0;
    double count = 1.0;
    for (std::size_t v = 1; v < vertices.size(); ++v) {
        const double length = std::hypot(vertices[v].x - vertices[v - 1].x, vertices[v].y - vertices[v - 1].y);
        // A zero-length leg adds nothing, as sampleSection skips it; a leg of 10 with a step of 3
        // adds ceil(3.33) = 4.
        if (length > 0.0) count += std::max(1.0, std::ceil(length / step));
    }
    // Past 1e15 the count is clamped to 2^50 instead of converting a huge or infinite double to
    // size_t.
    return count < 1e15 ? static_cast<std::size_t>(count) : std::size_t{1} << 50;
}

std::vector<SectionSample> sampleSection(std::span<const SectionVertex> vertices, double step) {
    assert(step > 0.0);
    std::vector<SectionSample> samples;
    if (vertices.empty()) return samples;
    samples.push_back({vertices[0].x, vertices[0].y, 0.0});
    double station = 0.0;
    for (std::size_t v = 1; v < vertices.size(); ++v) {
        const SectionVertex& start = vertices[v - 1];
        const SectionVertex& end = vertices[v];
        const double length = std::hypot(end.x - start.x, end.y - start.y);
        // Written negated so that a NaN length is skipped too.
        if (!(length > 0.0)) continue;
        const double parts = std::max(1.0, std::ceil(length / step));
        const auto count = static_cast<std::size_t>(parts);
        // Each sample from the leg's own ends, so that the last lands on the vertex exactly.
        for (std::size_t k = 1; k <= count; ++k) {
            // A leg of 10 with a step of 3 has 4 parts: t is 0.25, 0.5, 0.75 and 1, giving
            // stations 2.5, 5, 7.5 and 10 past the leg's start.
            const double t = static_cast<double>(k) / parts;
            const bool last = k == count;
            samples.push_back({last ? end.x : start.x + (end.x - start.x) * t,
                               last ? end.y : start.y + (end.y - start.y) * t, station + length * t});
        }
        station += length;
    }
    return samples;
}

Problem withSamplePoints(const Problem& problem, std::span<const SectionSample> samples) {
    Problem sampled = problem;
    sampled.consolidation.reset();  // the profile is of final settlement
    sampled.points.clear();
    sampled.points.reserve(samples.size());
    std::int32_t number = 0;
    for (const SectionSample& sample : samples) {
        sampled.points.push_back({++number, static_cast<float>(sample.x), static_cast<float>(sample.y), 1});
    }
    return sampled;
}

}  // namespace morvex
