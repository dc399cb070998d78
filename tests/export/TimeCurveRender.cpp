// Writes the settlement-time drawing, for the browser test and for the pictures in docs/:
//   morvex_time_render INPUT.json OUTPUT.svg   a JSON problem with a time analysis, analysed
//   morvex_time_render --points N OUTPUT.svg   N points of a made-up time analysis: one-
//                                              dimensional consolidation curves filled in
//                                              by hand, with two load stages, to see the
//                                              drawing of few and of many points
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include "export/TimeCurveSvg.h"
#include "morvex/morvex.hpp"

namespace {

using namespace morvex;

// Terzaghi's average degree of consolidation for the time factor tv (the usual two-part fit:
// sqrt(4 tv / pi) up to 60 %, then 1 - 10^-((tv + 0.085) / 0.933)).
double degreeOf(double tv) {
    const double early = std::sqrt(4.0 * tv / 3.141592653589793);
    return early <= 0.6 ? early : 1.0 - std::pow(10.0, -(tv + 0.085) / 0.933);
}

// Points on a line away from a warehouse floor (placed at day 0) and a tank (ramped from day
// 60 over 30 days); each point's final settlement and consolidation rate its own.
void madeUp(std::size_t count, Problem& problem, Results& results) {
    problem.title = {"WAREHOUSE FLOOR AND TANK ON SOFT CLAY", "SETTLEMENT OVER TIME (MADE-UP CURVES)"};
    problem.areas = {{"W1", kShapeRectangle, 20.0f, 0.0f, 30.0f, 20.0f, 0.0f, 1.2f, 0.0f, 0.0f, 0.0f},
                     {"T1", kShapeCircle, 100.0f, 0.0f, 40.0f, 0.0f, 0.0f, 3.0f, 0.0f, 60.0f, 30.0f}};
    for (std::size_t p = 0; p < count; ++p) {
        problem.points.push_back({static_cast<std::int32_t>(p + 1), 10.0f * static_cast<float>(p), 0.0f, 1});
    }
    results = Results(count, 0, 1);
    results.points = problem.points;
    std::vector<float> times;
    for (int k = -1; k <= 4; ++k) {
        for (const double m : {1.0, 2.0, 5.0}) times.push_back(static_cast<float>(m * std::pow(10.0, k)));
    }
    results.allocateTimes(times, false);
    for (std::size_t p = 0; p < count; ++p) {
        const double final = 1.0 + 9.0 * std::fabs(std::sin(0.7 * static_cast<double>(p) + 0.3));
        const double days90 = 40.0 * std::pow(3.0, static_cast<double>(p % 5));  // tv 0.848 at t90
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double t = static_cast<double>(times[i]);
            const double u = degreeOf(0.848 * t / days90);
            results.degreeAt(p)[i] = static_cast<float>(u);
            results.settlementAt(p)[i] = static_cast<float>(final * u);
        }
        // tv is 0.197 at 50 %; a t90 beyond the last output time is not reached in the run.
        results.time50(p) = static_cast<float>(0.197 / 0.848 * days90);
        results.time90(p) = days90 <= 1e4 ? static_cast<float>(days90) : std::numeric_limits<float>::infinity();
        results.totalSettlement(p) = static_cast<float>(final);
    }
}

int usage() {
    std::cerr << "usage: morvex_time_render (INPUT.json | --points N) OUTPUT.svg\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    Problem problem;
    Results results;
    std::string output;
    if (std::string(argv[1]) == "--points") {
        if (argc != 4 || std::atoi(argv[2]) < 1) return usage();
        madeUp(static_cast<std::size_t>(std::atoi(argv[2])), problem, results);
        output = argv[3];
    } else {
        if (argc != 3) return usage();
        const ProblemRead read = readProblemJsonFile(argv[1]);
        if (!read.ok()) {
            std::cerr << "morvex_time_render: " << describe(read.errors.front(), DiagnosticStyle::Report) << "\n";
            return 1;
        }
        problem = read.problem;
        results = analyse(problem);
        output = argv[2];
    }
    std::ofstream out(output, std::ios::binary);
    out << timeCurveSvg(problem, results);
    return out.good() ? 0 : 1;
}
