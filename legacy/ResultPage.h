// The page grid shared by the result tables (Tables 6 and 7): settlement points side by
// side in groups of up to seven columns, sublayers down the page in runs of up to 18 rows.
// Every page of one group comes before the next group's first page.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "morvex/problem.hpp"

namespace morvex {

inline constexpr std::size_t kPointsPerGroup = 7;
inline constexpr std::size_t kSublayersPerPage = 18;

struct PointGroup {
    std::size_t first = 0;  // 0-based, the group is [first, end)
    std::size_t end = 0;
    std::size_t size() const { return end - first; }
};

struct SublayerRun {
    std::size_t top = 0;    // 0-based, the page holds [top, end)
    std::size_t end = 0;
};

// Calls onPage(group, run) for every page, group by group, and onGroupEnd(group) after each
// group's last page (also when there are no sublayers, and so no page).
template <typename OnPage, typename OnGroupEnd>
void forEachResultPage(std::size_t pointCount, std::size_t sublayerCount, OnPage onPage, OnGroupEnd onGroupEnd) {
    for (std::size_t first = 0; first < pointCount; first += kPointsPerGroup) {
        const PointGroup group{first, std::min(first + kPointsPerGroup, pointCount)};
        for (std::size_t top = 0; top < sublayerCount; top += kSublayersPerPage) {
            onPage(group, SublayerRun{top, std::min(top + kSublayersPerPage, sublayerCount)});
        }
        onGroupEnd(group);
    }
}

// The SettlementPoint numbers of a group, gathered for the POINT NO. record.
struct GroupPointNumbers {
    std::array<std::int32_t, kPointsPerGroup> numbers{};
    std::size_t count = 0;
    std::span<const std::int32_t> view() const { return {numbers.data(), count}; }
};

GroupPointNumbers groupPointNumbers(const Problem& problem, PointGroup group);

// One row of a result table: the values of sublayer k for each point of the group.
struct GroupRow {
    std::array<float, kPointsPerGroup> values{};
    std::size_t count = 0;
    std::span<const float> view() const { return {values.data(), count}; }
};

}  // namespace morvex
