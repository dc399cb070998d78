/*
 * Builds a grid of settlement points refined near the loads' rims, and a triangle mesh over it for
 * contouring. Planner marks grid cells to split, splits them recursively up to kMaxRefinement and
 * balances them so that side neighbours differ by at most one split. NodeTable then numbers the
 * lattice corners of every cell row by row, and the points are placed at their lattice fractions
 * of the extent. contourMesh builds the same NodeTable from the stored finerCells, so its node
 * order matches grid.points, and it fans each leaf cell around an added centre node.
 */
#include "export/RefinedGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_set>
#include <utility>

namespace morvex {

namespace {

// A cell of the grid spans kFinest steps of the lattice, so grid point (i, j) sits at lattice
// place (i * kFinest, j * kFinest).
constexpr std::uint32_t kFinest = 1u << kMaxRefinement;  // finest cells across a cell of the grid

// A cell split `depth` times from one of the grid's, `i` and `j` counted in cells of its size
// from the south-west. On the lattice of the finest cells it spans 2^(kMaxRefinement - depth).
struct Cell {
    int depth;
    std::uint32_t i, j;

    std::uint32_t span() const { return 1u << static_cast<unsigned>(kMaxRefinement - depth); }
    // Packs the depth into the top byte, i into bits 28 to 55 and j into the low 28 bits, so i and
    // j must stay below 2^28. Sorted keys run by depth, then i, then j.
    std::uint64_t key() const {
        return (std::uint64_t(static_cast<unsigned>(depth)) << 56) | (std::uint64_t{i} << 28) | j;
    }
};

Cell cellOf(std::uint64_t key) {
    return {static_cast<int>(key >> 56), static_cast<std::uint32_t>((key >> 28) & 0xfffffffu),
            static_cast<std::uint32_t>(key & 0xfffffffu)};
}

std::array<Cell, 4> children(const Cell& cell) {
    const int d = cell.depth + 1;
    const std::uint32_t i = 2 * cell.i;
    const std::uint32_t j = 2 * cell.j;
    return {{{d, i, j}, {d, i + 1, j}, {d, i, j + 1}, {d, i + 1, j + 1}}};
}

// The points of a refined grid on the lattice of its finest cells: every point of the grid
// itself, and the corners of the finer cells between them. Numbered row by row, x fastest.
class NodeTable {
public:
    // A finer cell's corners can be shared with its neighbours, so they are collected with repeats
    // and then sorted and made unique.
    NodeTable(std::uint32_t columns, std::uint32_t rows, const std::vector<std::uint64_t>& finerCells)
        : columns_(columns), latticeColumns_((columns - 1) * kFinest), latticeRows_((rows - 1) * kFinest) {
        for (const std::uint64_t cellKey : finerCells) {
            const Cell cell = cellOf(cellKey);
            const std::uint32_t span = cell.span();
            const std::uint32_t i0 = cell.i * span;
            const std::uint32_t j0 = cell.j * span;
            for (const auto& [i, j] : {std::pair{i0, j0}, std::pair{i0 + span, j0}, std::pair{i0, j0 + span},
                                       std::pair{i0 + span, j0 + span}}) {
                // Corners at multiples of kFinest in both directions are grid points, which are
                // numbered through baseIndex_ instead.
                if (i % kFinest != 0 || j % kFinest != 0) extraKeys_.push_back(key(i, j));
            }
        }
        std::sort(extraKeys_.begin(), extraKeys_.end());
        extraKeys_.erase(std::unique(extraKeys_.begin(), extraKeys_.end()), extraKeys_.end());
        // The grid's points and the extra ones merged in order of their keys.
        baseIndex_.resize(std::size_t{columns} * rows);
        extraIndex_.resize(extraKeys_.size());
        std::uint32_t next = 0;
        std::size_t extra = 0;
        // A key is j * (latticeColumns + 1) + i, so ascending keys follow rows from the south with
        // x fastest. Each grid point is preceded by every extra point with a smaller key, which
        // numbers all points in that single order.
        for (std::uint32_t j = 0; j < rows; ++j) {
            for (std::uint32_t i = 0; i < columns; ++i) {
                const std::uint64_t base = key(i * kFinest, j * kFinest);
                while (extra < extraKeys_.size() && extraKeys_[extra] < base) {
                    extraIndex_[extra++] = next++;
                    order_.push_back(extraKeys_[extra - 1]);
                }
                baseIndex_[std::size_t{j} * columns + i] = next++;
                order_.push_back(base);
            }
        }
        while (extra < extraKeys_.size()) {
            extraIndex_[extra++] = next++;
            order_.push_back(extraKeys_[extra - 1]);
        }
    }

