#include "soil/SoilParameters.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/ProblemCheck.h"
#include "morvex/analysis.hpp"
#include "soil/Overburden.h"
#include "soil/SublayerBuilder.h"

namespace morvex {
namespace {

constexpr double kWater = 9.81;  // kN/m3

// An S.I. column: sand 0-3 m (19 kN/m3, incompressible: a slope curve of 0), clay 3-10 m
// (17 kN/m3) with the given soil parameters, water table at 2 m; one point at the centre of a
// 2 km square of `load` kPa, so that the stress increase is the load at every depth (1-D).
Problem clayUnderWideLoad(const SoilLayer& clayParameters, float load) {
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    problem.waterTableDepth = 2.0f;
    SoilLayer sand;
    sand.number = 1;
    sand.bottomDepth = 3.0f;
    sand.unitWeight = 19.0f;
    sand.curveNumber = 1;
    sand.thicknessFactor = 1.0f;
    SoilLayer clay = clayParameters;
    clay.number = 2;
    clay.bottomDepth = 10.0f;
    clay.unitWeight = 17.0f;
    clay.thicknessFactor = 1.0f;
    problem.layers = {sand, clay};
    CompressibilityCurve rigid;
    rigid.number = 1;
    rigid.slope = 0.0f;
    problem.curves = {rigid};
    problem.points = {SettlementPoint{1, 0.0f, 0.0f, 1}};
    LoadedArea area;
    area.id = "WIDE";
    area.shape = kShapeRectangle;
    area.xLength = 2000.0f;
    area.yLength = 2000.0f;
    area.loading = load;
    problem.areas = {area};
    return problem;
}

SoilLayer parameters(float cc, std::optional<float> cr, float e0) {
    SoilLayer layer;
    layer.compressionIndex = cc;
    layer.recompressionIndex = cr;
    layer.voidRatio = e0;
    return layer;
}

// Effective overburden at the midpoint of the 0.5 m sublayer k of that column, by hand:
// total weights above the water table at 2 m, buoyant ones below it.
double handOverburden(int k) {
    const double mid = 0.5 * k + 0.25;
    double sigma = 0.0;
    for (double z = 0.0; z < mid; z += 0.25) {  // quarter-metre steps: the midpoint is on one
        const double weight = z < 3.0 ? 19.0 : 17.0;
        sigma += 0.25 * (z < 2.0 ? weight : weight - kWater);
    }
    return sigma;
}

struct HandCase {
    const char* what;
    SoilLayer clay;
    float load;
    // sigma'p of the sublayer with effective overburden sigma0; 0 for none.
    double (*preconsolidation)(double sigma0);
};

SoilLayer withPressure(SoilLayer layer, float sigmaP) { layer.preconsolidationPressure = sigmaP; return layer; }
SoilLayer withRatio(SoilLayer layer, float ocr) { layer.overconsolidationRatio = ocr; return layer; }
SoilLayer withPop(SoilLayer layer, float pop) { layer.preOverburdenPressure = pop; return layer; }

// Settlement of the clay by the textbook formula, in mm: over the 14 sublayers of 0.5 m,
// H Cr/(1+e0) log10(sigma'p/sigma'0) + H Cc/(1+e0) log10(sigma'f/sigma'p), with sigma'p taken
// as sigma'0 where it is not above it, and the Cr part alone where sigma'f stays below sigma'p.
double handSettlement(const HandCase& c) {
    const double e0 = *c.clay.voidRatio;
    const double cc = static_cast<double>(*c.clay.compressionIndex) / (1.0 + e0);
    const double cr = static_cast<double>(c.clay.recompressionIndex.value_or(0.0f)) / (1.0 + e0);
    double total = 0.0;
    for (int k = 6; k < 20; ++k) {
        const double sigma0 = handOverburden(k);
        const double sigmaF = sigma0 + static_cast<double>(c.load);
        const double sigmaP = std::max(sigma0, c.preconsolidation(sigma0));
        const double strain = sigmaF <= sigmaP ? cr * std::log10(sigmaF / sigma0)
                                               : cr * std::log10(sigmaP / sigma0) + cc * std::log10(sigmaF / sigmaP);
        total += 0.5 * strain * 1000.0;
    }
    return total;
}

const HandCase kHandCases[] = {
    {"normally consolidated", parameters(0.4f, std::nullopt, 1.2f), 50.0f, [](double) { return 0.0; }},
    // sigma'p 70 kPa: the upper sublayers (sigma'0 from 49 kPa) over-consolidated and loaded
    // past it, the deeper ones (to 95 kPa) normally consolidated.
    {"sigma'p given", withPressure(parameters(0.4f, 0.05f, 1.2f), 70.0f), 60.0f, [](double) { return 70.0; }},
    {"OCR 1.8", withRatio(parameters(0.4f, 0.05f, 1.2f), 1.8f), 60.0f, [](double s) { return 1.8 * s; }},
    {"POP 30 kPa", withPop(parameters(0.4f, 0.05f, 1.2f), 30.0f), 60.0f, [](double s) { return s + 30.0; }},
    // A load that stays below sigma'p everywhere: recompression alone.
    {"OCR 4, light load", withRatio(parameters(0.4f, 0.05f, 1.2f), 4.0f), 40.0f, [](double s) { return 4.0 * s; }},
};

TEST(SoilParameters, ConsolidationSettlementIsTheTextbookFormula) {
    for (const HandCase& c : kHandCases) {
        SCOPED_TRACE(c.what);
        const Results results = analyse(clayUnderWideLoad(c.clay, c.load));
        ASSERT_TRUE(results.completed());
        EXPECT_TRUE(results.warnings.empty());
        const double expected = handSettlement(c);
        // Within 0.1 percent (well inside the 1 percent asked of it): the stress below the
        // centre of a 2 km square is the load less some parts in a hundred thousand at 10 m,
        // and single precision adds parts in a million.
        EXPECT_NEAR(results.totalSettlement(0), expected, 0.001 * expected);
    }
}

TEST(SoilParameters, OverburdenTakesBuoyantWeightsBelowTheWaterTable) {
    const Results results = analyse(clayUnderWideLoad(parameters(0.4f, std::nullopt, 1.2f), 50.0f));
    ASSERT_TRUE(results.completed());
    ASSERT_EQ(results.profile.sublayers.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE(k);
        // 101.972 x 9.80665 / 1000 turns kN/m3 into kPa per metre within 4 parts in a million.
        EXPECT_NEAR(results.profile.sublayers[static_cast<std::size_t>(k)].overburden, handOverburden(k),
                    1e-5 * handOverburden(k));
    }
    // By hand: 2 x 19 + 1 x (19 - 9.81) + 0.25 x (17 - 9.81) = 48.9875 kPa at 3.25 m.
    EXPECT_NEAR(results.profile.sublayers[6].overburden, 48.9875, 1e-3);
}

// The preconsolidation pressure of each over-consolidated sublayer is its table's third point,
// from the sublayer's own overburden (the engine's bits) as OCR x sigma'0 or sigma'0 + POP.
TEST(SoilParameters, OcrAndPopGiveThePreconsolidationPressureOfEachSublayer) {
    struct Case { SoilLayer clay; double (*expected)(double); };
    const Case cases[] = {
        {withRatio(parameters(0.4f, 0.05f, 1.2f), 1.8f), [](double s) { return 1.8 * s; }},
        {withPop(parameters(0.4f, 0.05f, 1.2f), 30.0f), [](double s) { return s + 30.0; }},
        {withPressure(parameters(0.4f, 0.05f, 1.2f), 70.0f), [](double) { return 70.0; }},
    };
    for (const Case& c : cases) {
        const Problem given = clayUnderWideLoad(c.clay, 60.0f);
        const EngineProblem engine = engineProblem(given);
        SoilProfile profile = buildSublayers(engine.problem);
        computeOverburden(profile, gravityFactor(kUnitSystemSI));
        int overconsolidated = 0;
        for (std::size_t k = 6; k < profile.sublayers.size(); ++k) {
            SCOPED_TRACE(k);
            const Sublayer& sub = profile.sublayers[k];
            const CompressibilityCurve& curve = engine.problem.curves[static_cast<std::size_t>(sub.curveNumber - 1)];
            const double sigmaP = c.expected(static_cast<double>(sub.overburden));
            const auto sigma0 = static_cast<double>(sub.overburden);
            if (!(sigmaP > sigma0)) {
                EXPECT_FALSE(curve.isTable());  // normally consolidated: the layer's slope curve
                EXPECT_FLOAT_EQ(curve.slope, 0.4f / 2.2f);
                continue;
            }
            ++overconsolidated;
            ASSERT_EQ(curve.table.size(), 4u);
            EXPECT_EQ(curve.table[1].pressure, sub.overburden);  // bit for bit: its initial strain is 0
            EXPECT_EQ(curve.table[1].strain, 0.0f);
            EXPECT_FLOAT_EQ(curve.table[2].pressure, static_cast<float>(sigmaP));
            EXPECT_NEAR(curve.table[2].strain, 0.05 / 2.2 * std::log10(sigmaP / sigma0), 1e-6);
            // The top lies past every final stress: twice the overburden plus the load.
            EXPECT_GE(curve.table[3].pressure, 2.0f * (sub.overburden + 60.0f));
        }
        EXPECT_GT(overconsolidated, 0);
    }
}

TEST(SoilParameters, SplitLayersKeepPointsAreasAndTheTimeAnalysisOnTheirLayers) {
    Problem given = clayUnderWideLoad(withRatio(parameters(0.4f, 0.05f, 1.2f), 1.5f), 60.0f);
    given.points.push_back(SettlementPoint{2, 5.0f, 0.0f, 2});
    given.areas[0].elevation = 3.0f;  // on the sand's bottom
    Consolidation consolidation;
    consolidation.times = {10.0f};
    consolidation.layers = {ConsolidationLayer{2, 1.5f, 0.0f, 0.0f, false}, ConsolidationLayer{1, 0.0f, 0.0f, 0.0f, true}};
    given.consolidation = consolidation;
    const EngineProblem engine = engineProblem(given);
    const Problem& made = engine.problem;
    // The sand split at the water table (2 m); the clay, over-consolidated, a layer a sublayer.
    ASSERT_EQ(made.layers.size(), 2u + 14u);
    EXPECT_EQ(made.layers[0].bottomDepth, 2.0f);
    EXPECT_EQ(made.layers[0].unitWeight, 19.0f);
    EXPECT_EQ(made.layers[1].bottomDepth, 3.0f);
    EXPECT_EQ(made.layers[1].unitWeight, 19.0f - 9.81f);
    EXPECT_EQ(made.layers.back().bottomDepth, 10.0f);
    EXPECT_EQ(engine.sourceLayer, (std::vector<std::int32_t>{1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_FALSE(made.waterTableDepth);
    for (const SoilLayer& layer : made.layers) EXPECT_FALSE(layer.hasSoilParameters());
    EXPECT_EQ(made.points[0].startLayer, 1);
    EXPECT_EQ(made.points[1].startLayer, 3);  // the clay's first part
    EXPECT_TRUE(isOnLayerBoundary(made, made.areas[0].elevation));
    // Every part of a layer is listed with the layer's properties.
    ASSERT_EQ(made.consolidation->layers.size(), 16u);
    EXPECT_EQ(made.consolidation->layers[0].layer, 3);
    EXPECT_EQ(made.consolidation->layers[13].layer, 16);
    EXPECT_EQ(made.consolidation->layers[14].layer, 1);
    EXPECT_TRUE(made.consolidation->layers[15].freeDraining);
    EXPECT_TRUE(checkProblem(made).empty());
    // The sublayers are the given problem's: the same grid, so the same count and depths.
    EXPECT_EQ(buildSublayers(made).levelDepth, buildSublayers(given).levelDepth);
}

TEST(SoilParameters, AWaterTableOffTheGridIsTakenAtTheNearestLineWithANote) {
    struct Case { float depth; float line; bool note; };
    const Case cases[] = {
        {2.0f, 2.0f, false},
        {2.2f, 2.0f, true},
        {2.25f, 2.5f, true},  // halfway: the deeper line
        {0.0f, 0.0f, false},  // every layer buoyant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Problem given = clayUnderWideLoad(parameters(0.4f, std::nullopt, 1.2f), 50.0f);
        given.waterTableDepth = c.depth;
        const EngineProblem engine = engineProblem(given);
        ASSERT_EQ(engine.notes.size(), c.note ? 1u : 0u);
        if (c.note) {
            EXPECT_EQ(engine.notes[0].kind, DiagnosticKind::WaterTableOffGrid);
            EXPECT_EQ(engine.notes[0].secondNumber, c.line);
        }
        const SoilProfile profile = buildSublayers(engine.problem);
        for (const Sublayer& sub : profile.sublayers) {
            const float total = sub.bottomDepth <= 3.0f ? 19.0f : 17.0f;
            const float expected = sub.bottomDepth > c.line ? total - 9.81f : total;
            EXPECT_EQ(sub.unitWeight, storedUnitWeight(kUnitSystemSI, expected)) << sub.bottomDepth;
        }
    }
}

// A layer whose top is off the grid (a bottom of 1.2 above it) is split at the water table so
// that each part counts the sublayers it had in the whole: the column, and the weights of its
// sublayers, are the given problem's.
TEST(SoilParameters, ALayerWithItsTopOffTheGridSplitsOnTheGrid) {
    for (const float top : {1.2f, 0.3f, 2.7f, 1.7000001f}) {
        SCOPED_TRACE(top);
        Problem given = clayUnderWideLoad(withRatio(parameters(0.4f, 0.05f, 1.2f), 1.3f), 50.0f);
        given.layers[0].bottomDepth = top;
        given.waterTableDepth = 3.5f;
        const EngineProblem engine = engineProblem(given);
        const SoilProfile made = buildSublayers(engine.problem);
        const SoilProfile whole = buildSublayers(given);
        EXPECT_EQ(made.levelDepth, whole.levelDepth);
        for (const Sublayer& sub : made.sublayers) {
            const bool sand = sub.bottomDepth <= static_cast<float>(whole.firstSublayer[1]) * 0.5f;
            const float total = sand ? 19.0f : 17.0f;
            EXPECT_EQ(sub.unitWeight, storedUnitWeight(kUnitSystemSI, sub.bottomDepth > 3.5f ? total - 9.81f : total))
                << sub.bottomDepth;
        }
    }
}

TEST(SoilParameters, AProblemWithoutThemComesBackAsItIs) {
    Problem given = clayUnderWideLoad(SoilLayer{}, 50.0f);
    given.waterTableDepth.reset();
    given.layers[1].curveNumber = 1;
    EXPECT_FALSE(needsEngineProblem(given));
    EXPECT_EQ(engineProblem(given).problem, given);
}

struct ErrorCase {
    const char* what;
    SoilLayer clay;
    std::vector<std::string> pointers;  // the items named, in order
};

SoilLayer onlyCc() { SoilLayer l; l.compressionIndex = 0.3f; return l; }
SoilLayer withCurve(SoilLayer l) { l.curveNumber = 1; return l; }
SoilLayer crOnly() { SoilLayer l; l.recompressionIndex = 0.05f; return l; }

TEST(SoilParameters, IncompleteOrContradictorySetsAreRefused) {
    const SoilLayer oc = parameters(0.4f, 0.05f, 1.2f);
    const ErrorCase cases[] = {
        {"Cc without e0", onlyCc(), {"/layers/1/voidRatio"}},
        {"Cr alone", crOnly(), {"/layers/1/compressionIndex", "/layers/1/voidRatio"}},
        {"e0 of 0", parameters(0.4f, std::nullopt, 0.0f), {"/layers/1/voidRatio"}},
        {"Cc of 0", parameters(0.0f, std::nullopt, 1.0f), {"/layers/1/compressionIndex"}},
        {"Cr above Cc", withPressure(parameters(0.1f, 0.2f, 1.0f), 50.0f), {"/layers/1/recompressionIndex"}},
        {"negative Cr", withPressure(parameters(0.4f, -0.01f, 1.0f), 50.0f), {"/layers/1/recompressionIndex"}},
        {"OCR without Cr", withRatio(parameters(0.4f, std::nullopt, 1.0f), 2.0f), {"/layers/1/recompressionIndex"}},
        {"sigma'p and OCR", withRatio(withPressure(oc, 50.0f), 2.0f), {"/layers/1/overconsolidationRatio"}},
        {"all three", withPop(withRatio(withPressure(oc, 50.0f), 2.0f), 10.0f), {"/layers/1/preOverburdenPressure"}},
        {"OCR below 1", withRatio(oc, 0.8f), {"/layers/1/overconsolidationRatio"}},
        {"negative POP", withPop(oc, -5.0f), {"/layers/1/preOverburdenPressure"}},
        {"sigma'p of 0", withPressure(oc, 0.0f), {"/layers/1/preconsolidationPressure"}},
        {"NaN e0", parameters(0.4f, std::nullopt, NAN), {"/layers/1/voidRatio"}},
        {"a curve as well", withCurve(parameters(0.4f, std::nullopt, 1.0f)), {"/layers/1/curve"}},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Diagnostic> errors = checkProblem(clayUnderWideLoad(c.clay, 50.0f));
        std::vector<std::string> pointers;
        for (const Diagnostic& error : errors) {
            EXPECT_EQ(error.kind, DiagnosticKind::SoilParameters);
            EXPECT_EQ(error.place.layer, 2);
            pointers.push_back(error.place.pointer);
        }
        EXPECT_EQ(pointers, c.pointers);
        // Refused by the analysis too, with the same errors.
        const Results results = analyse(clayUnderWideLoad(c.clay, 50.0f));
        EXPECT_EQ(results.outcome, Outcome::DataErrors);
        EXPECT_EQ(results.errors, errors);
    }
    // Worded with the layer and the item.
    EXPECT_EQ(describe(checkProblem(clayUnderWideLoad(withPressure(parameters(0.1f, 0.2f, 1.0f), 50.0f), 50.0f))[0],
                       DiagnosticStyle::Report),
              "SOIL LAYER 2: THE RECOMPRESSION INDEX Cr = 0.2 IS ABOVE THE COMPRESSION INDEX Cc = 0.1");
}

TEST(SoilParameters, AWaterTableAboveTheGroundOrUnderALayerLighterThanWaterIsRefused) {
    Problem above = clayUnderWideLoad(parameters(0.4f, std::nullopt, 1.2f), 50.0f);
    above.waterTableDepth = -1.0f;
    const std::vector<Diagnostic> errors = checkProblem(above);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].place.pointer, "/waterTableDepth");
    EXPECT_EQ(describe(errors[0], DiagnosticStyle::Report), "THE WATER TABLE: DEPTH = -1 IS NOT 0 OR MORE");

    Problem light = clayUnderWideLoad(parameters(0.4f, std::nullopt, 1.2f), 50.0f);
    light.layers[1].unitWeight = 9.5f;  // a density typed in t/m3 would be lighter still
    const std::vector<Diagnostic> lightErrors = checkProblem(light);
    ASSERT_EQ(lightErrors.size(), 1u);
    EXPECT_EQ(lightErrors[0].place.pointer, "/layers/1/unitWeight");
    // Above the water table a light layer is no error.
    light.waterTableDepth = 10.0f;
    EXPECT_TRUE(checkProblem(light).empty());
}

}  // namespace
}  // namespace morvex
