// The differential-settlement renderers: the CSV tables whole, the results document's item,
// the distortion map's marks, and the ratios as written.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "differential/DifferentialSettlement.h"
#include "export/DifferentialCsv.h"
#include "export/DistortionSvg.h"
#include "export/RatioText.h"
#include "export/ResultsJson.h"
#include "morvex/results.hpp"

namespace morvex {
namespace {

// A 3 x 2 grid in feet under one 50 x 10 ft slab W1 (its points all under it) and a pile group
// over two of them, with settlements given (no analysis): the pairs are hand-checkable.
//   y = 10:  P4 1.25   P5 1.75   P6 2.5
//   y =  0:  P1 1.0    P2 1.5    P3 1.0
struct Site {
    Problem problem;
    Results results{6, 0, 0};
    std::vector<SectionResults> sections;

    Site() {
        problem.title = {"DIFFERENTIAL <TEST>", ""};
        problem.unitSystem = kUnitSystemUS;
        const float totals[] = {1.0f, 1.5f, 1.0f, 1.25f, 1.75f, 2.5f};
        for (std::int32_t k = 0; k < 6; ++k) {
            problem.points.push_back({k + 1, 25.0f * static_cast<float>(k % 3), 10.0f * static_cast<float>(k / 3), 1});
            results.totalSettlement(static_cast<std::size_t>(k)) = totals[k];
        }
        results.points = problem.points;
        LoadedArea slab;
        slab.id = "W1";
        slab.shape = kShapeRectangle;
        slab.x = 25.0f;
        slab.y = 5.0f;
        slab.xLength = 50.0f;
        slab.yLength = 10.0f;
        slab.loading = 1.0f;
        problem.areas.push_back(slab);
        PileGroup group;
        group.x = 12.5f;
        group.y = 0.0f;
        group.xLength = 25.0f;
        group.yLength = 2.0f;
        problem.pileGroups.push_back(group);
        // A section of three samples, 10 ft apart, given its settlements.
        sections.push_back({{{0.0, 20.0}, {20.0, 20.0}},
                            {{0.0, 20.0, 0.0}, {10.0, 20.0, 10.0}, {20.0, 20.0, 20.0}},
                            {0.5f, 0.75f, 0.25f}});
    }

