// A field of values over triangles in plan, for contours on points that form no rectangular
// grid (a grid refined near the loads' rims): the lines of one level traced triangle by
// triangle and joined into polylines.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "export/Contours.h"
#include "export/PlanGeometry.h"

namespace morvex {

struct ContourMesh {
    std::vector<PlanXY> nodes;    // ft / m
    std::vector<double> values;   // one per node
    std::vector<std::array<std::uint32_t, 3>> triangles;  // node indices
};

// The lines where the field, linear over each triangle, equals `level`. A node counts as above
// the level when its value is at least the level; a crossing lies on a triangle's side,
// interpolated linearly from the side's node of lower index, so the two triangles sharing the
// side find the same point. Triangles with a value that is not finite are skipped. Lines end on
// the mesh's boundary or at a skipped triangle, or close into loops.
std::vector<ContourLine> traceContours(const ContourMesh& mesh, double level, const std::atomic<bool>* cancel = nullptr);

}  // namespace morvex
