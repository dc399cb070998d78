// The JSON problem format: the Problem's own fields under their own names (but for the pile
// depths, which stored files keep under their first names, pileValue1 and pileValue2), in its
// own units (fractions for strains, mass densities for S.I. unit weights), with no capacity.
// Reading is strict: an unknown item, a value of the wrong type, an out-of-range number or an
// over-long text is an error naming the item's JSON pointer, so a misspelt item cannot be
// silently ignored. Floats are written with the fewest digits that read back to the same float.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/ProblemCheck.h"
#include "numeric/FactorInverse.h"
#include "input/ProblemReader.h"
#include "morvex/problem_io.hpp"
#include "platform/FileAccess.h"
#include "platform/FloatEnvironment.h"
#include "textio/ShortestFloat.h"

namespace morvex {
namespace {

using Json = nlohmann::ordered_json;

// Version 2 gives unit weights as weights (kN/m3 in S.I.); version 1 gave S.I. unit weights
// as mass densities in kg/m3. In U.S. units the two read alike.
constexpr int kFormatVersion = 2;
constexpr int kMassDensityVersion = 1;

// The S.I. unit weight whose stored mass density (its single-precision product with 101.972)
// is `density`: every density made from a unit weight has one; for another density, the one
// that gives the nearest.
float unitWeightOfMassDensity(float density) { return factorInverse(density, kMassDensityFactor); }
constexpr std::size_t kTitleWidth = 68;
constexpr std::size_t kCurveTitleWidth = 60;
constexpr std::size_t kIdWidth = 4;


// One error per read: the first found, with the pointer of the item.
struct JsonError {
    std::string pointer;
    std::string message;
    std::size_t line = 0;
};

class Fields {
public:
    Fields(const Json& object, std::string pointer) : object_(object), pointer_(std::move(pointer)) {
        if (!object_.is_object()) throw JsonError{pointer_, "expected an object"};
    }

    // Every key of the object must be one of `known`.
    void only(std::initializer_list<const char*> known) const {
        const std::set<std::string> names(known.begin(), known.end());
        for (const auto& [key, value] : object_.items()) {
            if (names.count(key) == 0) throw JsonError{pointer_ + "/" + key, "unknown item '" + key + "'"};
        }
    }

    const Json* find(const char* key) const {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    std::string at(const char* key) const { return pointer_ + "/" + key; }

    float real(const char* key, std::optional<float> fallback = std::nullopt) const {
        const Json* value = find(key);
        if (value == nullptr) return required(key, fallback);
        return realValue(*value, at(key));
    }

    bool boolean(const char* key, bool fallback) const {
        const Json* value = find(key);
        if (value == nullptr) return fallback;
        if (!value->is_boolean()) throw JsonError{at(key), "expected true or false"};
        return value->get<bool>();
    }

    static float realValue(const Json& value, const std::string& pointer) {
        if (!value.is_number()) throw JsonError{pointer, "expected a number"};
        const double wide = value.get<double>();
        const auto narrow = static_cast<float>(wide);
        if (!std::isfinite(narrow)) throw JsonError{pointer, "the number is beyond the range of a float"};
        return narrow;
    }

    std::int32_t integer(const char* key, std::optional<std::int32_t> fallback = std::nullopt) const {
        const Json* value = find(key);
        if (value == nullptr) return required(key, fallback);
        return integerValue(*value, at(key));
    }

    std::string text(const char* key, std::size_t width, std::optional<std::string> fallback) const {
        const Json* value = find(key);
        if (value == nullptr) return required(key, std::move(fallback));
        return textValue(*value, at(key), width);
    }

    static std::int32_t integerValue(const Json& value, const std::string& pointer) {
        if (!value.is_number_integer()) throw JsonError{pointer, "expected an integer"};
        constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
        constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kHigh)
                              : value.get<std::int64_t>() >= kLow && value.get<std::int64_t>() <= kHigh;
        if (!fits) throw JsonError{pointer, "the integer is beyond the range of 32 bits"};
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }

    static std::string textValue(const Json& value, const std::string& pointer, std::size_t width) {
        if (!value.is_string()) throw JsonError{pointer, "expected a string"};
        std::string result = value.get<std::string>();
        const auto characters = static_cast<std::size_t>(std::count_if(
            result.begin(), result.end(), [](char c) { return (static_cast<unsigned char>(c) >> 6) != 0x2; }));
        if (characters > width) {
            throw JsonError{pointer, "the text is longer than " + std::to_string(width) + " characters"};
        }
        return result;
    }

private:
    template <typename T>
    T required(const char* key, std::optional<T> fallback) const {
        if (!fallback) throw JsonError{at(key), "the item '" + std::string(key) + "' is missing"};
        return *fallback;
    }