    std::uint64_t key(std::uint32_t i, std::uint32_t j) const {
        return std::uint64_t{j} * (std::uint64_t{latticeColumns_} + 1) + i;
    }
    std::uint32_t latticeColumns() const { return latticeColumns_; }
    std::uint32_t latticeRows() const { return latticeRows_; }
    // Every point's lattice key, in the points' order.
    const std::vector<std::uint64_t>& order() const { return order_; }

    // The point at lattice place (i, j), if there is one.
    std::optional<std::uint32_t> index(std::uint32_t i, std::uint32_t j) const {
        // Grid places are looked up directly; any other place is found by binary search among the
        // sorted extra keys, and none is returned when no finer cell has a corner there.
        if (i % kFinest == 0 && j % kFinest == 0) return baseIndex_[std::size_t{j / kFinest} * columns_ + i / kFinest];
        const auto at = std::lower_bound(extraKeys_.begin(), extraKeys_.end(), key(i, j));
        if (at == extraKeys_.end() || *at != key(i, j)) return std::nullopt;
        return extraIndex_[static_cast<std::size_t>(at - extraKeys_.begin())];
    }

private:
    std::uint32_t columns_;
    std::uint32_t latticeColumns_;
    std::uint32_t latticeRows_;
    std::vector<std::uint64_t> extraKeys_;
    std::vector<std::uint32_t> extraIndex_;
    std::vector<std::uint32_t> baseIndex_;
    std::vector<std::uint64_t> order_;
};

class Planner {
public:
    Planner(const Problem& problem, std::uint32_t columns, std::uint32_t rows)
        : outlines_(loadOutlines(problem)), columns_(columns), rows_(rows) {
        grid_.columns = columns;
        grid_.rows = rows;
        grid_.extent = contourGridExtent(problem);
        width_ = grid_.extent.xMax - grid_.extent.xMin;
        height_ = grid_.extent.yMax - grid_.extent.yMin;
    }

    RefinedGrid plan() {
        // An empty extent yields a grid with no split flags and no points.
        if (grid_.extent.empty) return std::move(grid_);
        // One flag per grid cell, row by row: 1 when the cell is split, in which case its
        // descendants and not the cell itself hold the leaves.
        grid_.split.assign(std::size_t{columns_ - 1} * (rows_ - 1), 0);
        std::vector<Cell> pending;
        for (std::uint32_t j = 0; j + 1 < rows_; ++j) {
            for (std::uint32_t i = 0; i + 1 < columns_; ++i) {
                if (!wantsSplit({0, i, j})) continue;
                grid_.split[std::size_t{j} * (columns_ - 1) + i] = 1;
                for (const Cell& child : children({0, i, j})) pending.push_back(child);
            }
        }
        // Works through pending cells as a stack; each cell is split further or recorded as a
        // leaf.
        while (!pending.empty()) {
            const Cell cell = pending.back();
            pending.pop_back();
            if (wantsSplit(cell)) {
                for (const Cell& child : children(cell)) pending.push_back(child);
            } else {
                leaves_.insert(cell.key());
            }
        }
        // Balancing must come before numbering, because fanCell relies on each side middle
        // belonging to a neighbour at most one split finer.
        balance();
        grid_.finerCells.assign(leaves_.begin(), leaves_.end());
        std::sort(grid_.finerCells.begin(), grid_.finerCells.end());
        const NodeTable nodes(columns_, rows_, grid_.finerCells);
        grid_.points.reserve(nodes.order().size());
        const std::uint64_t perRow = std::uint64_t{nodes.latticeColumns()} + 1;
        std::int32_t number = 1;
        // Points are numbered from 1 in NodeTable order, which contourMesh reproduces to match
        // values to nodes.
        for (const std::uint64_t key : nodes.order()) {
            const auto i = static_cast<std::uint32_t>(key % perRow);
            const auto j = static_cast<std::uint32_t>(key / perRow);
            // A fraction of the whole width from the first, as gridOverLoads places its points.
            const double x = grid_.extent.xMin + width_ * static_cast<double>(i) / static_cast<double>(nodes.latticeColumns());
            const double y = grid_.extent.yMin + height_ * static_cast<double>(j) / static_cast<double>(nodes.latticeRows());
            grid_.points.push_back({number++, static_cast<float>(x), static_cast<float>(y), 1});
        }
        return std::move(grid_);
    }

private:
    bool wantsSplit(const Cell& cell) const {
        // A cell at depth d is the grid cell's size divided by 2^d in each direction.
        if (cell.depth >= kMaxRefinement) return false;
        const double across = static_cast<double>(1u << static_cast<unsigned>(cell.depth));
        const double cellWidth = width_ / static_cast<double>(columns_ - 1) / across;
        const double cellHeight = height_ / static_cast<double>(rows_ - 1) / across;
        const double size = std::max(cellWidth, cellHeight);
        const double diagonal = std::hypot(cellWidth, cellHeight);
        const PlanXY centre{grid_.extent.xMin + (static_cast<double>(cell.i) + 0.5) * cellWidth,
                            grid_.extent.yMin + (static_cast<double>(cell.j) + 0.5) * cellHeight};
        for (const LoadOutline& outline : outlines_) {
            // The settlement bends most at a rim: fine cells there, coarser ones over the load.
            if (size > outline.size / 32.0 && outline.rimDistance(centre) <= diagonal) return true;
            if (size > outline.size / 16.0 && outline.distanceOutside(centre) <= 0.5 * diagonal) return true;
        }
        return false;
    }

