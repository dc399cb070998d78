/*
 * Writes the results as three CSV texts: the points with their totals, every point's sublayers,
 * and settlement over time. Each text starts with a header row from appendRecord and then has data
 * rows built by hand. Data rows hold only numbers and the unit field, so they are appended field
 * by field with commas and an LF. All three take their unit names from the problem's unit system
 * and walk the results' points in order.
 */
#include "export/ResultsCsv.h"

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "export/CsvField.h"
#include "export/CsvRecord.h"
#include "export/UnitNames.h"
#include "textio/ShortestFloat.h"

namespace morvex {

namespace {

// The shortest digits that std::from_chars, strtof or any correctly rounding reader turns
// back into this float; an infinity or NaN is written "inf", "-inf" or "nan".
void appendFloat(std::string& csv, float value) { appendShortestFloat(csv, value); }

}  // namespace

std::string pointsCsv(const Problem& problem, const Results& results) {
    const UnitNames& units = unitNames(problem.unitSystem);
    std::string csv;
    // The time columns only where there is a time analysis: the table of a problem without
    // one stays as it always was.
    const bool times = results.hasTimes();
    // With times the header gets two extra columns. The rows add t50 and t90 under the same
    // `times` condition, which keeps every value under its own heading.
    if (times) {
        appendRecord(csv, {"point", withUnit("x", units.length), withUnit("y", units.length), "start layer",
                           withUnit("total settlement", units.settlement), "t50 [days]", "t90 [days]", "unit"});
    } else {
        appendRecord(csv, {"point", withUnit("x", units.length), withUnit("y", units.length), "start layer",
                           withUnit("total settlement", units.settlement), "unit"});
    }
    // The unit passes through csvField once, outside the loop, and the same text ends every row.
    const std::string unit = csvField(units.settlement);
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        const SettlementPoint& point = results.points[p];
        appendInteger(csv, point.number);
        csv += ',';
        appendFloat(csv, point.x);
        csv += ',';
        appendFloat(csv, point.y);
        csv += ',';
        appendInteger(csv, point.startLayer);
        csv += ',';
        appendFloat(csv, results.totalSettlement(p));
        if (times) {
            csv += ',';
            appendFloat(csv, results.time50(p));
            csv += ',';
            appendFloat(csv, results.time90(p));
        }
        csv += ',';
        csv += unit;
        csv += '\n';
    }
    return csv;
}

std::string sublayersCsv(const Problem& problem, const Results& results) {
    const UnitNames& units = unitNames(problem.unitSystem);
    std::string csv;
    appendRecord(csv, {"point", "sublayer", withUnit("top", units.length), withUnit("bottom", units.length),
                       withUnit("mid depth", units.length), withUnit("overburden", units.pressure),
                       withUnit("stress increase", units.pressure), "initial strain [-]", "final strain [-]",
                       withUnit("settlement", units.settlement)});
    const SoilProfile& profile = results.profile;
    const std::size_t sublayers = results.sublayerCount();
    // Rows run up to sublayerCount, which the assert keeps within the profile, so
    // profile.sublayers[k] is in range. The point's averages, strains and settlements are read at
    // that same k.
    assert(sublayers <= profile.sublayers.size());
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        const SettlementPoint& point = results.points[p];
        const std::int32_t first = profile.startSublayer(point.startLayer);
        // A negative starting sublayer is treated as 0. For example, startSublayer giving 3 with
        // 10 computed sublayers writes rows numbered 4 to 10, because k is written one-based.
        const std::size_t start = first < 0 ? 0 : static_cast<std::size_t>(first);
        const std::span<const float> average = results.averageIncrease(p);
        const std::span<const float> strain = results.finalStrain(p);
        const std::span<const float> settlement = results.sublayerSettlement(p);
        for (std::size_t k = start; k < sublayers; ++k) {
            const Sublayer& sublayer = profile.sublayers[k];
            appendInteger(csv, point.number);
            csv += ',';
            appendInteger(csv, static_cast<std::int64_t>(k + 1));
            // The top depth is read from levelDepth at index 2k; the other values follow in header
            // order.
            for (const float value : {profile.levelDepth[2 * k], sublayer.bottomDepth, profile.midpointDepth(k),
                                      sublayer.overburden, average[k], sublayer.initialStrain, strain[k],
                                      settlement[k]}) {
                csv += ',';
                appendFloat(csv, value);
            }
            csv += '\n';
        }
    }
    return csv;
}

std::string timeCsv(const Problem& problem, const Results& results) {
    const UnitNames& units = unitNames(problem.unitSystem);
    std::string csv;
    appendRecord(csv, {"point", withUnit("x", units.length), withUnit("y", units.length), "time [days]",
                       withUnit("settlement", units.settlement), "degree [-]"});
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        const SettlementPoint& point = results.points[p];
        const std::span<const float> settlement = results.settlementAt(p);
        const std::span<const float> degree = results.degreeAt(p);
        // Each output time gives one row, and settlementAt and degreeAt are read at that time's
        // index. With no times the loop writes nothing, leaving only the header.
        for (std::size_t i = 0; i < results.times.size(); ++i) {
            appendInteger(csv, point.number);
            for (const float value : {point.x, point.y, results.times[i], settlement[i], degree[i]}) {
                csv += ',';
                appendFloat(csv, value);
            }
            csv += '\n';
        }
    }
    return csv;
}

}  // namespace morvex
