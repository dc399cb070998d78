// One level's contour segments joined into lines, for the tracers on a grid (Contours) and on
// triangles (ContourMesh). A segment runs between two crossings, each named by a key: the cell
// edge or triangle side it lies on. A key borders at most two cells, so at most two segments end
// on it, and the two find the same crossing there.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "export/Contours.h"

namespace morvex {

inline constexpr std::size_t kNoSegment = static_cast<std::size_t>(-1);

// The segments ending on one key, kNoSegment for each missing.
using SegmentEnds = std::array<std::size_t, 2>;

// Records segment `s` as ending on the key these are the ends of.
inline void addSegmentEnd(SegmentEnds& ends, std::size_t s) { (ends[0] == kNoSegment ? ends[0] : ends[1]) = s; }

// The segments (each its two keys) joined into lines: the open lines first, each walked from an
// end no other segment shares, in the order of the segments; the loops left over after them.
// `endsAt(key)` gives a key's SegmentEnds, `crossing(key)` the point on it.
template <typename Key, typename EndsAt, typename Crossing>
std::vector<ContourLine> joinSegments(const std::vector<std::array<Key, 2>>& segments, EndsAt endsAt,
                                      Crossing crossing) {
    std::vector<bool> used(segments.size(), false);
    auto walk = [&](std::size_t s, Key end, bool closed) {
        ContourLine line;
        line.closed = closed;
        line.vertices.push_back(crossing(end));
        while (true) {
            used[s] = true;
            end = segments[s][0] == end ? segments[s][1] : segments[s][0];
            const SegmentEnds& slots = endsAt(end);
            const std::size_t next = slots[0] == s ? slots[1] : slots[0];
            if (next == kNoSegment || used[next]) {
                if (!closed) line.vertices.push_back(crossing(end));
                return line;
            }
            line.vertices.push_back(crossing(end));
            s = next;
        }
    };
    std::vector<ContourLine> lines;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (used[s]) continue;
        for (const Key end : segments[s]) {
            if (endsAt(end)[1] == kNoSegment) {
                lines.push_back(walk(s, end, false));
                break;
            }
        }
    }
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!used[s]) lines.push_back(walk(s, segments[s][0], true));
    }
    return lines;
}

}  // namespace morvex