    bool isBaseSplit(std::uint32_t i, std::uint32_t j) const { return grid_.split[std::size_t{j} * (columns_ - 1) + i] != 0; }

    // The depth of the leaf holding the cell at `depth`, (i, j): its own or an ancestor's;
    // none when the cell is split further.
    std::optional<int> leafDepth(int depth, std::uint32_t i, std::uint32_t j) const {
        // Checks the cell itself (up = 0) and then its ancestors down to depth 1. When none is a
        // leaf and its grid cell is unsplit, that grid cell is the leaf at depth 0; otherwise the
        // place is split finer than `depth`.
        for (int up = 0; up < depth; ++up) {
            if (leaves_.count(Cell{depth - up, i >> up, j >> up}.key()) != 0) return depth - up;
        }
        if (!isBaseSplit(i >> depth, j >> depth)) return 0;
        return std::nullopt;
    }

    void splitLeaf(const Cell& leaf) {
        // A depth-0 leaf is an unsplit grid cell, which is recorded only by its flag; deeper
        // leaves live in leaves_.
        if (leaf.depth == 0) {
            grid_.split[std::size_t{leaf.j} * (columns_ - 1) + leaf.i] = 1;
        } else {
            leaves_.erase(leaf.key());
        }
        for (const Cell& child : children(leaf)) leaves_.insert(child.key());
    }

