// The JSON problem format's writing half: the problem as a document, with floats in the
// fewest digits that read back to the same float and text from any code page as UTF-8.
#include "export/ProblemJsonWriter.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "morvex/problem_io.hpp"
#include "platform/FloatEnvironment.h"
#include "textio/ShortestFloat.h"

namespace morvex {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kFormatVersion = 2;  // unit weights as weights (kN/m3 in S.I.)

// The float's shortest decimal form read as a double: the JSON library writes that double
// with its own shortest form, the same digits, and reading those digits back as a double
// and rounding to float gives the float again.
double shortestDouble(float value) { return std::strtod(shortestFloatText(value).c_str(), nullptr); }

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        }
        i += length;
    }
    return true;
}

const char* shapeName(std::int32_t shape) {
    return shape == kShapeRectangle ? "rectangle" : shape == kShapeCircle ? "circle" : nullptr;
}

// An enumeration as its word; a code that is none (set by code, refused by the problem's
// check) as its integer, so that the document hides nothing.
Json drainageJson(Drainage drainage) {
    if (drainage == Drainage::Drained) return "drained";
    if (drainage == Drainage::Undrained) return "undrained";
    return static_cast<std::int32_t>(drainage);
}

Json patternJson(DrainPattern pattern) {
    if (pattern == DrainPattern::Square) return "square";
    if (pattern == DrainPattern::Triangular) return "triangular";
    return static_cast<std::int32_t>(pattern);
}

// A load's timing, written only when the load is not placed at once at day 0, so that a
// problem without a time analysis writes as it always has. -0.0 is written: it reads back to
// its own bits.
void addTiming(Json& item, float appliedAt, float rampDays) {
    if (std::bit_cast<std::uint32_t>(appliedAt) != 0) item["appliedAt"] = jsonNumber(appliedAt);
    if (std::bit_cast<std::uint32_t>(rampDays) != 0) item["rampDays"] = jsonNumber(rampDays);
}

Json consolidationJson(const Consolidation& consolidation) {
    Json item;
    Json& times = item["times"] = Json::array();
    for (const float time : consolidation.times) times.push_back(jsonNumber(time));
    item["top"] = drainageJson(consolidation.top);
    item["bottom"] = drainageJson(consolidation.bottom);
    Json& layers = item["layers"] = Json::array();
    for (const ConsolidationLayer& layer : consolidation.layers) {
        layers.push_back({{"layer", layer.layer},
                          {"cv", jsonNumber(layer.cv)},
                          {"ch", jsonNumber(layer.ch)},
                          {"secondaryCompression", jsonNumber(layer.secondaryCompression)},
                          {"freeDraining", layer.freeDraining}});
    }
    if (const std::optional<VerticalDrains>& drains = consolidation.verticalDrains) {
        item["verticalDrains"] = {{"spacing", jsonNumber(drains->spacing)},
                                  {"pattern", patternJson(drains->pattern)},
                                  {"diameter", jsonNumber(drains->diameter)},
                                  {"smearRatio", jsonNumber(drains->smearRatio)},
                                  {"permeabilityRatio", jsonNumber(drains->permeabilityRatio)},
                                  {"depth", jsonNumber(drains->depth)}};
    }
    item["porePressures"] = consolidation.porePressures;
    return item;
}
}  // namespace


Json jsonNumber(float value) { return Json(shortestDouble(value)); }

