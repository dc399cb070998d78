// Differential settlement of a problem's results: the angular distortion between neighbouring
// points of its grid and along sections, and the mean settlement and tilt of every load taken
// as rigid. Computed from the results alone: nothing is analysed here (a section's samples are
// analysed by the caller, from withSamplePoints).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "differential/AngularDistortion.h"
#include "differential/PointGrid.h"
#include "differential/RigidFit.h"
#include "differential/SectionLine.h"
#include "morvex/problem.hpp"

namespace morvex {

class Results;

struct DifferentialOptions {
    bool diagonals = false;      // also the diagonals of every grid cell
    std::vector<double> limits;  // angular distortions to mark (pure ratios, > 0), ascending
};

// A section with its samples, their settlements and the distortion between consecutive ones.
struct SectionProfile {
    std::vector<SectionVertex> vertices;
    std::vector<SectionSample> samples;
    std::vector<SettlementPoint> points;      // the samples as analysed (numbered from 1)
    std::vector<float> settlements;           // in / mm, one per sample
    std::vector<NeighbourDistortion> pairs;   // indices into `points`
};

enum class RigidLoadKind : std::uint8_t { Area, PileGroup };

struct RigidLoad {
    RigidLoadKind kind = RigidLoadKind::Area;
    std::size_t index = 0;              // in problem.areas or problem.pileGroups
    double centreX = 0.0;               // ft / m
    double centreY = 0.0;
    std::vector<std::size_t> points;    // the points under it (indices into the problem's points)
    RigidFit fit;
};

struct DifferentialSettlement {
    std::int32_t unitSystem = kUnitSystemUS;
    DifferentialOptions options;
    std::optional<PointGrid> grid;           // when the problem's points form one
    std::vector<NeighbourDistortion> pairs;  // the grid's neighbours (indices into the problem's points)
    std::vector<SectionProfile> sections;
    std::vector<RigidLoad> loads;            // every loaded area in input order, then every pile group
};

// A section line to be profiled: its vertices and its samples' settlements (one per sample of
// sampleSection(vertices, step), from the analysis of withSamplePoints).
struct SectionResults {
    std::vector<SectionVertex> vertices;
    std::vector<SectionSample> samples;
    std::vector<float> settlements;
};

// The differential settlement of `results` (completed, of `problem`'s points) and of the
// sections given. The limits are sorted and kept for the renderers.
DifferentialSettlement differentialSettlement(const Problem& problem, const Results& results,
                                              std::span<const SectionResults> sections, DifferentialOptions options);

// The rigid fit of every loaded area and pile group over the points under it.
std::vector<RigidLoad> rigidLoads(const Problem& problem, std::span<const float> settlements);

// The largest distortion of the pairs (NaN ones left out): its index, or nothing.
std::optional<std::size_t> largestDistortion(std::span<const NeighbourDistortion> pairs);

}  // namespace morvex
