#include "differential/SectionLine.h"

#include <vector>

#include <gtest/gtest.h>

#include "analysis/Analysis.h"
#include "differential/DifferentialSettlement.h"
#include "support/ProblemBuilder.h"

namespace morvex {
namespace {

TEST(SectionLine, EveryVertexSampledAndLegsCutEvenly) {
    // Legs of 10 and 4 (a repeated vertex skipped) with a step of 3: four parts of 2.5, then
    // two of 2.
    const std::vector<SectionVertex> vertices = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 0.0}, {10.0, 4.0}};
    const std::vector<SectionSample> samples = sampleSection(vertices, 3.0);
    const std::vector<SectionSample> expected = {{0.0, 0.0, 0.0},  {2.5, 0.0, 2.5},   {5.0, 0.0, 5.0},
                                                 {7.5, 0.0, 7.5},  {10.0, 0.0, 10.0}, {10.0, 2.0, 12.0},
                                                 {10.0, 4.0, 14.0}};
    ASSERT_EQ(samples.size(), expected.size());
    EXPECT_EQ(sampleCount(vertices, 3.0), expected.size());
    EXPECT_EQ(sectionLength(vertices), 14.0);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(samples[k].x, expected[k].x);
        EXPECT_EQ(samples[k].y, expected[k].y);
        EXPECT_EQ(samples[k].station, expected[k].station);
    }
    // A step longer than a leg still samples both its ends.
    EXPECT_EQ(sampleSection(vertices, 100.0).size(), 3u);
}

TEST(SectionLine, ProfileAcrossALoadIsAnalysedAndItsDistortionsFollow) {
    // A 10 m wide strip load along y, a section across it from x = -20 to 20: the profile is
    // symmetric, largest at the middle, and the distortion of each pair is the difference of
    // the analysed settlements over 2.5 m.
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    testing::setLayers(problem, {6.0f}, 1800.0f);
    CompressibilityCurve curve;
    curve.number = 1;
    curve.slope = -0.0002f;
    problem.curves.push_back(curve);
    LoadedArea strip;
    strip.id = "S";
    strip.shape = kShapeRectangle;
    strip.xLength = 10.0f;
    strip.yLength = 1000.0f;
    strip.loading = 60.0f;
    problem.areas.push_back(strip);
    problem.points.push_back({1, 0.0f, 0.0f, 1});

    const std::vector<SectionVertex> vertices = {{-20.0, 0.0}, {20.0, 0.0}};
    SectionResults section{vertices, sampleSection(vertices, 2.5), {}};
    ASSERT_EQ(section.samples.size(), 17u);
    const Results sampled = analyse(withSamplePoints(problem, section.samples), Options{});
    ASSERT_TRUE(sampled.completed());
    section.settlements.assign(sampled.totalSettlements().begin(), sampled.totalSettlements().end());

    const Results results = analyse(problem, Options{});
    const DifferentialSettlement differential = differentialSettlement(problem, results, {&section, 1}, {});
    ASSERT_EQ(differential.sections.size(), 1u);
    const SectionProfile& profile = differential.sections[0];
    ASSERT_EQ(profile.pairs.size(), 16u);
    EXPECT_EQ(profile.settlements[8], results.totalSettlement(0));  // the middle sample is the problem's point
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(profile.settlements[k], profile.settlements[16 - k]);
        EXPECT_LT(profile.settlements[k], profile.settlements[k + 1]);
        EXPECT_EQ(profile.pairs[k].distortion,
                  static_cast<float>(static_cast<double>(profile.settlements[k + 1] - profile.settlements[k]) / 2500.0));
        EXPECT_FLOAT_EQ(profile.pairs[15 - k].distortion, profile.pairs[k].distortion);
    }
    // The steepest pairs straddle the strip's edges (x = -5 and 5).
    const std::optional<std::size_t> largest = largestDistortion(profile.pairs);
    ASSERT_TRUE(largest);
    EXPECT_TRUE(*largest == 5 || *largest == 6 || *largest == 9 || *largest == 10) << *largest;
}

}  // namespace
}  // namespace morvex
