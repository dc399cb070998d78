// Settlement against time as an SVG 1.1 drawing for a report, in the style of the plan view:
// one curve per settlement point (a legible few when there are many), settlement downwards
// against the logarithm of time, each curve's 50 % and 90 % of primary consolidation marked,
// the load stages marked along the time axis, the problem's title and a legend naming the
// points. Generic fonts, LF.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "morvex/problem.hpp"
#include "morvex/results.hpp"

namespace morvex {

// More curves than this cannot be told apart by their colours.
inline constexpr std::size_t kMaxTimeCurves = 8;

// The points whose curves are drawn, in the order their curves end from the top of the plot
// down (by settlement at the last output time, ascending; ties in input order). Only points
// with a finite settlement at the last time are drawn. When there are more than `maxCurves`
// (at least 2), the smallest, the largest and points between them evenly spread by rank.
std::vector<std::size_t> timeCurvePoints(const Results& results, std::size_t maxCurves = kMaxTimeCurves);

// The time axis: the decades 10^first .. 10^last (first < last) that hold every positive
// finite time given; 10^0 .. 10^1 when none is.
struct DecadeRange {
    int first = 0;
    int last = 1;
};
DecadeRange decadeRange(const std::vector<double>& times);

// `results` must carry times (Results::hasTimes) for curves to be drawn; without them, or
// when nothing was computed, the drawing says so. Output times of 0 or less have no place on a
// log axis and are left out of the curves.
std::string timeCurveSvg(const Problem& problem, const Results& results);

}  // namespace morvex
