// Writes the plan view of an input data file or JSON problem (*.json), for the browser test and
// for the drawings in docs/: morvex_plan_render INPUT OUTPUT.svg [--grid NX NY] [--labels all|largest]
// --grid adds an analysis of the command line's grid of NX x NY points over the loads, refined
// near their rims, whose totals give the contours.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "morvex/morvex.hpp"
#include "export/PlanGeometry.h"
#include "export/PlanSvg.h"
#include "export/RefinedGrid.h"

namespace {

using namespace morvex;

int usage() {
    std::cerr << "usage: morvex_plan_render INPUT OUTPUT.svg [--grid NX NY] [--labels all|largest]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    int nx = 0;
    int ny = 0;
    PlanOptions options;
    for (int a = 3; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--grid" && a + 2 < argc) {
            nx = std::atoi(argv[++a]);
            ny = std::atoi(argv[++a]);
            if (nx < 2 || ny < 2) return usage();
        } else if (arg == "--labels" && a + 1 < argc) {
            const std::string which = argv[++a];
            if (which == "all") {
                options.pointLabels = PointLabels::All;
            } else if (which == "largest") {
                options.pointLabels = PointLabels::LargestOnly;
            } else {
                return usage();
            }
        } else {
            return usage();
        }
    }
    const std::string input = argv[1];
    const bool json = input.size() > 5 && input.substr(input.size() - 5) == ".json";
    const ProblemRead read = json ? readProblemJsonFile(input) : readLegacyProblem(input);
    if (!read.ok()) {
        std::cerr << "morvex_plan_render: " << describe(read.errors.front(), DiagnosticStyle::Report) << "\n";
        return 1;
    }
    const Results results = analyse(read.problem);
    Results gridResults;
    RefinedGrid refined;
    if (nx > 0) {
        refined = refinedGridOverLoads(read.problem, static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny));
        gridResults = analyse(withRefinedGrid(read.problem, refined));
        options.contourResults = &gridResults;
        options.refinedGrid = &refined;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << planSvg(read.problem, &results, options);
    return out.good() ? 0 : 1;
}