    DifferentialSettlement differential() const {
        return differentialSettlement(problem, results, sections, {false, {1.0 / 300.0, 1.0 / 500.0}});
    }
};

TEST(DifferentialOutputs, DistortionTableWhole) {
    const Site site;
    // 0.5 in over 25 ft is 1/600; 0.75 in over 25 ft 1/400 (beyond 1/500); 1.5 in over 10 ft
    // 1/80 (beyond 1/300); along the section 0.25 in over 10 ft is 1/480, 0.5 in 1/240.
    EXPECT_EQ(distortionCsv(site.problem, site.differential()),
              "line,from,to,along,x from [ft],y from [ft],x to [ft],y to [ft],length [ft],difference [in],"
              "distortion [-],one in [-],beyond\n"
              "grid,1,2,x,0,0,25,0,25,0.5,0.0016666667,600,\n"
              "grid,2,3,x,25,0,50,0,25,-0.5,0.0016666667,600,\n"
              "grid,4,5,x,0,10,25,10,25,0.5,0.0016666667,600,\n"
              "grid,5,6,x,25,10,50,10,25,0.75,0.0025,400,1/500\n"
              "grid,1,4,y,0,0,0,10,10,0.25,0.0020833334,480,1/500\n"
              "grid,2,5,y,25,0,25,10,10,0.25,0.0020833334,480,1/500\n"
              "grid,3,6,y,50,0,50,10,10,1.5,0.0125,80,1/300\n"
              "section 1,1,2,section,0,20,10,20,10,0.25,0.0020833334,480,1/500\n"
              "section 1,2,3,section,10,20,20,20,10,-0.5,0.004166667,240,1/300\n");
}

TEST(DifferentialOutputs, SectionsAndRigidTablesWhole) {
    const Site site;
    const DifferentialSettlement differential = site.differential();
    EXPECT_EQ(sectionsCsv(site.problem, differential),
              "section,sample,x [ft],y [ft],station [ft],settlement [in]\n"
              "1,1,0,20,0,0.5\n"
              "1,2,10,20,10,0.75\n"
              "1,3,20,20,20,0.25\n");
    // W1 over all six: by hand, from the normal equations about the centroid (25, 5), the
    // least-squares plane has gradients 31.25 / 2500 = 0.0125 in/ft along x and 10 / 150 =
    // 1/15 in/ft along y, a tilt of sqrt(0.0125^2 + 1/15^2) / 12 = 0.0056524 (1/176.9) towards
    // atan(5.333) = 79.38 degrees; the group covers P1 and P2 alone.
    const std::string rigid = rigidCsv(site.problem, differential);
    EXPECT_EQ(rigid.substr(0, rigid.find('\n') + 1),
              "load,kind,x [ft],y [ft],points,mean settlement [in],centre settlement [in],gradient x [in/ft],"
              "gradient y [in/ft],tilt [-],one in [-],direction [deg],fit\n");
    EXPECT_NE(rigid.find("\nW1,area,25,5,6,1.5,1.5,0.0125,0.06666667,0.005652368,176.91699,79.38035,fitted\n"), std::string::npos) << rigid;
    EXPECT_NE(rigid.find("\nPG1,pile group,12.5,0,2,1.25,,,,,,,none: 2 points under it: a plane needs 3 not on one "
                         "line\n"),
              std::string::npos)
        << rigid;
}

TEST(DifferentialOutputs, ResultsDocumentGainsItsItemOnlyWhenAsked) {
    const Site site;
    using Json = nlohmann::ordered_json;
    EXPECT_FALSE(Json::parse(resultsJson(site.problem, site.results)).at("results").contains("differential"));
    const DifferentialSettlement differential = site.differential();
    const Json item = Json::parse(resultsJson(site.problem, site.results, &differential)).at("results").at("differential");
    EXPECT_EQ(item.at("limits").size(), 2u);
    EXPECT_EQ(item.at("grid"), Json({{"columns", 3}, {"rows", 2}}));
    ASSERT_EQ(item.at("pairs").size(), 7u);
    EXPECT_EQ(item.at("pairs")[3], Json({{"from", 5}, {"to", 6}, {"along", "x"}, {"length", 25.0}, {"difference", 0.75},
                                         {"distortion", 0.0025}, {"limitsExceeded", 1}}));
    EXPECT_EQ(item.at("largest"), Json({{"pair", 6}, {"distortion", 0.0125}}));
    ASSERT_EQ(item.at("sections").size(), 1u);
    EXPECT_EQ(item.at("sections")[0].at("samples").size(), 3u);
    EXPECT_EQ(item.at("sections")[0].at("largest").at("pair"), 1);
    const Json& loads = item.at("loads");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].at("fit"), "fitted");
    EXPECT_EQ(loads[0].at("points"), Json({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(loads[1].at("kind"), "pileGroup");
    EXPECT_EQ(loads[1].at("fit"), "tooFewPoints");
    EXPECT_FALSE(loads[1].contains("tilt"));
    EXPECT_EQ(loads[1].at("reason"), "2 points under it: a plane needs 3 not on one line");
}

TEST(DifferentialOutputs, MapMarksThePairsBeyondEachLimit) {
    const Site site;
    const std::string svg = distortionSvg(site.problem, site.differential());
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_EQ(svg.find('\r'), std::string::npos);
    EXPECT_NE(svg.find("<title>DIFFERENTIAL &lt;TEST&gt;</title>"), std::string::npos);
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1)) ++n;
        return n;
    };
    // Four pairs between 1/500 and 1/300 (orange), two beyond 1/300 (red), one swatch each in
    // the legend; the legend counts them.
    EXPECT_EQ(count("stroke=\"#f39c12\""), 4u + 1u);
    EXPECT_EQ(count("stroke=\"#d7301f\""), 2u + 1u);
    EXPECT_NE(svg.find("1/500 to 1/300: 4 pairs"), std::string::npos);
    EXPECT_NE(svg.find("beyond 1/300: 2 pairs"), std::string::npos);
    EXPECT_NE(svg.find("largest 1/80"), std::string::npos);
    EXPECT_NE(svg.find("W1: tilt 1/"), std::string::npos);  // the slab's fitted tilt
    EXPECT_NE(svg.find(">PG1<"), std::string::npos);        // the group, unfitted, by its name
}

TEST(DifferentialOutputs, RatiosAsEngineersWriteThem) {
    struct Case { double ratio; const char* text; };
    const Case cases[] = {
        {1.0 / 500.0, "1/500"}, {0.002, "1/500"},        {1.0 / 512.3, "1/512"}, {1.0 / 12345.6, "1/12300"},
        {1.0 / 8.8, "1/8.8"},   {0.0125, "1/80"},         {0.0, "0"},            {1.5, "1.5"},
        {1.0 / 999.7, "1/1000"}, {std::nan(""), "n/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ratioText(c.ratio), c.text);
    }
}

}  // namespace
}  // namespace morvex
