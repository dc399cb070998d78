/*
 * Traces one level's contour over a triangle mesh. Each triangle whose nodes lie on both sides of
 * the level adds one segment between the two sides it cuts, with each side keyed by its node pair.
 * The segment's index is recorded under both keys in `ends_`, and `joinSegments` then chains the
 * segments into lines.
 */
#include "export/ContourMesh.h"

#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "export/ContourJoin.h"

namespace morvex {

namespace {

// A triangle's side by its two nodes, the lower index first.
std::uint64_t sideKey(std::uint32_t a, std::uint32_t b) {
    // Both triangles sharing a side get the same key either way round: (7, 3) and (3, 7) both give
    // 3 << 32 | 7.
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

class MeshTracer {
public:
    MeshTracer(const ContourMesh& mesh, double level) : mesh_(mesh), level_(level) {}

    std::vector<ContourLine> trace(const std::atomic<bool>* cancel) {
        for (std::size_t t = 0; t < mesh_.triangles.size(); ++t) {
            // Polled every 4096 triangles; a cancelled trace returns no lines at all, not the part
            // traced so far.
            if (cancel != nullptr && t % 4096 == 0 && cancel->load(std::memory_order_relaxed)) return {};
            addTriangle(mesh_.triangles[t]);
        }
        return joinSegments(
            segments_, [this](std::uint64_t key) -> const SegmentEnds& { return ends_.at(key); },
            [this](std::uint64_t key) { return crossing(key); });
    }

private:
    PlanXY crossing(std::uint64_t key) const {
        const auto a = static_cast<std::uint32_t>(key >> 32);
        const auto b = static_cast<std::uint32_t>(key & 0xffffffffu);
        const double v0 = mesh_.values[a];
        const double v1 = mesh_.values[b];
        // t is measured from node a, the lower index. With v0 = 1, v1 = 3 and level 2, t = 0.5,
        // the side's midpoint.
        const double t = v1 != v0 ? (level_ - v0) / (v1 - v0) : 0.0;
        const PlanXY& p0 = mesh_.nodes[a];
        const PlanXY& p1 = mesh_.nodes[b];
        return {p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y)};
    }

    void addTriangle(const std::array<std::uint32_t, 3>& triangle) {
        bool above[3];
        int count = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const double value = mesh_.values[triangle[k]];
            // One non-finite node drops the whole triangle, so lines reaching it end on its sides.
            if (!std::isfinite(value)) return;
            above[k] = value >= level_;
            count += above[k] ? 1 : 0;
        }
        if (count == 0 || count == 3) return;
        // The node alone on its side of the level: the line cuts its two sides.
        std::size_t alone = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // With count 1 the lone node is the only one above the level; with count 2 it is the
            // only one below.
            if (above[k] == (count == 1)) alone = k;
        }
        const std::uint32_t a = triangle[alone];
        const std::uint64_t from = sideKey(a, triangle[(alone + 1) % 3]);
        const std::uint64_t to = sideKey(a, triangle[(alone + 2) % 3]);
        const std::size_t s = segments_.size();
        segments_.push_back({from, to});
        for (const std::uint64_t end : {from, to}) {
            // Every key a segment holds gets an entry here, which the `ends_.at` lookups in
            // `trace` rely on.
            auto [slot, fresh] = ends_.try_emplace(end, SegmentEnds{kNoSegment, kNoSegment});
            addSegmentEnd(slot->second, s);
        }
    }

    const ContourMesh& mesh_;
    double level_;
    std::vector<std::array<std::uint64_t, 2>> segments_;  // the two side keys of each segment
    std::unordered_map<std::uint64_t, SegmentEnds> ends_;
};

}  // namespace

std::vector<ContourLine> traceContours(const ContourMesh& mesh, double level, const std::atomic<bool>* cancel) {
    return MeshTracer(mesh, level).trace(cancel);
}

}  // namespace morvex
