#include "analysis/Analysis.h"

#include <algorithm>
#include <string>

#include "model/ProblemCheck.h"
#include "settlement/Settlement.h"
#include "soil/Overburden.h"
#include "soil/StrainLookup.h"
#include "soil/SublayerBuilder.h"
#include "stress/StressColumn.h"

namespace morvex {

SoilProfile buildSoilProfile(const Problem& problem) {
    SoilProfile profile = buildSublayers(problem);
    computeOverburden(profile, gravityFactor(problem.unitSystem));
    computeInitialStrains(profile, problem);
    return profile;
}

Analysis analyse(const Problem& problem) {
    Analysis analysis;
    std::vector<Diagnostic> errors = checkProblem(problem);
    const bool curvesNamed = std::none_of(errors.begin(), errors.end(), [](const Diagnostic& error) {
        return error.kind == DiagnosticKind::BadReference && error.point == 0;
    });
    const bool fits = countSublayers(problem, kMaxProfileSublayers) <= kMaxProfileSublayers;
    if (!fits) {
        Diagnostic error;
        error.kind = DiagnosticKind::CountOutOfRange;
        error.message = "THE SOIL LAYERS NEED MORE THAN " + std::to_string(kMaxProfileSublayers) + " SUBLAYERS";
        errors.push_back(std::move(error));
    }
    if (curvesNamed && fits) analysis.profile = buildSoilProfile(problem);
    if (!errors.empty()) {
        analysis.results.diagnostics = std::move(errors);
        return analysis;
    }

    const SoilProfile& profile = analysis.profile;
    Results& results = analysis.results;
    results = Results(problem.points.size(), profile.sublayers.size(), profile.levelDepth.size());
    const PreparedLoads loads = prepareLoads(problem);
    for (std::size_t p = 0; p < problem.points.size(); ++p) {
        const SettlementPoint& point = problem.points[p];
        const std::int32_t start = profile.startSublayer(point.startLayer);
        std::span<float> column = results.stressIncrease(p);
        accumulatePointStress(loads, profile.levelDepth, PlanPoint{point.x, point.y}, column);
        averagePointStress(column, start, results.averageIncrease(p));
        results.totalSettlement(p) =
            computePointSettlement(problem, profile, static_cast<std::int32_t>(p + 1), start, results.averageIncrease(p),
                                   results.finalStrain(p), results.sublayerSettlement(p), results.diagnostics);
    }
    analysis.computed = true;
    return analysis;
}

}  // namespace morvex
