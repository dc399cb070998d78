#include "soil/Overburden.h"

namespace morvex {

void computeOverburden(ProblemData& problem) {
    float running = 0.0f;  // pressure at the top of the current sublayer
    const float h = 0.5f * problem.gravityFactor;
    for (std::int32_t k = 1; k <= problem.sublayerCount; ++k) {
        Sublayer& sub = problem.sublayers[static_cast<std::size_t>(k)];
        const float half = ((sub.unitWeight * h) * sub.thickness) / 1000.0f;
        sub.overburden = running + half;
        running = sub.overburden + half;
    }
}

}  // namespace morvex
