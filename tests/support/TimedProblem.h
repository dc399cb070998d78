// A small problem with a time analysis, built in code, for the tests of the time outputs: two
// clay layers on a sand, one loaded area placed at once and one ramped later, four points.
#pragma once

#include "morvex/problem.hpp"
#include "support/ProblemBuilder.h"

namespace morvex::testing {

inline Problem timedProblem(bool porePressures) {
    Problem problem;
    problem.title = {"TWO FILLS ON CLAY", "STAGED"};
    problem.unitSystem = kUnitSystemSI;
    setLayers(problem, {3.0f, 6.0f}, 16.7f);  // kN/m3
    CompressibilityCurve clay;
    clay.number = 1;
    clay.title = "CLAY";
    setTableCurve(clay, {{0.0f, 5.0f}, {0.02f, 20.0f}, {0.08f, 80.0f}, {0.16f, 320.0f}});
    problem.curves.push_back(clay);
    for (int p = 0; p < 4; ++p) problem.points.push_back({p + 1, 4.0f * static_cast<float>(p), 0.0f, 1});
    LoadedArea first;
    first.id = "F1";
    first.shape = kShapeRectangle;
    first.xLength = 20.0f;
    first.yLength = 20.0f;
    first.loading = 40.0f;
    LoadedArea second = first;
    second.id = "F2";
    second.x = 8.0f;
    second.appliedAt = 60.0f;
    second.rampDays = 30.0f;
    problem.areas = {first, second};
    Consolidation consolidation;
    consolidation.times = {1.0f, 10.0f, 30.0f, 100.0f, 300.0f, 1000.0f, 3000.0f};
    consolidation.top = Drainage::Drained;
    consolidation.bottom = Drainage::Undrained;
    consolidation.layers = {{.layer = 1, .cv = 0.02f}, {.layer = 2, .cv = 0.005f, .secondaryCompression = 0.002f}};
    consolidation.porePressures = porePressures;
    problem.consolidation = consolidation;
    return problem;
}

}  // namespace morvex::testing
