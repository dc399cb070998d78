/*
 * Builds the results JSON with nlohmann's ordered_json, so items appear in the order they are set.
 * resultsJson fills a results object with the units, outcome, profile, points with their
 * sublayers, warnings, errors and, when given, the differential item. It then places that object
 * after the problem's own JSON and dumps the whole. Helpers in the anonymous namespace turn
 * diagnostics, neighbour pairs and the differential analysis into JSON, with every float going
 * through jsonNumber. Point indices held by pairs and loads are written as the points' numbers.
 */
#include "export/ResultsJson.h"

#include <cstdint>
#include <optional>
#include <span>

#include <nlohmann/json.hpp>

#include "export/DifferentialNames.h"
#include "export/ProblemJsonWriter.h"
#include "export/UnitNames.h"

namespace morvex {

namespace {

using Json = nlohmann::ordered_json;

// Completed and Cancelled have their own names; DataErrors, and any value not among the cases,
// reach the final return.
const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Completed: return "completed";
        case Outcome::Cancelled: return "cancelled";
        case Outcome::DataErrors: break;
    }
    return "data errors";
}

Json diagnosticJson(const Diagnostic& diagnostic, std::string_view pressureUnit) {
    const DiagnosticPlace& place = diagnostic.place;
    Json item = {{"kind", std::string(kindName(diagnostic.kind))}};
    // Warnings keep a fixed shape: point, sublayer and curve even when zero, then stress, pressure
    // and a message that names the pressure unit.
    if (!diagnostic.isError()) {
        item["point"] = place.point;
        item["sublayer"] = place.sublayer;
        item["curve"] = place.curve;
        item["stress"] = jsonNumber(diagnostic.stress);
        item["pressure"] = jsonNumber(diagnostic.pressure);
        item["message"] = describe(diagnostic, DiagnosticStyle::Sentence, pressureUnit);
        return item;
    }
    // An error names only the places that apply to it.
    if (place.point != 0) item["point"] = place.point;
    if (place.sublayer != 0) item["sublayer"] = place.sublayer;
    if (place.layer != 0) item["layer"] = place.layer;
    if (place.curve != 0) item["curve"] = place.curve;
    if (place.area != 0) item["area"] = place.area;
    if (place.line != 0) item["line"] = place.line;
    // Item and pointer texts, and the error's message (described without a pressure unit), pass
    // through utf8Text before they are stored.
    if (!place.item.empty()) item["item"] = utf8Text(place.item);
    if (!place.pointer.empty()) item["pointer"] = utf8Text(place.pointer);
    item["message"] = utf8Text(describe(diagnostic, DiagnosticStyle::Sentence));
    return item;
}

// An array of floats, each as jsonNumber writes it (null for no number).
Json numbers(std::span<const float> values) {
    Json array = Json::array();
    for (const float value : values) array.push_back(jsonNumber(value));
    return array;
}

Json pairsJson(std::span<const SettlementPoint> points, std::span<const NeighbourDistortion> pairs,
               std::span<const double> limits) {
    Json array = Json::array();
    // from and to are indices into `points` and are written as those points' numbers, so each must
    // be below points.size(). limitsExceeded checks against the same limits listed under the
    // differential item.
    for (const NeighbourDistortion& pair : pairs) {
        array.push_back({{"from", points[pair.from].number},
                         {"to", points[pair.to].number},
                         {"along", std::string(neighbourKindName(pair.kind))},
                         {"length", jsonNumber(pair.length)},
                         {"difference", jsonNumber(pair.difference)},
                         {"distortion", jsonNumber(pair.distortion)},
                         {"limitsExceeded", limitsExceeded(pair.distortion, limits)}});
    }
    return array;
}

// The index of the largest distortion of the pairs as {"pair": index from 0, "distortion": ...},
// or null.
Json largestJson(std::span<const NeighbourDistortion> pairs) {
    const std::optional<std::size_t> largest = largestDistortion(pairs);
    // When largestDistortion finds no pair, the item is null rather than an object.
    if (!largest) return nullptr;
    return {{"pair", *largest}, {"distortion", jsonNumber(pairs[*largest].distortion)}};
}