    const Json& object_;
    std::string pointer_;
};

// An array item (empty when absent and optional), its elements handed to `each` with
// their pointers.
template <typename Each>
void forEachElement(const Fields& fields, const char* key, bool optional, Each each) {
    const Json* value = fields.find(key);
    if (value == nullptr) {
        if (optional) return;
        throw JsonError{fields.at(key), "the item '" + std::string(key) + "' is missing"};
    }
    if (!value->is_array()) throw JsonError{fields.at(key), "expected an array"};
    for (std::size_t i = 0; i < value->size(); ++i) each((*value)[i], fields.at(key) + "/" + std::to_string(i), i);
}

std::int32_t unitSystemOf(const Json& value, const std::string& pointer) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (name == "US") return kUnitSystemUS;
        if (name == "SI") return kUnitSystemSI;
        throw JsonError{pointer, "expected \"US\", \"SI\" or an integer code"};
    }
    return Fields::integerValue(value, pointer);
}

std::int32_t shapeOf(const Json& value, const std::string& pointer) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (name == "rectangle") return kShapeRectangle;
        if (name == "circle") return kShapeCircle;
        throw JsonError{pointer, "expected \"rectangle\", \"circle\" or an integer code"};
    }
    return Fields::integerValue(value, pointer);
}

// One of an enumeration's words; any other text is quoted in the error.
template <typename Enumeration, std::size_t N>
Enumeration wordOf(const Json& value, const std::string& pointer, const char* what,
                   const std::pair<const char*, Enumeration> (&words)[N]) {
    std::string expected;
    for (std::size_t i = 0; i < N; ++i) {
        expected += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + "\"" + words[i].first + "\"";
    }
    if (!value.is_string()) throw JsonError{pointer, "expected " + expected};
    const std::string word = value.get<std::string>();
    for (const auto& [name, enumerator] : words) {
        if (word == name) return enumerator;
    }
    throw JsonError{pointer, "unknown " + std::string(what) + " '" + word + "': expected " + expected};
}

constexpr std::pair<const char*, Drainage> kDrainageWords[] = {{"drained", Drainage::Drained},
                                                                {"undrained", Drainage::Undrained}};
constexpr std::pair<const char*, DrainPattern> kPatternWords[] = {{"square", DrainPattern::Square},
                                                                   {"triangular", DrainPattern::Triangular}};

// The time analysis's object. Its rules (increasing times, every layer listed once, drains that
// fit their grid) are the problem's, checked after the document is read.
Consolidation consolidationOf(const Json& item) {
    const Fields f(item, "/consolidation");
    f.only({"times", "top", "bottom", "layers", "verticalDrains", "porePressures"});
    Consolidation consolidation;
    forEachElement(f, "times", false, [&](const Json& time, const std::string& pointer, std::size_t) {
        consolidation.times.push_back(Fields::realValue(time, pointer));
    });
    if (const Json* top = f.find("top")) consolidation.top = wordOf(*top, f.at("top"), "drainage", kDrainageWords);
    if (const Json* bottom = f.find("bottom")) {
        consolidation.bottom = wordOf(*bottom, f.at("bottom"), "drainage", kDrainageWords);
    }
    forEachElement(f, "layers", false, [&](const Json& entry, const std::string& pointer, std::size_t) {
        const Fields l(entry, pointer);
        l.only({"layer", "cv", "ch", "secondaryCompression", "freeDraining"});
        ConsolidationLayer layer;
        layer.layer = l.integer("layer");
        layer.freeDraining = l.boolean("freeDraining", false);
        // A free-draining layer settles at once and needs no cv.
        layer.cv = l.real("cv", layer.freeDraining ? std::optional<float>(0.0f) : std::nullopt);
        layer.ch = l.real("ch", 0.0f);
        layer.secondaryCompression = l.real("secondaryCompression", 0.0f);
        consolidation.layers.push_back(layer);
    });
    if (const Json* drainsItem = f.find("verticalDrains")) {
        const Fields d(*drainsItem, f.at("verticalDrains"));
        d.only({"spacing", "pattern", "diameter", "smearRatio", "permeabilityRatio", "depth"});
        VerticalDrains drains;
        drains.spacing = d.real("spacing");
        if (const Json* pattern = d.find("pattern")) {
            drains.pattern = wordOf(*pattern, d.at("pattern"), "pattern", kPatternWords);
        }
        drains.diameter = d.real("diameter");
        drains.smearRatio = d.real("smearRatio", 1.0f);
        drains.permeabilityRatio = d.real("permeabilityRatio", 1.0f);
        drains.depth = d.real("depth");
        consolidation.verticalDrains = drains;
    }
    consolidation.porePressures = f.boolean("porePressures", false);
    return consolidation;
}

