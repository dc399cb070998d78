// A section: a line in plan through given vertices, along which the settlement profile is
// wanted. It is sampled at points spaced evenly along each leg, every vertex among them, and
// those points are analysed like any settlement point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "morvex/problem.hpp"

namespace morvex {

struct SectionVertex {
    double x = 0.0;  // ft / m
    double y = 0.0;
};

struct SectionSample {
    double x = 0.0;        // ft / m
    double y = 0.0;
    double station = 0.0;  // the distance along the line from its first vertex, ft / m
};

// The samples of the line through `vertices` (at least two, finite; a vertex repeating the one
// before it is skipped): each leg is cut into the fewest equal parts no longer than `step`
// (> 0), so every vertex is a sample and none is taken twice.
std::vector<SectionSample> sampleSection(std::span<const SectionVertex> vertices, double step);

// How many samples sampleSection gives, without making them (to refuse a step too fine).
std::size_t sampleCount(std::span<const SectionVertex> vertices, double step);

// The line's length along its legs, ft / m.
double sectionLength(std::span<const SectionVertex> vertices);

// The problem with, in place of its points, the samples given (in order, numbered from 1, each
// starting at the first layer, its coordinates rounded once to the engine's float), and
// without its time analysis: what a section's final settlements are analysed from.
Problem withSamplePoints(const Problem& problem, std::span<const SectionSample> samples);

}  // namespace morvex
