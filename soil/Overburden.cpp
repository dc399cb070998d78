#include "soil/Overburden.h"

namespace morvex {

void computeOverburden(SoilProfile& profile, float gravityFactor) {
    float running = 0.0f;  // pressure at the top of the current sublayer
    const float h = 0.5f * gravityFactor;
    for (Sublayer& sub : profile.sublayers) {
        const float half = ((sub.unitWeight * h) * sub.thickness) / 1000.0f;
        sub.overburden = running + half;
        running = sub.overburden + half;
    }
}

}  // namespace morvex