Json differentialJson(const Problem& problem, const DifferentialSettlement& differential) {
    Json out;
    // Each reference taken into `out` is finished with before the next key is added to `out`, as
    // the note in resultsJson requires.
    Json& limits = out["limits"] = Json::array();
    // Limits are doubles narrowed to float, so jsonNumber writes them like every other number.
    for (const double limit : differential.options.limits) limits.push_back(jsonNumber(static_cast<float>(limit)));
    out["diagonals"] = differential.options.diagonals;
    // The grid's size is its count of distinct xs and ys; the item is null when the differential
    // has no grid.
    if (differential.grid) {
        out["grid"] = {{"columns", differential.grid->xs.size()}, {"rows", differential.grid->ys.size()}};
    } else {
        out["grid"] = nullptr;
    }
    out["pairs"] = pairsJson(problem.points, differential.pairs, differential.options.limits);
    out["largest"] = largestJson(differential.pairs);
    Json& sections = out["sections"] = Json::array();
    for (const SectionProfile& section : differential.sections) {
        Json item;
        Json& vertices = item["vertices"] = Json::array();
        for (const SectionVertex& vertex : section.vertices) {
            vertices.push_back({jsonNumber(static_cast<float>(vertex.x)), jsonNumber(static_cast<float>(vertex.y))});
        }
        Json& samples = item["samples"] = Json::array();
        // section.points and section.settlements are read at each sample's index, so they must
        // hold at least as many entries as samples. The sample is written as the point's number.
        for (std::size_t k = 0; k < section.samples.size(); ++k) {
            samples.push_back({{"sample", section.points[k].number},
                               {"x", jsonNumber(section.points[k].x)},
                               {"y", jsonNumber(section.points[k].y)},
                               {"station", jsonNumber(static_cast<float>(section.samples[k].station))},
                               {"settlement", jsonNumber(section.settlements[k])}});
        }
        item["pairs"] = pairsJson(section.points, section.pairs, differential.options.limits);
        item["largest"] = largestJson(section.pairs);
        sections.push_back(std::move(item));
    }
    Json& loads = out["loads"] = Json::array();
    for (const RigidLoad& load : differential.loads) {
        const RigidFit& fit = load.fit;
        Json item = {{"load", utf8Text(loadLabel(problem, load))},
                     {"kind", load.kind == RigidLoadKind::Area ? "area" : "pileGroup"},
                     {"x", jsonNumber(static_cast<float>(load.centreX))},
                     {"y", jsonNumber(static_cast<float>(load.centreY))}};
        Json& numbers = item["points"] = Json::array();
        for (const std::size_t p : load.points) numbers.push_back(problem.points[p].number);
        item["fit"] = std::string(fitStatusName(fit.status));
        // The mean is null when the fit used no points. Centre, gradients, tilt and direction
        // appear only for a Fitted status; any other status writes a reason instead.
        item["mean"] = fit.pointCount > 0 ? jsonNumber(fit.meanSettlement) : Json(nullptr);
        if (fit.status == RigidFitStatus::Fitted) {
            item["centre"] = jsonNumber(fit.centreSettlement);
            item["gradientX"] = jsonNumber(fit.gradientX);
            item["gradientY"] = jsonNumber(fit.gradientY);
            item["tilt"] = jsonNumber(fit.tilt);
            item["direction"] = jsonNumber(fit.direction);
        } else {
            item["reason"] = fitReason(fit);
        }
        loads.push_back(std::move(item));
    }
    return out;
}

}  // namespace

std::string resultsJson(const Problem& problem, const Results& results) {
    return resultsJson(problem, results, nullptr);
}