    // Splits every leaf two or more splits coarser than a neighbour across a side, until none is.
    void balance() {
        bool changed = true;
        while (changed) {
            changed = false;
            // The keys are sorted for a deterministic order. The pass is repeated until nothing
            // changes, because a split can leave its new children two splits coarser than another
            // neighbour.
            std::vector<std::uint64_t> keys(leaves_.begin(), leaves_.end());
            std::sort(keys.begin(), keys.end());
            for (const std::uint64_t key : keys) {
                // An earlier split in this pass may already have removed this leaf.
                if (leaves_.count(key) == 0) continue;
                const Cell cell = cellOf(key);
                // A leaf at depth 0 or 1 cannot have a side neighbour two splits coarser.
                if (cell.depth < 2) continue;
                const std::int64_t across = std::int64_t{columns_ - 1} << cell.depth;
                const std::int64_t up = std::int64_t{rows_ - 1} << cell.depth;
                constexpr std::int64_t kSides[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                for (const auto& side : kSides) {
                    const std::int64_t ni = std::int64_t{cell.i} + side[0];
                    const std::int64_t nj = std::int64_t{cell.j} + side[1];
                    // Neighbours are looked for at this cell's own depth; bounds count cells of
                    // that size across the whole grid.
                    if (ni < 0 || nj < 0 || ni >= across || nj >= up) continue;
                    const auto i = static_cast<std::uint32_t>(ni);
                    const auto j = static_cast<std::uint32_t>(nj);
                    const std::optional<int> depth = leafDepth(cell.depth, i, j);
                    // A neighbour split finer (no leaf depth) is balanced from its own side. A
                    // neighbour at most one split coarser is allowed.
                    if (!depth || *depth >= cell.depth - 1) continue;
                    const int up2 = cell.depth - *depth;
                    // Splits the coarse neighbour once. For example, a depth-3 cell beside a
                    // depth-1 leaf splits that leaf into four depth-2 leaves (i >> 2, j >> 2 names
                    // the leaf).
                    splitLeaf({*depth, i >> up2, j >> up2});
                    changed = true;
                }
            }
        }
    }

    std::vector<LoadOutline> outlines_;
    std::uint32_t columns_;
    std::uint32_t rows_;
    RefinedGrid grid_;
    double width_ = 0.0;
    double height_ = 0.0;
    std::unordered_set<std::uint64_t> leaves_;  // the finer cells not split further
};

// Fans from the cell's centre (node `centre`) round its corners and the middles of its sides
// that hold a point, counter-clockwise.
void fanCell(const NodeTable& nodes, std::uint32_t i0, std::uint32_t j0, std::uint32_t span, std::uint32_t centre,
             std::vector<std::array<std::uint32_t, 3>>& triangles) {
    // A finest cell (span 1) has half 0 and cannot have side middles; other middles exist only
    // where a neighbour is one split finer.
    const std::uint32_t half = span / 2;
    const std::uint32_t round[8][2] = {{i0, j0},
                                       {i0 + half, j0},
                                       {i0 + span, j0},
                                       {i0 + span, j0 + half},
                                       {i0 + span, j0 + span},
                                       {i0 + half, j0 + span},
                                       {i0, j0 + span},
                                       {i0, j0 + half}};
    std::array<std::uint32_t, 8> outline{};
    std::size_t count = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        const bool middle = k % 2 == 1;
        if (middle && half == 0) continue;
        const std::optional<std::uint32_t> node = nodes.index(round[k][0], round[k][1]);
        // Corners always have a node; a middle may be absent. The ring therefore has 4 to 8 nodes
        // and yields as many triangles, for example 5 when a single side has a middle.
        assert(node || middle);
        if (node) outline[count++] = *node;
    }
    for (std::size_t k = 0; k < count; ++k) triangles.push_back({centre, outline[k], outline[(k + 1) % count]});
}

}  // namespace

RefinedGrid refinedGridOverLoads(const Problem& problem, std::uint32_t columns, std::uint32_t rows) {
    // At least two columns and two rows are needed, since the grid has columns - 1 by rows - 1
    // cells.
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
    // The values must hold one value per grid point, in the grid's point order.
    if (grid.points.empty()) return mesh;
    const NodeTable nodes(grid.columns, grid.rows, grid.finerCells);
    mesh.nodes.reserve(grid.points.size());
    mesh.values.reserve(grid.points.size());
    for (std::size_t p = 0; p < grid.points.size(); ++p) {
        mesh.nodes.push_back({double(grid.points[p].x), double(grid.points[p].y)});
        mesh.values.push_back(double(values[p]));
    }
    const auto fan = [&](std::uint32_t i0, std::uint32_t j0, std::uint32_t span) {
        const std::uint32_t corners[4] = {*nodes.index(i0, j0), *nodes.index(i0 + span, j0),
                                          *nodes.index(i0 + span, j0 + span), *nodes.index(i0, j0 + span)};
        const PlanXY& a = mesh.nodes[corners[0]];
        const PlanXY& c = mesh.nodes[corners[2]];
        // Cell centres are appended after the grid's points, so node indices from points.size()
        // upward are centres. Each centre's value is the mean of the cell's four corners only,
        // without its side middles.
        const auto centre = static_cast<std::uint32_t>(mesh.nodes.size());
        mesh.nodes.push_back({0.5 * (a.x + c.x), 0.5 * (a.y + c.y)});
        mesh.values.push_back((mesh.values[corners[0]] + mesh.values[corners[1]] + mesh.values[corners[2]] +
                               mesh.values[corners[3]]) / 4.0);
        fanCell(nodes, i0, j0, span, centre, mesh.triangles);
    };
    // Unsplit grid cells are fanned whole; split ones are covered by their leaves in finerCells.
    for (std::uint32_t j = 0; j + 1 < grid.rows; ++j) {
        for (std::uint32_t i = 0; i + 1 < grid.columns; ++i) {
            if (grid.split[std::size_t{j} * (grid.columns - 1) + i] == 0) fan(i * kFinest, j * kFinest, kFinest);
        }
    }
    for (const std::uint64_t key : grid.finerCells) {
        const Cell cell = cellOf(key);
        fan(cell.i * cell.span(), cell.j * cell.span(), cell.span());
    }
    return mesh;
}

}  // namespace morvex
