// The page grid shared by the result tables (Tables 6 and 7): settlement points side by
// side in groups of up to seven columns, sublayers down the page in runs of up to 18 rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "input/ProblemData.h"

namespace morvex {

inline constexpr std::int32_t kPointsPerGroup = 7;
inline constexpr std::int32_t kSublayersPerPage = 18;

// The SettlementPoint numbers of points first..last (at most kPointsPerGroup), gathered
// for the POINT NO. record.
struct GroupPointNumbers {
    std::array<std::int32_t, kPointsPerGroup> numbers{};
    std::size_t count = 0;
    std::span<const std::int32_t> view() const { return {numbers.data(), count}; }
};

GroupPointNumbers groupPointNumbers(const ProblemData& problem, std::int32_t first, std::int32_t last);

}  // namespace morvex