std::string resultsJson(const Problem& problem, const Results& results, const DifferentialSettlement* differential) {
    const UnitNames& units = unitNames(problem.unitSystem);
    Json out;
    out["units"] = {{"length", std::string(units.length)},
                    {"pressure", std::string(units.pressure)},
                    {"settlement", std::string(units.settlement)},
                    {"force", std::string(units.force)},
                    {"strain", "fraction"}};
    // The time items only where there is a time analysis: the document of a problem without
    // one stays as it always was.
    const bool times = results.hasTimes();
    // The time unit is added only with times, so the units object of a problem without a time
    // analysis is unchanged.
    if (times) out["units"]["time"] = "days";
    out["outcome"] = outcomeName(results.outcome);
    // computed and cancelled restate the outcome as booleans for readers that check flags.
    out["computed"] = results.completed();
    out["cancelled"] = results.outcome == Outcome::Cancelled;

    const SoilProfile& profile = results.profile;
    Json& sublayers = out["profile"] = Json::array();
    // The profile lists every sublayer of the profile. Each point's rows below start at its own
    // first sublayer and stop at sublayerCount.
    for (std::size_t k = 0; k < profile.sublayers.size(); ++k) {
        const Sublayer& sublayer = profile.sublayers[k];
        sublayers.push_back({{"sublayer", k + 1},
                             {"top", jsonNumber(profile.levelDepth[2 * k])},
                             {"bottom", jsonNumber(sublayer.bottomDepth)},
                             {"midDepth", jsonNumber(profile.midpointDepth(k))},
                             {"overburden", jsonNumber(sublayer.overburden)},
                             {"initialStrain", jsonNumber(sublayer.initialStrain)}});
    }

    if (times) out["times"] = numbers(results.times);

    Json& points = out["points"] = Json::array();
    for (std::size_t p = 0; p < results.pointCount(); ++p) {
        const SettlementPoint& point = results.points[p];
        Json item = {{"number", point.number},
                     {"x", jsonNumber(point.x)},
                     {"y", jsonNumber(point.y)},
                     {"startLayer", point.startLayer},
                     {"total", jsonNumber(results.totalSettlement(p))}};
        if (times) {
            item["settlementAt"] = numbers(results.settlementAt(p));
            item["degreeAt"] = numbers(results.degreeAt(p));
            item["t50"] = jsonNumber(results.time50(p));
            item["t90"] = jsonNumber(results.time90(p));
        }
        const std::int32_t first = profile.startSublayer(point.startLayer);
        const std::span<const float> average = results.averageIncrease(p);
        const std::span<const float> strain = results.finalStrain(p);
        const std::span<const float> settlement = results.sublayerSettlement(p);
        Json& rows = item["sublayers"] = Json::array();
        // A negative starting sublayer starts at 0. Sublayer numbers are one-based, so k = 0 is
        // written as 1.
        for (std::size_t k = first < 0 ? 0 : static_cast<std::size_t>(first); k < results.sublayerCount(); ++k) {
            Json row = {{"sublayer", k + 1},
                        {"stressIncrease", jsonNumber(average[k])},
                        {"finalStrain", jsonNumber(strain[k])},
                        {"settlement", jsonNumber(settlement[k])}};
            if (results.hasPorePressures()) {
                Json& pressures = row["porePressure"] = Json::array();
                // Pore pressures are read per output time. For sublayer k the array gathers entry
                // k of each time's row, giving one value per time.
                for (std::size_t i = 0; i < results.times.size(); ++i) {
                    pressures.push_back(jsonNumber(results.porePressure(p, i)[k]));
                }
            }
            rows.push_back(std::move(row));
        }
        points.push_back(std::move(item));
    }

    // Built apart and moved in: the document's objects keep their items in a vector, so a
    // reference to one item does not survive the insertion of the next.
    Json warnings = Json::array();
    Json errors = Json::array();
    for (const Diagnostic& warning : results.warnings) warnings.push_back(diagnosticJson(warning, units.pressure));
    for (const Diagnostic& error : results.errors) errors.push_back(diagnosticJson(error, units.pressure));
    out["warnings"] = std::move(warnings);
    out["errors"] = std::move(errors);
    // The differential item comes last in results, after warnings and errors.
    if (differential != nullptr) out["differential"] = differentialJson(problem, *differential);

    Json document;
    document["problem"] = problemJson(problem);
    document["results"] = std::move(out);
    // Uses two-space indentation and writes non-ASCII UTF-8 as is rather than escaped. Invalid
    // UTF-8 is replaced by U+FFFD instead of throwing, and a final LF ends the text.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace morvex
