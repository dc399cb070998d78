#include "soil/SoilParameters.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "numeric/PortableMath.h"
#include "soil/Overburden.h"
#include "soil/SublayerBuilder.h"

namespace morvex {
namespace {

constexpr std::int64_t kIndexLimit = (INT32_MAX - 1) / 2;
constexpr std::size_t kCurveTitleWidth = 60;  // a curve title's width, in either problem file

// A strain (fraction) as the input data file's reader makes it from a percent value: the
// percent rounded to float, times 0.01f. Written as that percent, it reads back to these bits.
float percentRounded(double strain) {
    const auto percent = static_cast<float>(strain * 100.0);
    return percent * 0.01f;
}

// A number in a curve title: four significant digits.
std::string titleNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", static_cast<double>(value));
    return text;
}

// The largest stress increase the loads can give anywhere: each area's pressure (no point
// below a uniformly loaded rectangle or circle takes more than its pressure) and each pile
// group's load over its footprint (the equivalent footing spreads it over more below).
float loadBound(const Problem& problem) {
    double bound = 0.0;
    for (const LoadedArea& area : problem.areas) bound += std::fabs(static_cast<double>(area.loading));
    for (const PileGroup& group : problem.pileGroups) {
        const double footprint = static_cast<double>(group.xLength) * static_cast<double>(group.yLength);
        if (footprint > 0.0) bound += std::fabs(static_cast<double>(group.loading)) / footprint;
    }
    return static_cast<float>(std::min(bound, static_cast<double>(std::numeric_limits<float>::max())));
}

// The table curve of an over-consolidated sublayer with effective overburden `sigma0` and
// preconsolidation pressure `sigmaP` (> sigma0 > 0). Points: sigma0 / 10 (swelling along Cr),
// sigma0 at strain 0, sigmaP, and a top pressure twice the larger of sigmaP and the largest
// final stress the loads can give (sigma0 + `bound`), lowered where the strain would pass 0.9.
std::vector<CurvePoint> overconsolidatedTable(float sigma0, float sigmaP, float bound, double recompression,
                                              double compression) {
    constexpr double kTopStrain = 0.9;  // short of the 100 percent no table strain may reach
    constexpr double kLn10 = 2.302585092994045684;  // ln 10, so that 10^x = exp(x ln 10)
    const float low = sigma0 / 10.0f;
    const double atP = recompression * static_cast<double>(log10Float(sigmaP / sigma0));
    float top = 2.0f * std::max(sigmaP, sigma0 + bound);
    const double cycles = static_cast<double>(log10Float(top / sigmaP));
    if (atP + compression * cycles > kTopStrain && atP < kTopStrain) {
        const double capped = static_cast<double>(sigmaP) * expDouble(kLn10 * ((kTopStrain - atP) / compression));
        top = std::max(static_cast<float>(capped), sigmaP * 1.25f);
    }
    const double atTop = atP + compression * static_cast<double>(log10Float(top / sigmaP));
    return {CurvePoint{percentRounded(-recompression * static_cast<double>(log10Float(sigma0 / low))), low},
            CurvePoint{0.0f, sigma0}, CurvePoint{percentRounded(atP), sigmaP}, CurvePoint{percentRounded(atTop), top}};
}

// A layer's sublayer preconsolidation pressure: given, OCR x sigma'v0 or sigma'v0 + POP.
float preconsolidation(const SoilLayer& layer, float sigma0) {
    if (layer.preconsolidationPressure) return *layer.preconsolidationPressure;
    if (layer.overconsolidationRatio) {
        return static_cast<float>(static_cast<double>(*layer.overconsolidationRatio) * static_cast<double>(sigma0));
    }
    return static_cast<float>(static_cast<double>(sigma0) + static_cast<double>(*layer.preOverburdenPressure));
}

// A run of a layer's sublayers that becomes one layer of the engine's problem.
struct Run {
    std::int64_t sublayers = 0;
    bool buoyant = false;
    std::int32_t curve = 0;  // position in the engine's curves
};

}  // namespace

bool needsEngineProblem(const Problem& problem) {
    return problem.waterTableDepth.has_value() ||
           std::any_of(problem.layers.begin(), problem.layers.end(),
                       [](const SoilLayer& layer) { return layer.hasSoilParameters(); });
}

