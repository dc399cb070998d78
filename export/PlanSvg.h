// The plan view of a problem as an SVG 1.1 drawing for a report: the loaded areas to scale
// and turned by their slopes, the pile group footprints hatched, the settlement points with
// their totals (or the values of another field, PlanField), contour lines of them where a grid
// of points gives them, a scale bar, a north arrow (north is +y), the problem's title and a
// legend. Generic fonts, LF.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <vector>

#include "export/LabelPlacement.h"
#include "export/PlanField.h"
#include "export/PlanGeometry.h"
#include "export/RefinedGrid.h"
#include "morvex/problem.hpp"
#include "morvex/results.hpp"

namespace morvex {

enum class PointLabels : std::uint8_t {
    Automatic,    // every point's label up to kMaxAutomaticPointLabels points, else the largest value's alone
    All,          // every point's label
    LargestOnly,  // the label of the point with the largest value alone
};

// Beyond this many points (a grid, usually) every label would sit on its neighbours'.
inline constexpr std::size_t kMaxAutomaticPointLabels = 60;

struct PlanOptions {
    PointLabels pointLabels = PointLabels::Automatic;
    // A second analysis of the same loads whose points form a grid (the command line's --grid)
    // to draw the contours from, while the labelled points come from the problem's own
    // results. Null: contours are drawn from those results when their points form a grid.
    // Its points (Results::points) are all that is taken from its problem.
    const Results* contourResults = nullptr;
    // The plan whose points `contourResults` are the analysis of (refinedGridOverLoads): the
    // contours are traced on its triangles. Null: `contourResults` (if given) form a grid.
    const RefinedGrid* refinedGrid = nullptr;
    // When set and it becomes true, the contours stop being traced (within a row of the
    // grid): the picture is then incomplete, for a caller that is throwing it away.
    const std::atomic<bool>* cancel = nullptr;
    // A field to show in place of the results' total settlements: its values label the points,
    // and its contours are drawn when the problem's points form a grid (`contourResults` is
    // then not used). A field whose values are not one per problem point shows no values.
    std::optional<PlanField> field;
};

// A plan frames its loads and the points near them; a point farther out than half the loads'
// larger side is not drawn to scale but as an arrow at the frame's edge pointing at it, with
// its label and its distance from the nearest load. More than eight such points are a part of
// the plan, not outliers: then every point is drawn to scale.

// Where the drawing put its labels and lines, on the page (SVG user units, y down): what
// planSvg writes, for checking that no label lies on another or on a line.
struct PlacedLabel {
    enum Kind : std::uint8_t { Area, Point, FarPoint, Contour } kind;
    PageBox box;
    std::size_t line = LabelSpace::kNoOwner;  // a contour label: the index of its line in `contours`
};

struct PlanLayout {
    PageBox frame{};
    std::vector<PlacedLabel> labels;
    std::vector<std::vector<PlanXY>> contours;  // each line's vertices, a closed one's first repeated at its end
    std::vector<std::size_t> contourLevel;      // per line, the index of its level in `levels`
    std::vector<std::vector<PlanXY>> outlines;  // the loads' outlines (a circle's as a polygon), closed likewise
    std::vector<double> levels;
    std::vector<std::size_t> farPoints;         // indices of the points drawn as arrows at the edge
};

// `results` may be null (or not computed): the plan then shows the loads and the points
// without totals, or the values of `options.field`. Values that are no finite number are left
// out of the drawing.
std::string planSvg(const Problem& problem, const Results* results, const PlanOptions& options = {});

// The placements planSvg(problem, results, options) makes.
PlanLayout planLayout(const Problem& problem, const Results* results, const PlanOptions& options = {});

}  // namespace morvex
