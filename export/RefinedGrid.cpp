#include "export/RefinedGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_set>

namespace morvex {

namespace {

// A cell split `depth` times from one of the grid's, `i` and `j` counted in cells of its size
// from the south-west. On the lattice of the finest cells it spans 2^(kMaxRefinement - depth).
struct Cell {
    int depth;
    std::uint32_t i, j;

    std::uint32_t span() const { return 1u << static_cast<unsigned>(kMaxRefinement - depth); }
    std::uint64_t key() const {
        return (std::uint64_t(static_cast<unsigned>(depth)) << 56) | (std::uint64_t{i} << 28) | j;
    }
};

Cell cellOf(std::uint64_t key) {
    return {static_cast<int>(key >> 56), static_cast<std::uint32_t>((key >> 28) & 0xfffffffu),
            static_cast<std::uint32_t>(key & 0xfffffffu)};
}

class Planner {
public:
    Planner(const Problem& problem, std::uint32_t columns, std::uint32_t rows)
        : outlines_(loadOutlines(problem)), columns_(columns), rows_(rows) {
        grid_.columns = columns;
        grid_.rows = rows;
        grid_.extent = contourGridExtent(problem);
        if (grid_.extent.empty) return;
        width_ = grid_.extent.xMax - grid_.extent.xMin;
        height_ = grid_.extent.yMax - grid_.extent.yMin;
        latticeColumns_ = (columns - 1) << kMaxRefinement;
        latticeRows_ = (rows - 1) << kMaxRefinement;
    }

    RefinedGrid plan() {
        if (grid_.extent.empty) return grid_;
        std::vector<Cell> pending;
        for (std::uint32_t j = 0; j + 1 < rows_; ++j) {
            for (std::uint32_t i = 0; i + 1 < columns_; ++i) pending.push_back({0, i, j});
        }
        while (!pending.empty()) {
            const Cell cell = pending.back();
            pending.pop_back();
            if (wantsSplit(cell)) {
                for (const Cell& child : children(cell)) pending.push_back(child);
            } else {
                leaves_.insert(cell.key());
            }
        }
        balance();
        makeNodes();
        return std::move(grid_);
    }

private:
    static std::array<Cell, 4> children(const Cell& cell) {
        const int d = cell.depth + 1;
        const std::uint32_t i = 2 * cell.i;
        const std::uint32_t j = 2 * cell.j;
        return {{{d, i, j}, {d, i + 1, j}, {d, i, j + 1}, {d, i + 1, j + 1}}};
    }

    double latticeX(std::uint32_t i) const {
        // A fraction of the whole width from the first, as gridOverLoads places its points.
        return grid_.extent.xMin + width_ * static_cast<double>(i) / static_cast<double>(latticeColumns_);
    }
    double latticeY(std::uint32_t j) const {
        return grid_.extent.yMin + height_ * static_cast<double>(j) / static_cast<double>(latticeRows_);
    }

    bool wantsSplit(const Cell& cell) const {
        if (cell.depth >= kMaxRefinement) return false;
        const std::uint32_t span = cell.span();
        const double cellWidth = width_ / static_cast<double>(columns_ - 1) / static_cast<double>(1u << cell.depth);
        const double cellHeight = height_ / static_cast<double>(rows_ - 1) / static_cast<double>(1u << cell.depth);
        const double size = std::max(cellWidth, cellHeight);
        const double diagonal = std::hypot(cellWidth, cellHeight);
        const PlanXY centre{latticeX(cell.i * span) + 0.5 * cellWidth, latticeY(cell.j * span) + 0.5 * cellHeight};
        for (const LoadOutline& outline : outlines_) {
            // The settlement bends most at a rim: fine cells there, coarser ones over the load.
            if (size > outline.size / 32.0 && outline.rimDistance(centre) <= diagonal) return true;
            if (size > outline.size / 16.0 && outline.distanceOutside(centre) <= 0.5 * diagonal) return true;
        }
        return false;
    }

    // The leaf holding the cell at `depth`, (i, j): itself or an ancestor; none when finer.
    std::optional<Cell> leafHolding(int depth, std::uint32_t i, std::uint32_t j) const {
        for (int up = 0; up <= depth; ++up) {
            const Cell candidate{depth - up, i >> up, j >> up};
            if (leaves_.count(candidate.key()) != 0) return candidate;
        }
        return std::nullopt;
    }

    // Splits every leaf two or more splits coarser than a neighbour across a side, until none is.
    void balance() {
        bool changed = true;
        while (changed) {
            changed = false;
            std::vector<std::uint64_t> keys(leaves_.begin(), leaves_.end());
            std::sort(keys.begin(), keys.end());
            for (const std::uint64_t key : keys) {
                if (leaves_.count(key) == 0) continue;
                const Cell cell = cellOf(key);
                if (cell.depth < 2) continue;
                const std::uint32_t across = (columns_ - 1) << cell.depth;
                const std::uint32_t up = (rows_ - 1) << cell.depth;
                const std::int64_t neighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto& step : neighbours) {
                    const std::int64_t ni = std::int64_t{cell.i} + step[0];
                    const std::int64_t nj = std::int64_t{cell.j} + step[1];
                    if (ni < 0 || nj < 0 || ni >= std::int64_t{across} || nj >= std::int64_t{up}) continue;
                    const std::optional<Cell> leaf =
                        leafHolding(cell.depth, static_cast<std::uint32_t>(ni), static_cast<std::uint32_t>(nj));
                    if (!leaf || leaf->depth >= cell.depth - 1) continue;
                    leaves_.erase(leaf->key());
                    for (const Cell& child : children(*leaf)) leaves_.insert(child.key());
                    changed = true;
                }
            }
        }
    }

