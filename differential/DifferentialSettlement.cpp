/*
 * Gathers the differential-settlement results of a completed analysis. It computes distortions
 * between neighbouring points when the points form a grid, and distortions along each section's
 * samples. It also makes a rigid-plane fit of the settlements under each loaded area and pile
 * group. fitOver selects the points for every fit, using a predicate that tells whether a point
 * lies under the load.
 */
#include "differential/DifferentialSettlement.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "differential/Footprint.h"
#include "morvex/results.hpp"

namespace morvex {

namespace {

// Walks every problem point in order and keeps those `under` accepts. It records their indices in
// load.points, then hands their coordinates and settlements, with the load's centre, to
// fitRigidPlane.
RigidLoad fitOver(const Problem& problem, std::span<const float> settlements, RigidLoadKind kind, std::size_t index,
                  double centreX, double centreY, auto under) {
    RigidLoad load;
    load.kind = kind;
    load.index = index;
    load.centreX = centreX;
    load.centreY = centreY;
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<float> values;
    for (std::size_t p = 0; p < problem.points.size(); ++p) {
        const auto x = static_cast<double>(problem.points[p].x);
        const auto y = static_cast<double>(problem.points[p].y);
        if (!under(x, y)) continue;
        load.points.push_back(p);
        xs.push_back(x);
        ys.push_back(y);
        values.push_back(settlements[p]);
    }
    load.fit = fitRigidPlane(xs, ys, values, centreX, centreY, problem.unitSystem);
    return load;
}

}  // namespace

std::vector<RigidLoad> rigidLoads(const Problem& problem, std::span<const float> settlements) {
    assert(settlements.size() == problem.points.size());
    std::vector<RigidLoad> loads;
    // Areas come first, then pile groups, with one load each even when no point lies under it.
    // index counts within its own list, so kind is needed to tell the two apart.
    for (std::size_t a = 0; a < problem.areas.size(); ++a) {
        const LoadedArea& area = problem.areas[a];
        loads.push_back(fitOver(problem, settlements, RigidLoadKind::Area, a, static_cast<double>(area.x),
                                static_cast<double>(area.y), [&](double x, double y) { return underArea(area, x, y); }));
    }
    for (std::size_t g = 0; g < problem.pileGroups.size(); ++g) {
        const PileGroup& group = problem.pileGroups[g];
        loads.push_back(fitOver(problem, settlements, RigidLoadKind::PileGroup, g, static_cast<double>(group.x),
                                static_cast<double>(group.y),
                                [&](double x, double y) { return underPileGroup(group, x, y); }));
    }
    return loads;
}

DifferentialSettlement differentialSettlement(const Problem& problem, const Results& results,
                                              std::span<const SectionResults> sections, DifferentialOptions options) {
    assert(results.completed() && results.pointCount() == problem.points.size());
    DifferentialSettlement out;
    out.unitSystem = problem.unitSystem;
    // options is a copy, so sorting leaves the caller's limits alone and gives the ascending order
    // limitsExceeded's limits are documented to have.
    std::sort(options.limits.begin(), options.limits.end());
    out.options = std::move(options);
    const std::span<const float> totals = results.totalSettlements();
    out.grid = pointGrid(problem.points);
    // Only points that pointGrid arranges into a grid get pair distortions; otherwise pairs stays
    // empty.
    if (out.grid) out.pairs = gridDistortions(*out.grid, problem.points, totals, problem.unitSystem, out.options.diagonals);
    for (const SectionResults& section : sections) {
        assert(section.samples.size() == section.settlements.size());
        SectionProfile profile;
        profile.vertices = section.vertices;
        profile.samples = section.samples;
        // The section's points are built from its samples alone on an empty problem, so the chain
        // follows sample order.
        profile.points = withSamplePoints(Problem{}, section.samples).points;
        profile.settlements = section.settlements;
        profile.pairs = chainDistortions(profile.points, profile.settlements, problem.unitSystem);
        out.sections.push_back(std::move(profile));
    }
    out.loads = rigidLoads(problem, totals);
    return out;
}

std::optional<std::size_t> largestDistortion(std::span<const NeighbourDistortion> pairs) {
    std::optional<std::size_t> largest;
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (std::isnan(pairs[k].distortion)) continue;
        // Strictly greater keeps the first of equal distortions. NaN entries are skipped, so an
        // empty list or one with only NaN distortions gives no value.
        if (!largest || pairs[k].distortion > pairs[*largest].distortion) largest = k;
    }
    return largest;
}

}  // namespace morvex