Problem problemOf(const Json& document) {
    const Fields top(document, "");
    top.only({"format", "version", "title", "unitSystem", "waterTableDepth", "layers", "curves", "points", "areas",
              "pileType", "pileGroups", "consolidation"});
    if (const Json* format = top.find("format"); format != nullptr && *format != "morvex-problem") {
        throw JsonError{"/format", "expected \"morvex-problem\""};
    }
    std::optional<std::int32_t> version;
    if (top.find("version") != nullptr) {
        version = top.integer("version");
        if (*version != kFormatVersion && *version != kMassDensityVersion) {
            throw JsonError{"/version", "this library reads versions 1 and 2"};
        }
    }

    Problem problem;
    if (const Json* title = top.find("title")) {
        if (!title->is_array() || title->size() > 2) throw JsonError{"/title", "expected an array of up to two strings"};
        for (std::size_t i = 0; i < title->size(); ++i) {
            problem.title[i] = Fields::textValue((*title)[i], "/title/" + std::to_string(i), kTitleWidth);
        }
    }
    if (const Json* units = top.find("unitSystem")) {
        problem.unitSystem = unitSystemOf(*units, "/unitSystem");
    } else {
        throw JsonError{"/unitSystem", "the item 'unitSystem' is missing"};
    }

    forEachElement(top, "layers", false, [&](const Json& item, const std::string& pointer, std::size_t i) {
        const Fields f(item, pointer);
        f.only({"number", "bottomDepth", "unitWeight", "curve", "thicknessFactor", "compressionIndex",
                "recompressionIndex", "voidRatio", "preconsolidationPressure", "overconsolidationRatio",
                "preOverburdenPressure"});
        SoilLayer layer;
        layer.number = f.integer("number", static_cast<std::int32_t>(i + 1));
        layer.bottomDepth = f.real("bottomDepth");
        layer.unitWeight = f.real("unitWeight");
        const auto optionalReal = [&](const char* key) -> std::optional<float> {
            if (f.find(key) == nullptr) return std::nullopt;
            return f.real(key);
        };
        layer.compressionIndex = optionalReal("compressionIndex");
        layer.recompressionIndex = optionalReal("recompressionIndex");
        layer.voidRatio = optionalReal("voidRatio");
        layer.preconsolidationPressure = optionalReal("preconsolidationPressure");
        layer.overconsolidationRatio = optionalReal("overconsolidationRatio");
        layer.preOverburdenPressure = optionalReal("preOverburdenPressure");
        // A layer with soil parameters has its curves made from them and names none.
        const std::optional<std::int32_t> noCurve = layer.hasSoilParameters() ? std::optional(0) : std::nullopt;
        layer.curveNumber = f.integer("curve", noCurve);
        layer.thicknessFactor = f.real("thicknessFactor", 1.0f);
        problem.layers.push_back(layer);
    });
    if (top.find("waterTableDepth") != nullptr) problem.waterTableDepth = top.real("waterTableDepth");
    forEachElement(top, "curves", true, [&](const Json& item, const std::string& pointer, std::size_t i) {
        const Fields f(item, pointer);
        f.only({"number", "title", "slope", "table"});
        CompressibilityCurve curve;
        curve.number = f.integer("number", static_cast<std::int32_t>(i + 1));
        curve.title = f.text("title", kCurveTitleWidth, std::string());
        curve.slope = f.real("slope", 0.0f);
        forEachElement(f, "table", true, [&](const Json& row, const std::string& rowPointer, std::size_t) {
            const Fields r(row, rowPointer);
            r.only({"strain", "pressure"});
            curve.table.push_back(CurvePoint{r.real("strain"), r.real("pressure")});
        });
        problem.curves.push_back(std::move(curve));
    });
    forEachElement(top, "points", true, [&](const Json& item, const std::string& pointer, std::size_t i) {
        const Fields f(item, pointer);
        f.only({"number", "x", "y", "startLayer"});
        SettlementPoint point;
        point.number = f.integer("number", static_cast<std::int32_t>(i + 1));
        point.x = f.real("x");
        point.y = f.real("y");
        point.startLayer = f.integer("startLayer", 1);
        problem.points.push_back(point);
    });
    forEachElement(top, "areas", true, [&](const Json& item, const std::string& pointer, std::size_t) {
        const Fields f(item, pointer);
        f.only({"id", "shape", "x", "y", "xLength", "yLength", "slope", "loading", "elevation", "appliedAt",
                "rampDays"});
        LoadedArea area;
        area.id = f.text("id", kIdWidth, std::string());
        const Json* shape = f.find("shape");
        if (shape == nullptr) throw JsonError{f.at("shape"), "the item 'shape' is missing"};
        area.shape = shapeOf(*shape, f.at("shape"));
        area.x = f.real("x");
        area.y = f.real("y");
        area.xLength = f.real("xLength");
        area.yLength = f.real("yLength", 0.0f);
        area.slope = f.real("slope", 0.0f);
        area.loading = f.real("loading");
        area.elevation = f.real("elevation", 0.0f);
        area.appliedAt = f.real("appliedAt", 0.0f);
        area.rampDays = f.real("rampDays", 0.0f);
        problem.areas.push_back(std::move(area));
    });
    problem.pileType = PileType{top.integer("pileType", 0)};  // any integer, as given
    forEachElement(top, "pileGroups", true, [&](const Json& item, const std::string& pointer, std::size_t) {
        const Fields f(item, pointer);
        f.only({"x", "y", "xLength", "yLength", "elevation", "pileValue1", "pileValue2", "loading", "appliedAt",
                "rampDays"});
        PileGroup group;
        group.x = f.real("x");
        group.y = f.real("y");
        group.xLength = f.real("xLength");
        group.yLength = f.real("yLength");
        group.elevation = f.real("elevation", 0.0f);
        group.upperPileDepth = f.real("pileValue1");
        group.lowerPileDepth = f.real("pileValue2", 0.0f);
        group.loading = f.real("loading");
        group.appliedAt = f.real("appliedAt", 0.0f);
        group.rampDays = f.real("rampDays", 0.0f);
        problem.pileGroups.push_back(group);
    });
    if (const Json* consolidation = top.find("consolidation")) problem.consolidation = consolidationOf(*consolidation);

    // In S.I. units the two versions give different things under one name: a document must say
    // which it is, so that neither is read as the other.
    if (problem.unitSystem == kUnitSystemSI && !problem.layers.empty()) {
        if (!version) {
            throw JsonError{"/version", "the item 'version' is missing: an S.I. problem must say whether its "
                                        "unitWeight is a weight in kN/m3 (version 2) or a mass density in "
                                        "kg/m3 (version 1)"};
        }
        if (*version == kMassDensityVersion) {
            for (SoilLayer& layer : problem.layers) layer.unitWeight = unitWeightOfMassDensity(layer.unitWeight);
        }
    }
    return problem;
}