std::string utf8Text(std::string_view text) {
    if (isUtf8(text)) return std::string(text);
    std::string utf8;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

Json problemJson(const Problem& problem) {
    Json document;
    document["format"] = "morvex-problem";
    document["version"] = kFormatVersion;
    document["title"] = Json::array({utf8Text(problem.title[0]), utf8Text(problem.title[1])});
    if (problem.unitSystem == kUnitSystemUS) {
        document["unitSystem"] = "US";
    } else if (problem.unitSystem == kUnitSystemSI) {
        document["unitSystem"] = "SI";
    } else {
        document["unitSystem"] = problem.unitSystem;
    }
    if (problem.waterTableDepth) document["waterTableDepth"] = jsonNumber(*problem.waterTableDepth);
    Json& layers = document["layers"] = Json::array();
    for (const SoilLayer& layer : problem.layers) {
        Json item = {{"number", layer.number},
                     {"bottomDepth", jsonNumber(layer.bottomDepth)},
                     {"unitWeight", jsonNumber(layer.unitWeight)}};
        // A layer with soil parameters names its curve only when it (wrongly) has one, so that
        // the document hides nothing.
        if (!layer.hasSoilParameters() || layer.curveNumber != 0) item["curve"] = layer.curveNumber;
        item["thicknessFactor"] = jsonNumber(layer.thicknessFactor);
        const std::pair<const char*, const std::optional<float>*> parameters[] = {
            {"compressionIndex", &layer.compressionIndex},
            {"recompressionIndex", &layer.recompressionIndex},
            {"voidRatio", &layer.voidRatio},
            {"preconsolidationPressure", &layer.preconsolidationPressure},
            {"overconsolidationRatio", &layer.overconsolidationRatio},
            {"preOverburdenPressure", &layer.preOverburdenPressure},
        };
        for (const auto& [name, value] : parameters) {
            if (*value) item[name] = jsonNumber(**value);
        }
        layers.push_back(std::move(item));
    }
    Json& curves = document["curves"] = Json::array();
    for (const CompressibilityCurve& curve : problem.curves) {
        Json item = {{"number", curve.number}, {"title", utf8Text(curve.title)}, {"slope", jsonNumber(curve.slope)}};
        Json& table = item["table"] = Json::array();
        for (const CurvePoint& point : curve.table) {
            table.push_back({{"strain", jsonNumber(point.strain)}, {"pressure", jsonNumber(point.pressure)}});
        }
        curves.push_back(std::move(item));
    }
    Json& points = document["points"] = Json::array();
    for (const SettlementPoint& point : problem.points) {
        points.push_back({{"number", point.number},
                          {"x", jsonNumber(point.x)},
                          {"y", jsonNumber(point.y)},
                          {"startLayer", point.startLayer}});
    }
    Json& areas = document["areas"] = Json::array();
    for (const LoadedArea& area : problem.areas) {
        Json item = {{"id", utf8Text(area.id)}};
        if (const char* name = shapeName(area.shape)) {
            item["shape"] = name;
        } else {
            item["shape"] = area.shape;
        }
        item["x"] = jsonNumber(area.x);
        item["y"] = jsonNumber(area.y);
        item["xLength"] = jsonNumber(area.xLength);
        item["yLength"] = jsonNumber(area.yLength);
        item["slope"] = jsonNumber(area.slope);
        item["loading"] = jsonNumber(area.loading);
        item["elevation"] = jsonNumber(area.elevation);
        addTiming(item, area.appliedAt, area.rampDays);
        areas.push_back(std::move(item));
    }
    document["pileType"] = pileTypeCode(problem.pileType);
    Json& groups = document["pileGroups"] = Json::array();
    for (const PileGroup& group : problem.pileGroups) {
        Json item = {{"x", jsonNumber(group.x)},
                     {"y", jsonNumber(group.y)},
                     {"xLength", jsonNumber(group.xLength)},
                     {"yLength", jsonNumber(group.yLength)},
                     {"elevation", jsonNumber(group.elevation)},
                     {"pileValue1", jsonNumber(group.upperPileDepth)},
                     {"pileValue2", jsonNumber(group.lowerPileDepth)},
                     {"loading", jsonNumber(group.loading)}};
        addTiming(item, group.appliedAt, group.rampDays);
        groups.push_back(std::move(item));
    }
    if (problem.consolidation) document["consolidation"] = consolidationJson(*problem.consolidation);
    return document;
}

std::string writeProblemJson(const Problem& problem) {
    const PinnedFloatEnvironment pinned;
    return problemJson(problem).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}


}  // namespace morvex
