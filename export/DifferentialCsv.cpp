/*
 * Writes the differential-settlement results as three CSV tables: angular distortion of neighbour
 * pairs, section samples and rigid fits of loads. Each table starts with a header built by
 * appendRecord. Its rows are then appended field by field, with floats in shortest form and
 * integers through appendInteger. Only free text (a load's label, a fit's reason) goes through
 * csvField; the other fields are fixed words or numbers. appendPairs serves both the grid and
 * every section, so the grid's rows and the sections' rows share one column layout.
 */
#include "export/DifferentialCsv.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "export/CsvField.h"
#include "export/CsvRecord.h"
#include "export/DifferentialNames.h"
#include "export/RatioText.h"
#include "export/UnitNames.h"
#include "textio/ShortestFloat.h"

namespace morvex {

namespace {

// The largest limit the value exceeds, as 1/N; empty for none.
std::string beyond(float value, std::span<const double> limits) {
    // A count of zero leaves the field empty. A count n writes limits[n-1], so a value beyond two
    // limits writes limits[1].
    const std::size_t exceeded = limitsExceeded(value, limits);
    return exceeded == 0 ? std::string() : ratioText(limits[exceeded - 1]);
}

void appendPairs(std::string& csv, std::string_view line, std::span<const SettlementPoint> points,
                 std::span<const NeighbourDistortion> pairs, std::span<const double> limits) {
    for (const NeighbourDistortion& pair : pairs) {
        // from and to index the points span passed with the pairs, so grid pairs must come with
        // problem.points and a section's pairs with that section's own points.
        const SettlementPoint& from = points[pair.from];
        const SettlementPoint& to = points[pair.to];
        // The line name is written as it is, not through csvField: "grid" and "section N" hold no
        // comma or quote.
        csv += line;
        csv += ',';
        appendInteger(csv, from.number);
        csv += ',';
        appendInteger(csv, to.number);
        csv += ',';
        csv += neighbourKindName(pair.kind);
        // Eight floats, in the header's order: both ends' coordinates, then length, difference,
        // distortion and one in.
        for (const float value : {from.x, from.y, to.x, to.y, pair.length, pair.difference, pair.distortion,
                                  pair.oneIn}) {
            csv += ',';
            appendShortestFloat(csv, value);
        }
        csv += ',';
        // The last column, empty when no limit is exceeded, so every row has 13 fields like the
        // header.
        csv += beyond(pair.distortion, limits);
        csv += '\n';
    }
}

}  // namespace

std::string distortionCsv(const Problem& problem, const DifferentialSettlement& differential) {
    const UnitNames& units = unitNames(problem.unitSystem);
    std::string csv;
    // Thirteen headings, matching the thirteen fields appendPairs writes per row: four names,
    // eight numbers and beyond.
    appendRecord(csv, {"line", "from", "to", "along", withUnit("x from", units.length), withUnit("y from", units.length),
                       withUnit("x to", units.length), withUnit("y to", units.length), withUnit("length", units.length),
                       withUnit("difference", units.settlement), "distortion [-]", "one in [-]", "beyond"});
    const std::span<const double> limits = differential.options.limits;
    appendPairs(csv, "grid", problem.points, differential.pairs, limits);
    for (std::size_t s = 0; s < differential.sections.size(); ++s) {
        const SectionProfile& section = differential.sections[s];
        // Sections are numbered from 1, the same numbers the distortion plan tags as S1, S2 and so
        // on.
        appendPairs(csv, "section " + std::to_string(s + 1), section.points, section.pairs, limits);
    }
    return csv;
}

std::string sectionsCsv(const Problem& problem, const DifferentialSettlement& differential) {
    const UnitNames& units = unitNames(problem.unitSystem);
    std::string csv;
    appendRecord(csv, {"section", "sample", withUnit("x", units.length), withUnit("y", units.length),
                       withUnit("station", units.length), withUnit("settlement", units.settlement)});
    for (std::size_t s = 0; s < differential.sections.size(); ++s) {
        const SectionProfile& section = differential.sections[s];
        // The same k indexes points and settlements, so both must be at least as long as samples.
        for (std::size_t k = 0; k < section.samples.size(); ++k) {
            appendInteger(csv, static_cast<std::int64_t>(s + 1));
            csv += ',';
            // The sample column is the point's own number, not its position k.
            appendInteger(csv, section.points[k].number);
            for (const float value : {section.points[k].x, section.points[k].y,
                                      static_cast<float>(section.samples[k].station), section.settlements[k]}) {
                csv += ',';
                appendShortestFloat(csv, value);
            }
            csv += '\n';
        }
    }
    return csv;
}

std::string rigidCsv(const Problem& problem, const DifferentialSettlement& differential) {
    const UnitNames& units = unitNames(problem.unitSystem);
    // For example, a settlement unit over a length unit, the unit of a plane's slope.
    const std::string gradientUnit = std::string(units.settlement) + "/" + std::string(units.length);
    std::string csv;
    appendRecord(csv, {"load", "kind", withUnit("x", units.length), withUnit("y", units.length), "points",
                       withUnit("mean settlement", units.settlement), withUnit("centre settlement", units.settlement),
                       withUnit("gradient x", gradientUnit), withUnit("gradient y", gradientUnit), "tilt [-]",
                       "one in [-]", "direction [deg]", "fit"});
    for (const RigidLoad& load : differential.loads) {
        const RigidFit& fit = load.fit;
        // The label goes through csvField, since an area's id is free text that may hold a comma
        // or a quote.
        csv += csvField(loadLabel(problem, load));
        csv += load.kind == RigidLoadKind::Area ? ",area," : ",pile group,";
        appendShortestFloat(csv, static_cast<float>(load.centreX));
        csv += ',';
        appendShortestFloat(csv, static_cast<float>(load.centreY));
        csv += ',';
        // The point count is written for every load, fitted or not.
        appendInteger(csv, static_cast<std::int64_t>(fit.pointCount));
        csv += ',';
        // The mean is left empty when no point lies under the load. The following comma keeps the
        // column count either way.
        if (fit.pointCount > 0) appendShortestFloat(csv, fit.meanSettlement);
        // A fitted row adds six values and "fitted". Otherwise seven commas leave the six value
        // fields empty and open the fit field, so both rows have 13 fields.
        if (fit.status == RigidFitStatus::Fitted) {
            for (const float value : {fit.centreSettlement, fit.gradientX, fit.gradientY, fit.tilt, fit.tiltOneIn,
                                      fit.direction}) {
                csv += ',';
                appendShortestFloat(csv, value);
            }
            csv += ",fitted\n";
        } else {
            csv += ",,,,,,,";
            // The reason is prefixed with "none: " and quoted only if its text needs it.
            csv += csvField("none: " + fitReason(fit));
            csv += '\n';
        }
    }
    return csv;
}

}  // namespace morvex