// A read stopped by one error.
ProblemRead failedRead(Diagnostic error) {
    ProblemRead read;
    read.errors.push_back(std::move(error));
    return read;
}

// A rule of the format broken at the item `pointer`.
Diagnostic ruleError(std::string pointer, std::string words) {
    Diagnostic error;
    error.kind = DiagnosticKind::BadValue;
    error.place.pointer = pointer.empty() ? "/" : std::move(pointer);
    error.detail = std::move(words);
    return error;
}

// The JSON pointer of the item a rule of a problem concerns: "/layers/2/curve". The time
// analysis's rules name their item by its path in the problem, which is its pointer already.
std::string pointerOf(const Diagnostic& error) {
    const DiagnosticPlace& place = error.place;
    const auto index = [](std::int32_t position) { return std::to_string(position - 1); };
    switch (error.kind) {
        case DiagnosticKind::BadShape: return "/areas/" + index(place.area) + "/shape";
        case DiagnosticKind::OffBoundary: return "/areas/" + index(place.area) + "/elevation";
        case DiagnosticKind::BadPileType: return "/pileType";
        case DiagnosticKind::BadReference:
            return place.layer != 0 ? "/layers/" + index(place.layer) + "/curve"
                                    : "/points/" + index(place.point) + "/startLayer";
        case DiagnosticKind::StrainTooLarge:
            return "/curves/" + index(place.curve) + "/table/" + index(place.tablePoint) + "/strain";
        case DiagnosticKind::CurvePressure:
            return "/curves/" + index(place.curve) + "/table/" + index(place.tablePoint) + "/pressure";
        case DiagnosticKind::ProfileTooDeep: return "/layers";
        default: return place.pointer;
    }
}