    std::uint64_t nodeKey(std::uint32_t i, std::uint32_t j) const {
        return std::uint64_t{j} * (std::uint64_t{latticeColumns_} + 1) + i;
    }

    void makeNodes() {
        std::vector<std::uint64_t> leaves(leaves_.begin(), leaves_.end());
        std::sort(leaves.begin(), leaves.end());
        std::vector<std::uint64_t> nodes;
        for (const std::uint64_t key : leaves) {
            const Cell cell = cellOf(key);
            const std::uint32_t span = cell.span();
            const std::uint32_t i0 = cell.i * span;
            const std::uint32_t j0 = cell.j * span;
            for (const std::uint64_t node : {nodeKey(i0, j0), nodeKey(i0 + span, j0), nodeKey(i0, j0 + span),
                                             nodeKey(i0 + span, j0 + span)}) {
                nodes.push_back(node);
            }
        }
        // Row by row, x fastest: the key's order.
        std::sort(nodes.begin(), nodes.end());
        nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
        const std::uint64_t perRow = std::uint64_t{latticeColumns_} + 1;
        grid_.points.reserve(nodes.size());
        std::int32_t number = 1;
        for (const std::uint64_t node : nodes) {
            const auto i = static_cast<std::uint32_t>(node % perRow);
            const auto j = static_cast<std::uint32_t>(node / perRow);
            grid_.points.push_back({number++, static_cast<float>(latticeX(i)), static_cast<float>(latticeY(j)), 1});
        }
        const auto indexOf = [&](std::uint32_t i, std::uint32_t j) -> std::optional<std::uint32_t> {
            const auto at = std::lower_bound(nodes.begin(), nodes.end(), nodeKey(i, j));
            if (at == nodes.end() || *at != nodeKey(i, j)) return std::nullopt;
            return static_cast<std::uint32_t>(at - nodes.begin());
        };
        const auto pointCount = static_cast<std::uint32_t>(nodes.size());
        for (const std::uint64_t key : leaves) {
            const Cell cell = cellOf(key);
            const std::uint32_t span = cell.span();
            const std::uint32_t half = span / 2;
            const std::uint32_t i0 = cell.i * span;
            const std::uint32_t j0 = cell.j * span;
            // Counter-clockwise round the cell: corners, and the middles of sides where a finer
            // neighbour put a node.
            const std::uint32_t round[8][2] = {{i0, j0},         {i0 + half, j0},        {i0 + span, j0},
                                               {i0 + span, j0 + half}, {i0 + span, j0 + span}, {i0 + half, j0 + span},
                                               {i0, j0 + span},  {i0, j0 + half}};
            std::vector<std::uint32_t> outline;
            for (std::size_t k = 0; k < 8; ++k) {
                const bool middle = k % 2 == 1;
                if (middle && half == 0) continue;
                const std::optional<std::uint32_t> node = indexOf(round[k][0], round[k][1]);
                assert(node || middle);
                if (node) outline.push_back(*node);
            }
            const auto centre = static_cast<std::uint32_t>(pointCount + grid_.centres.size());
            grid_.centres.push_back({*indexOf(i0, j0), *indexOf(i0 + span, j0), *indexOf(i0 + span, j0 + span),
                                     *indexOf(i0, j0 + span)});
            for (std::size_t k = 0; k < outline.size(); ++k) {
                grid_.triangles.push_back({centre, outline[k], outline[(k + 1) % outline.size()]});
            }
        }
    }

    std::vector<LoadOutline> outlines_;
    std::uint32_t columns_;
    std::uint32_t rows_;
    RefinedGrid grid_;
    double width_ = 0.0;
    double height_ = 0.0;
    std::uint32_t latticeColumns_ = 0;
    std::uint32_t latticeRows_ = 0;
    std::unordered_set<std::uint64_t> leaves_;
};

}  // namespace

RefinedGrid refinedGridOverLoads(const Problem& problem, std::uint32_t columns, std::uint32_t rows) {
    assert(columns >= 2 && rows >= 2);
    return Planner(problem, columns, rows).plan();
}

Problem withRefinedGrid(const Problem& problem, const RefinedGrid& grid) {
    Problem refined = problem;
    refined.points = grid.points;
    return refined;
}

ContourMesh contourMesh(const RefinedGrid& grid, std::span<const float> values) {
    assert(values.size() == grid.points.size());
    ContourMesh mesh;
    mesh.nodes.reserve(grid.points.size() + grid.centres.size());
    mesh.values.reserve(mesh.nodes.capacity());
    for (std::size_t p = 0; p < grid.points.size(); ++p) {
        mesh.nodes.push_back({double(grid.points[p].x), double(grid.points[p].y)});
        mesh.values.push_back(double(values[p]));
    }
    for (const std::array<std::uint32_t, 4>& centre : grid.centres) {
        const PlanXY& a = mesh.nodes[centre[0]];
        const PlanXY& c = mesh.nodes[centre[2]];
        mesh.nodes.push_back({0.5 * (a.x + c.x), 0.5 * (a.y + c.y)});
        mesh.values.push_back((mesh.values[centre[0]] + mesh.values[centre[1]] + mesh.values[centre[2]] +
                               mesh.values[centre[3]]) / 4.0);
    }
    mesh.triangles = grid.triangles;
    return mesh;
}

}  // namespace morvex