EngineProblem engineProblem(const Problem& problem) {
    EngineProblem engine;
    engine.problem = problem;
    if (!needsEngineProblem(problem) || countSublayers(problem, kIndexLimit) > kIndexLimit) {
        for (std::size_t i = 0; i < problem.layers.size(); ++i) engine.sourceLayer.push_back(static_cast<std::int32_t>(i + 1));
        return engine;
    }
    Problem& out = engine.problem;
    out.layers.clear();
    out.waterTableDepth.reset();

    // The sublayer grid of the given layers, with the weights below the water table buoyant,
    // and the effective overburden the engine computes from them (the same operations on the
    // same floats, so the same bits as the engine's own profile of the result).
    SoilProfile profile = buildSublayers(problem);
    const float water = waterUnitWeight(problem.unitSystem);
    std::int64_t waterLine = std::numeric_limits<std::int64_t>::max();  // first sublayer below the water table
    if (problem.waterTableDepth) {
        const double twice = 2.0 * static_cast<double>(*problem.waterTableDepth);
        // The nearest grid line; halfway between two, the deeper.
        waterLine = static_cast<std::int64_t>(std::min(std::floor(twice + 0.5), static_cast<double>(kIndexLimit)));
        if (twice != std::floor(twice)) {
            Diagnostic note;
            note.kind = DiagnosticKind::WaterTableOffGrid;
            note.place.pointer = "/waterTableDepth";
            note.number = *problem.waterTableDepth;
            note.secondNumber = static_cast<float>(static_cast<double>(waterLine) * 0.5);
            engine.notes.push_back(std::move(note));
        }
    }
    const auto layerEnd = [&](std::size_t i) {
        return i + 1 < problem.layers.size() ? static_cast<std::int64_t>(profile.firstSublayer[i + 1])
                                             : static_cast<std::int64_t>(profile.sublayers.size());
    };
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const SoilLayer& layer = problem.layers[i];
        const float below = layer.unitWeight - water;
        for (std::int64_t k = profile.firstSublayer[i]; k < layerEnd(i); ++k) {
            const float weight = k >= waterLine ? below : layer.unitWeight;
            profile.sublayers[static_cast<std::size_t>(k)].unitWeight = storedUnitWeight(problem.unitSystem, weight);
        }
    }
    computeOverburden(profile, gravityFactor(problem.unitSystem));

    const float bound = loadBound(problem);
    std::vector<std::int32_t> firstEngineLayer;
    for (std::size_t i = 0; i < problem.layers.size(); ++i) {
        const SoilLayer& layer = problem.layers[i];
        const std::string name = "LAYER " + std::to_string(i + 1);
        double compression = 0.0;
        double recompression = 0.0;
        if (layer.hasSoilParameters()) {
            const double onePlusE0 = 1.0 + static_cast<double>(*layer.voidRatio);
            compression = static_cast<double>(*layer.compressionIndex) / onePlusE0;
            recompression = static_cast<double>(layer.recompressionIndex.value_or(0.0f)) / onePlusE0;
        }
        std::int32_t slopeCurve = 0;  // the layer's normally consolidated curve, made when first used
        const auto normalCurve = [&] {
            if (slopeCurve != 0) return slopeCurve;
            CompressibilityCurve curve;
            curve.slope = percentRounded(compression);
            curve.title = name + ": Cc/(1+e0) = " + titleNumber(curve.slope) + " PER LOG CYCLE";
            curve.title.resize(std::min(curve.title.size(), kCurveTitleWidth));
            out.curves.push_back(std::move(curve));
            slopeCurve = static_cast<std::int32_t>(out.curves.size());
            out.curves.back().number = slopeCurve;
            return slopeCurve;
        };

        // The runs of sublayers with one weight and one curve.
        std::vector<Run> runs;
        const std::int64_t first = profile.firstSublayer[i];
        for (std::int64_t k = first; k < layerEnd(i); ++k) {
            const Sublayer& sub = profile.sublayers[static_cast<std::size_t>(k)];
            Run run{1, k >= waterLine, layer.curveNumber};
            bool own = false;  // a curve of its own: never shared with the run above
            if (layer.hasSoilParameters()) {
                const float sigma0 = sub.overburden;
                const float sigmaP = layer.isOverconsolidated() && sigma0 > 0.0f ? preconsolidation(layer, sigma0) : 0.0f;
                if (sigmaP > sigma0) {
                    CompressibilityCurve curve;
                    curve.title = name + " SUBLAYER " + std::to_string(k + 1) + ": SIGMA'V0 " + titleNumber(sigma0) +
                                  ", SIGMA'P " + titleNumber(sigmaP);
                    curve.title.resize(std::min(curve.title.size(), kCurveTitleWidth));
                    curve.table = overconsolidatedTable(sigma0, sigmaP, bound, recompression, compression);
                    out.curves.push_back(std::move(curve));
                    run.curve = static_cast<std::int32_t>(out.curves.size());
                    out.curves.back().number = run.curve;
                    own = true;
                } else {
                    run.curve = normalCurve();
                }
            }
            if (!own && !runs.empty() && runs.back().buoyant == run.buoyant && runs.back().curve == run.curve) {
                ++runs.back().sublayers;
            } else {
                runs.push_back(run);
            }
        }
        if (runs.empty()) {
            // A layer with no sublayer keeps its place (areas may stand on its bottom).
            runs.push_back(Run{0, false, layer.hasSoilParameters() ? normalCurve() : layer.curveNumber});
        }

        // Each run's bottom: the grid line below its last sublayer, counted from the layer's top
        // so that the engine finds the same whole half-units in every part; the last keeps the
        // layer's own bottom. Rounding of a top off the grid is mended by a float step or two.
        firstEngineLayer.push_back(static_cast<std::int32_t>(out.layers.size() + 1));
        const float top = i == 0 ? 0.0f : problem.layers[i - 1].bottomDepth;
        float previous = top;
        std::int64_t counted = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            SoilLayer part = layer;
            part.compressionIndex.reset();
            part.recompressionIndex.reset();
            part.voidRatio.reset();
            part.preconsolidationPressure.reset();
            part.overconsolidationRatio.reset();
            part.preOverburdenPressure.reset();
            part.curveNumber = runs[r].curve;
            if (runs[r].buoyant) part.unitWeight = layer.unitWeight - water;
            counted += runs[r].sublayers;
            if (r + 1 < runs.size()) {
                float bottom = top + 0.5f * static_cast<float>(counted);
                for (int step = 0; step < 64; ++step) {
                    const std::int64_t found = halfUnits(bottom - previous, kIndexLimit);
                    if (found == runs[r].sublayers) break;
                    const float toward = found < runs[r].sublayers ? std::numeric_limits<float>::infinity()
                                                                    : -std::numeric_limits<float>::infinity();
                    bottom = std::nextafter(bottom, toward);
                }
                part.bottomDepth = bottom;
            }
            assert(halfUnits(part.bottomDepth - previous, kIndexLimit) == runs[r].sublayers);
            previous = part.bottomDepth;
            out.layers.push_back(part);
            engine.sourceLayer.push_back(static_cast<std::int32_t>(i + 1));
        }
    }

    // References to layers follow the split: a point starts at the first part of its layer.
    const auto given = static_cast<std::int32_t>(problem.layers.size());
    const auto made = static_cast<std::int32_t>(out.layers.size());
    for (SettlementPoint& point : out.points) {
        if (point.startLayer >= 1 && point.startLayer <= given) {
            point.startLayer = firstEngineLayer[static_cast<std::size_t>(point.startLayer - 1)];
        } else if (point.startLayer > given) {
            point.startLayer = made + (point.startLayer - given);
        }
    }
    if (out.consolidation) {
        std::vector<ConsolidationLayer> parts;
        for (const ConsolidationLayer& entry : out.consolidation->layers) {
            bool listed = false;
            for (std::size_t e = 0; e < engine.sourceLayer.size(); ++e) {
                if (engine.sourceLayer[e] != entry.layer) continue;
                ConsolidationLayer part = entry;
                part.layer = static_cast<std::int32_t>(e + 1);
                parts.push_back(part);
                listed = true;
            }
            if (!listed) parts.push_back(entry);
        }
        out.consolidation->layers = std::move(parts);
    }
    return engine;
}

}  // namespace morvex