// The document model built from the parser's events, with the JSON pointer of the item
// being read kept beside it, so that what the parser itself refuses (a number beyond a
// double) and what the model would keep silently (a key given twice, where the last would
// win) name their item too. (The library's callback parser would do, but it searches the
// whole enclosing array at the end of each object: quadratic in a long list of points.)
class TrackingParser {
public:
    explicit TrackingParser(Json& document) : model_(document, true) {}

    bool null() { return finished(model_.null()); }
    bool boolean(bool value) { return finished(model_.boolean(value)); }
    bool number_integer(Json::number_integer_t value) { return finished(model_.number_integer(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return finished(model_.number_unsigned(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return finished(model_.number_float(value, text));
    }
    bool string(Json::string_t& value) { return finished(model_.string(value)); }
    bool binary(Json::binary_t& value) { return finished(model_.binary(value)); }

    bool start_object(std::size_t elements) {
        frames_.emplace_back().array = false;
        return model_.start_object(elements);
    }
    bool key(Json::string_t& key) {
        Frame& object = frames_.back();
        object.key = key;
        if (!object.keys.insert(key).second) throw JsonError{pointer(), "the item '" + key + "' is given twice"};
        return model_.key(key);
    }
    bool end_object() {
        frames_.pop_back();
        return finished(model_.end_object());
    }
    bool start_array(std::size_t elements) {
        frames_.emplace_back().array = true;
        return model_.start_array(elements);
    }
    bool end_array() {
        frames_.pop_back();
        return finished(model_.end_array());
    }

    // Raises the library's error, but a number beyond a double (its error 406) as one of
    // the item's, with the number's text.
    // (A template, as the model's: it throws the error as the type it was made.)
    template <typename Error>
    bool parse_error(std::size_t position, const std::string& token, const Error& error) {
        if (error.id == 406) {
            const std::string where = frames_.empty() ? "/" : pointer();
            throw JsonError{where, "the number " + token + " is beyond the range of a float"};
        }
        return model_.parse_error(position, token, error);
    }

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };

    // An item of the enclosing array is complete: the next one has the next index.
    bool finished(bool result) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return result;
    }

    // The pointer of the item being read: the key in each object, the index in each array.
    std::string pointer() const {
        std::string path;
        for (const Frame& frame : frames_) {
            path += '/';
            if (frame.array) {
                path += std::to_string(frame.index);
                continue;
            }
            for (const char c : frame.key) path += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return path;
    }

    nlohmann::detail::json_sax_dom_parser<Json> model_;
    std::vector<Frame> frames_;
};

// Line of a byte offset of the text, counted from 1.
std::size_t lineAt(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

}  // namespace

ProblemRead readProblemJson(std::string_view json) {
    // Decimal to double to float, rounded to nearest whatever the caller's rounding mode.
    const PinnedFloatEnvironment pinned;
    Json document;
    try {
        TrackingParser parser(document);
        Json::sax_parse(json.begin(), json.end(), &parser);
    } catch (const Json::parse_error& error) {
        // The library counts the offending byte from 1; the line is where it lies.
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        Diagnostic notJson;
        notJson.kind = DiagnosticKind::NotJson;
        notJson.place.line = lineAt(json, offset);
        notJson.detail = error.what();
        return failedRead(std::move(notJson));
    } catch (const JsonError& error) {
        return failedRead(ruleError(error.pointer, error.message));
    }
    try {
        ProblemRead read;
        read.problem = problemOf(document);
        read.errors = checkProblem(read.problem);
        for (Diagnostic& error : read.errors) error.place.pointer = pointerOf(error);
        return read;
    } catch (const JsonError& error) {
        return failedRead(ruleError(error.pointer, error.message));
    }
}

ProblemRead readProblemJsonFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    FileRead file = readFile(name);
    if (!file.bytes) return failedRead(unreadableFileError(name, file));
    return readProblemJson(*file.bytes);
}

}  // namespace morvex
