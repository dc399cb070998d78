// The JSON problem format: a legacy problem written and read back is the same problem bit for
// bit, and so analyses to the same bits; mistakes are refused with the item's pointer.
#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "morvex/morvex.hpp"
#include "support/FileBytes.h"
#include "textio/ShortestFloat.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

// A written document without its lines of unit weights.
std::string withoutUnitWeights(const std::string& document) {
    std::string kept;
    for (std::size_t at = 0; at < document.size();) {
        // The window ends just past the next newline, or at the end of the text when none is left:
        // for "ab\ncd" the first pass keeps "ab\n" (end 3), and the second finds no newline, so
        // min(npos, 4) + 1 gives end 5 and the piece "cd". An empty document never enters the
        // loop.
        const std::size_t end = std::min(document.find('\n', at), document.size() - 1) + 1;
        const std::string line = document.substr(at, end - at);
        // Only lines holding the quoted key are dropped, newline and all, so the lines that remain
        // still line up with those of a document written the same way.
        if (line.find("\"unitWeight\"") == std::string::npos) kept += line;
        at = end;
    }
    return kept;
}

// Compares bit patterns rather than values, so 0.0f and -0.0f count as different here while ==
// would call them equal. Every float comparison in these tests goes through this function.
bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Every field, floats compared by their bits; the first difference is described.
std::string difference(const Problem& a, const Problem& b) {
    // Returns "" when the two problems agree and otherwise the name of the first part that
    // differs. The tests compare the result with "", so a failure prints which part it was. The
    // parts are checked in a fixed order: title, unit system, water table, layers, curves, points,
    // areas, piles, then the time analysis.
    if (a.title != b.title) return "title";
    if (a.unitSystem != b.unitSystem) return "unit system";
    // The water tables agree when both are absent, or when both are present with the same bits. A
    // depth on one side only is a difference.
    if (a.waterTableDepth.has_value() != b.waterTableDepth.has_value() ||
        (a.waterTableDepth && !same(*a.waterTableDepth, *b.waterTableDepth))) {
        return "water table";
    }
    if (a.layers.size() != b.layers.size()) return "layer count";
    for (std::size_t i = 0; i < a.layers.size(); ++i) {
        const SoilLayer &x = a.layers[i], &y = b.layers[i];
        // The integer fields are compared by value and every float by its bits. The optional soil
        // parameters are checked separately below, so their mismatch gets its own label.
        if (x.number != y.number || !same(x.bottomDepth, y.bottomDepth) || !same(x.unitWeight, y.unitWeight) ||
            x.curveNumber != y.curveNumber || !same(x.thicknessFactor, y.thicknessFactor)) {
            return "layer " + std::to_string(i);
        }
        // Two optionals agree when both are empty, or when both hold floats with the same bits.
        // The value is dereferenced only after both are known to be set.
        const auto sameOptional = [](const std::optional<float>& u, const std::optional<float>& v) {
            return u.has_value() == v.has_value() && (!u || same(*u, *v));
        };
        if (!sameOptional(x.compressionIndex, y.compressionIndex) ||
            !sameOptional(x.recompressionIndex, y.recompressionIndex) || !sameOptional(x.voidRatio, y.voidRatio) ||
            !sameOptional(x.preconsolidationPressure, y.preconsolidationPressure) ||
            !sameOptional(x.overconsolidationRatio, y.overconsolidationRatio) ||
            !sameOptional(x.preOverburdenPressure, y.preOverburdenPressure)) {
            return "soil parameters of layer " + std::to_string(i);
        }
    }
    if (a.curves.size() != b.curves.size()) return "curve count";
    for (std::size_t i = 0; i < a.curves.size(); ++i) {
        const CompressibilityCurve &x = a.curves[i], &y = b.curves[i];
        // Table sizes are compared before the point loop, so y.table[j] is never indexed past its
        // end.
        if (x.number != y.number || x.title != y.title || !same(x.slope, y.slope) || x.table.size() != y.table.size()) {
            return "curve " + std::to_string(i);
        }
        for (std::size_t j = 0; j < x.table.size(); ++j) {
            if (!same(x.table[j].strain, y.table[j].strain) || !same(x.table[j].pressure, y.table[j].pressure)) {
                return "curve " + std::to_string(i) + " point " + std::to_string(j);
            }
        }
    }
    if (a.points.size() != b.points.size()) return "point count";
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        const SettlementPoint &x = a.points[i], &y = b.points[i];
        // startLayer is an integer and is compared by value, while the coordinates are compared by
        // their bits.
        if (x.number != y.number || !same(x.x, y.x) || !same(x.y, y.y) || x.startLayer != y.startLayer) {
            return "point " + std::to_string(i);
        }
    }
    if (a.areas.size() != b.areas.size()) return "area count";
    for (std::size_t i = 0; i < a.areas.size(); ++i) {
        const LoadedArea &x = a.areas[i], &y = b.areas[i];
        if (x.id != y.id || x.shape != y.shape || !same(x.x, y.x) || !same(x.y, y.y) || !same(x.xLength, y.xLength) ||
            !same(x.yLength, y.yLength) || !same(x.slope, y.slope) || !same(x.loading, y.loading) ||
            !same(x.elevation, y.elevation) || !same(x.appliedAt, y.appliedAt) || !same(x.rampDays, y.rampDays)) {
            return "area " + std::to_string(i);
        }
    }
    // The pile type and the group count are checked together, so both share one label.
    if (a.pileType != b.pileType || a.pileGroups.size() != b.pileGroups.size()) return "pile type or group count";
    for (std::size_t i = 0; i < a.pileGroups.size(); ++i) {
        const PileGroup &x = a.pileGroups[i], &y = b.pileGroups[i];
        if (!same(x.x, y.x) || !same(x.y, y.y) || !same(x.xLength, y.xLength) || !same(x.yLength, y.yLength) ||
            !same(x.elevation, y.elevation) || !same(x.upperPileDepth, y.upperPileDepth) ||
            !same(x.lowerPileDepth, y.lowerPileDepth) || !same(x.loading, y.loading) ||
            !same(x.appliedAt, y.appliedAt) || !same(x.rampDays, y.rampDays)) {
            return "pile group " + std::to_string(i);
        }
    }
    // Having checked that presence matches, an absent analysis on a means both are absent. The
    // problems are then equal, because every earlier part matched.
    if (a.consolidation.has_value() != b.consolidation.has_value()) return "time analysis";
    if (!a.consolidation) return "";
    const Consolidation &c = *a.consolidation, &d = *b.consolidation;
    // top, bottom and porePressures are compared by value. The times and layers are only
    // size-checked here, so the loops below can index d without running past its end.
    if (c.times.size() != d.times.size() || c.top != d.top || c.bottom != d.bottom ||
        c.layers.size() != d.layers.size() || c.porePressures != d.porePressures ||
        c.verticalDrains.has_value() != d.verticalDrains.has_value()) {
        return "time analysis";
    }
    for (std::size_t i = 0; i < c.times.size(); ++i) {
        if (!same(c.times[i], d.times[i])) return "time " + std::to_string(i);
    }
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        const ConsolidationLayer &x = c.layers[i], &y = d.layers[i];
        if (x.layer != y.layer || !same(x.cv, y.cv) || !same(x.ch, y.ch) ||
            !same(x.secondaryCompression, y.secondaryCompression) || x.freeDraining != y.freeDraining) {
            return "consolidation layer " + std::to_string(i);
        }
    }
    // The presence of drains on both sides was matched above, so dereferencing d's drains is sound
    // whenever a has them.
    if (c.verticalDrains) {
        const VerticalDrains &x = *c.verticalDrains, &y = *d.verticalDrains;
        if (!same(x.spacing, y.spacing) || x.pattern != y.pattern || !same(x.diameter, y.diameter) ||
            !same(x.smearRatio, y.smearRatio) || !same(x.permeabilityRatio, y.permeabilityRatio) ||
            !same(x.depth, y.depth)) {
            return "vertical drains";
        }
    }
    return "";
}

TEST(ProblemJson, EveryGoldenInputRoundTripsBitForBitAndAnalysesTheSame) {
    std::size_t tried = 0;
    // Walks the whole golden directory tree, whose root MORVEX_GOLDEN_DIR is given by the build.
    for (const auto& entry : fs::recursive_directory_iterator(MORVEX_GOLDEN_DIR)) {
        // Only problem files are wanted, and names.dat is passed over.
        if (entry.path().extension() != ".dat" || entry.path().filename() == "names.dat") continue;
        // Files under a directory named "expected" are passed over.
        if (entry.path().parent_path().filename() == "expected") continue;
        const ProblemRead legacy = readLegacyProblem(entry.path());
        if (!legacy.ok()) continue;  // the cases of refused input files
        SCOPED_TRACE(entry.path().string());
        // Only files that the legacy reader accepts are counted; the count is checked at the end.
        ++tried;
        // Legacy problem, then JSON text, then problem again. The read-back problem must equal the
        // legacy one bit for bit, and writing it again must give the same text, so the written
        // form is a fixed point.
        const std::string json = writeProblemJson(legacy.problem);
        const ProblemRead back = readProblemJson(json);
        // gtest evaluates the streamed message only when the assertion fails. errors.front() is
        // therefore reached only when the reader reported something.
        ASSERT_TRUE(back.ok()) << describe(back.errors.front(), DiagnosticStyle::Report);
        EXPECT_EQ(difference(legacy.problem, back.problem), "");
        EXPECT_EQ(writeProblemJson(back.problem), json);

        // Both problems are analysed, so a difference that difference() cannot see would still
        // show up in the results.
        const Results before = analyse(legacy.problem);
        const Results after = analyse(back.problem);
        ASSERT_TRUE(before.completed() && after.completed());
        ASSERT_EQ(before.pointCount(), after.pointCount());
        for (std::size_t p = 0; p < before.pointCount(); ++p) {
            EXPECT_TRUE(same(before.totalSettlement(p), after.totalSettlement(p)));
            // The sublayer settlements are compared byte for byte over before's span, which is
            // stricter than an equality of values.
            EXPECT_EQ(std::memcmp(before.sublayerSettlement(p).data(), after.sublayerSettlement(p).data(),
                                  before.sublayerSettlement(p).size_bytes()),
                      0);
        }
    }
    // Guards against a passing run that read no files, as with a wrong or empty golden directory:
    // at least three problems must have gone through the round trip.
    EXPECT_GE(tried, 3u);
}

// Problems stored by an earlier build as version 1 (the JSON fuzz corpus keeps the examples as
// written then, S.I. unit weights as mass densities) read as the examples' input data files do,
// bit for bit, and write back as version 2 with nothing else changed but the S.I. unit weights,
// now weights as the input data files give them: every stored name, the pile depths' pileValue1
// and pileValue2 among them, keeps its field.
TEST(ProblemJson, StoredProblemsReadAsTheirInputFilesAndWriteBackUnchanged) {
    // Stored JSON problems are paired with the legacy input files that describe the same examples.
    const fs::path source(MORVEX_SOURCE_DIR);
    const struct {
        const char* stored;
        const char* input;
    } examples[] = {
        {"fuzz/corpus/ProblemJson/warehouse-us.json", "examples/warehouse-us/warehouse.dat"},
        {"fuzz/corpus/ProblemJson/tanks-si.json", "examples/tanks-si/tanks.dat"},
        {"fuzz/corpus/ProblemJson/pier-us.json", "examples/pier-us/pier.dat"},
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.stored);
        // fileBytes returns the stored file exactly, so the text comparisons below see every
        // character as it was written.
        const std::string stored = testing::fileBytes(source / example.stored);
        const ProblemRead json = readProblemJson(stored);
        const ProblemRead legacy = readLegacyProblem(source / example.input);
        ASSERT_TRUE(json.ok() && legacy.ok());
        // A version 1 document must read to exactly the problem that its legacy input file gives.
        EXPECT_EQ(difference(legacy.problem, json.problem), "");
        // The expected output is the stored text with only its first "version": 1 marker turned to
        // 2. The ASSERT_NE before the replace keeps a missing marker from reaching replace as
        // npos.
        std::string expected = stored;
        const std::string v1 = "\"version\": 1,";
        ASSERT_NE(expected.find(v1), std::string::npos);
        expected.replace(expected.find(v1), v1.size(), "\"version\": 2,");
        // In S.I. the unit weight lines change between versions, from densities to weights. So
        // every other line is compared, and one layer must show the weight 18.5.
        if (json.problem.unitSystem == kUnitSystemSI) {
            // The unit weights' lines hold the weights now: every other line is as stored.
            EXPECT_EQ(withoutUnitWeights(writeProblemJson(json.problem)), withoutUnitWeights(expected));
            EXPECT_NE(writeProblemJson(json.problem).find("\"unitWeight\": 18.5,"), std::string::npos);
        } else {
            // In U.S. units nothing but the version changes, so the whole document must match the
            // stored text.
            EXPECT_EQ(writeProblemJson(json.problem), expected);
        }
    }
}

// The pile type is stored as its integer, whatever it is: any integer reads and writes back,
// and only a problem with pile groups refuses one that is not 1, 2 or 3.
TEST(ProblemJson, PileTypeIsKeptAsItsIntegerWhateverItIs) {
    // A minimal document with no points or areas; the pile type is spliced in after it.
    const std::string head = R"({"unitSystem": "US", "layers": [], "curves": [], "pileType": )";
    // One pile group, so that the pile type is checked against the rule for problems with groups.
    const std::string group = R"(, "pileGroups": [{"x": 0, "y": 0, "xLength": 1, "yLength": 1, "pileValue1": 1,
                                                   "loading": 1}]})";
    // Each of -7, 0 and 4 lies outside 1 to 3.
    for (const std::int32_t type : {-7, 0, 4}) {
        SCOPED_TRACE(type);
        // Without pile groups the value is accepted as it stands.
        const ProblemRead alone = readProblemJson(head + std::to_string(type) + "}");
        ASSERT_TRUE(alone.ok());
        EXPECT_EQ(alone.problem.pileType, PileType{type});
        // The search includes the two-space indent and the trailing comma, so it can only match
        // the top-level item.
        EXPECT_NE(writeProblemJson(alone.problem).find("\n  \"pileType\": " + std::to_string(type) + ",\n"),
                  std::string::npos);
        // The same value is refused once a group is present, with exactly one error of its own
        // kind.
        const ProblemRead grouped = readProblemJson(head + std::to_string(type) + group);
        ASSERT_EQ(grouped.errors.size(), 1u);
        EXPECT_EQ(grouped.errors[0].kind, DiagnosticKind::BadPileType);
        EXPECT_EQ(describe(grouped.errors[0], DiagnosticStyle::Report), "PILE TYPE = " + std::to_string(type) + " IS NOT 1, 2 OR 3");
    }
}

// Floats of every magnitude, subnormals and signed zeros among them, written with the
// fewest digits and read back to the same bits.
TEST(ProblemJson, EveryFloatReadsBackToItsOwnBits) {
    // A fixed seed makes the 200000 values the same on every run.
    std::mt19937 random(20261215);
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    for (std::size_t i = 0; i < 200000; ++i) {
        // Each draw is a 32-bit pattern reinterpreted as a float, so normal, subnormal and zero
        // values of both signs all occur.
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // JSON numbers cannot hold NaN or infinity, so those patterns are replaced by -0.0f. This
        // also adds negative zeros to the sample.
        if (!std::isfinite(value)) value = -0.0f;
        // y is the float one step nearer zero than x. Neighbouring values must therefore keep
        // apart through the shortest-digit text.
        problem.points.push_back({static_cast<std::int32_t>(i + 1), value, std::nextafter(value, 0.0f), 1});
    }
    // The smallest subnormal and the most negative finite float are added explicitly, since random
    // draws may miss them.
    problem.points.push_back({0, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max(), 1});
    const ProblemRead back = readProblemJson(writeProblemJson(problem));
    // The sizes are asserted first, so a lost point fails here instead of being reported only as
    // "point count".
    ASSERT_EQ(back.problem.points.size(), problem.points.size());
    EXPECT_EQ(difference(problem, back.problem), "");
}

TEST(ProblemJson, WrittenWithReadableNumbersAndNames) {
    Problem problem;
    problem.title = {"Tank farm", "Phase 2"};
    problem.unitSystem = kUnitSystemSI;
    // The fields in order are number, bottom depth, unit weight, curve number and thickness
    // factor, as the braces used in the soil parameter test also show. The depth 10.5 must be
    // written as the text 10.5.
    problem.layers.push_back({1, 10.5f, 1835.0f, 1, 1.0f});
    problem.curves.push_back({1, "Clay", 0.1f, {}});
    problem.areas.push_back({"T1", kShapeCircle, 0.0f, 0.0f, 20.0f, 0.0f, 0.0f, 150.0f, 0.0f});
    const std::string json = writeProblemJson(problem);
    // 10.5 and 0.1 must appear in their shortest decimal forms, not padded or printed as the
    // float's full binary expansion.
    EXPECT_NE(json.find("\"bottomDepth\": 10.5,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"slope\": 0.1,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"unitSystem\": \"SI\""), std::string::npos);
    EXPECT_NE(json.find("\"shape\": \"circle\""), std::string::npos);
    // The writer emits bare newlines, without carriage returns.
    EXPECT_EQ(json.find('\r'), std::string::npos);
}

// Legal JSON, but not a problem that can be analysed: each rule of a problem broken names the
// JSON pointer of the item that breaks it, and its words are those of every other reader.
TEST(ProblemJson, BrokenRulesNameTheirPointer) {
    // Layer 2 names curve 3, but only one curve exists.
    const std::string layers = R"("layers": [{"bottomDepth": 10, "unitWeight": 120, "curve": 1},
                                             {"bottomDepth": 20, "unitWeight": 120, "curve": 3}])";
    // Point 2 has a strain of 1.5, which is 100 percent or more. Point 3 has a negative pressure.
    const std::string table = R"("curves": [{"slope": 0, "table": [{"strain": 0.1, "pressure": 1},
                                                                {"strain": 1.5, "pressure": 2},
                                                                {"strain": 0.3, "pressure": -4}]}])";
    // There are more broken rules here: point 2 starts at layer 7 of 2, the area's shape is 3, the
    // area's elevation 5 is not a layer boundary, and pile type 9 comes with a group. All of them
    // must be reported at once.
    const std::string document = R"({"unitSystem": "US", )" + layers + ", " + table + R"(,
        "points": [{"x": 0, "y": 0, "startLayer": 1}, {"x": 1, "y": 0, "startLayer": 7}],
        "areas": [{"id": "A", "shape": 3, "x": 0, "y": 0, "xLength": 1, "yLength": 1, "loading": 1, "elevation": 5}],
        "pileType": 9, "pileGroups": [{"x": 0, "y": 0, "xLength": 1, "yLength": 1, "elevation": 0, "pileValue1": 5,
                        "pileValue2": 10, "loading": 1}]})";
    const ProblemRead read = readProblemJson(document);
    // The expected order is the order the reader reports them: areas, pile type, layer references,
    // points, then the curve tables.
    const struct {
        DiagnosticKind kind;
        const char* pointer;
        const char* message;
    } expected[] = {
        {DiagnosticKind::BadShape, "/areas/0/shape", "LOADED AREA 1 ('A'): SHAPE = 3 IS NOT 1 OR 2"},
        {DiagnosticKind::OffBoundary, "/areas/0/elevation", "LOADED AREA 1 ('A'): ELEVATION = 5 IS NOT A LAYER BOUNDARY DEPTH"},
        {DiagnosticKind::BadPileType, "/pileType", "PILE TYPE = 9 IS NOT 1, 2 OR 3"},
        {DiagnosticKind::BadReference, "/layers/1/curve", "SOIL LAYER 2: CURVE NUMBER = 3 IS OUTSIDE 1 TO 1"},
        {DiagnosticKind::BadReference, "/points/1/startLayer", "SETTLEMENT POINT 2: STARTING LAYER = 7 IS OUTSIDE 1 TO 2"},
        {DiagnosticKind::StrainTooLarge, "/curves/0/table/1/strain", "COMPRESSIBILITY CURVE 1, POINT 2: A STRAIN OF 100 PERCENT OR MORE"},
        {DiagnosticKind::CurvePressure, "/curves/0/table/2/pressure", "COMPRESSIBILITY CURVE 1, POINT 3: A PRESSURE OF 0.0 OR LESS"},
    };
    // The first error is streamed only on failure, to show what the reader produced.
    ASSERT_EQ(read.errors.size(), std::size(expected)) << describe(read.errors.front(), DiagnosticStyle::Report);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].pointer);
        EXPECT_EQ(read.errors[i].kind, expected[i].kind);
        EXPECT_EQ(read.errors[i].place.pointer, expected[i].pointer);
        EXPECT_EQ(read.errors[i].place.line, 0u);
        EXPECT_EQ(describe(read.errors[i], DiagnosticStyle::Report), expected[i].message);
    }
}

TEST(ProblemJson, MistakesNameTheirItem) {
    // A valid start with one curve; each case that uses it completes the layers array with one
    // mistake.
    const std::string head = R"({"unitSystem": "US", "curves": [{"slope": 0.1}], "layers": [)";
    const struct {
        std::string json;
        const char* field;
        const char* words;
        std::size_t line;
    } cases[] = {
        {"{\n\"unitSystem\": \"US\",\n\"layers\": [,]\n}", "", "not valid JSON", 3},
        {head + R"({"bottomDepth": 10, "unitWeight": 120, "curve": 1, "thickness": 1}]})", "/layers/0/thickness",
         "unknown item", 0},
        {head + R"({"bottomDepth": "10", "unitWeight": 120, "curve": 1}]})", "/layers/0/bottomDepth",
         "expected a number", 0},
        {head + R"({"unitWeight": 120, "curve": 1}]})", "/layers/0/bottomDepth", "missing", 0},
        {head + R"({"bottomDepth": 1e39, "unitWeight": 120, "curve": 1}]})", "/layers/0/bottomDepth",
         "beyond the range of a float", 0},
        {head + R"({"bottomDepth": 10, "unitWeight": 120, "curve": 1.5}]})", "/layers/0/curve", "expected an integer",
         0},
        {head + R"({"bottomDepth": 10, "unitWeight": 120, "curve": 4294967297}]})", "/layers/0/curve",
         "beyond the range of 32 bits", 0},
        {R"({"unitSystem": "metric", "layers": [], "curves": []})", "/unitSystem", "expected \"US\"", 0},
        {R"({"unitSystem": 1, "layers": [], "curves": [], "title": ["0123456789012345678901234567890123456789012345678901234567890123456789"]})",
         "/title/0", "longer than 68", 0},
        {R"({"format": "other", "unitSystem": 1, "layers": [], "curves": []})", "/format", "morvex-problem", 0},
        {R"([1, 2])", "/", "expected an object", 0},
        // A key given twice is refused at the second, where the last would silently win.
        {R"({"unitSystem": "US", "layers": [], "curves": [], "unitSystem": "SI"})", "/unitSystem", "given twice", 0},
        {head + R"({"bottomDepth": 10, "unitWeight": 120, "curve": 1, "curve": 2}]})", "/layers/0/curve",
         "given twice", 0},
        // Numbers beyond a double, which the parser itself refuses, with their text.
        {head + R"({"bottomDepth": 10, "unitWeight": 120, "curve": 1}, {"bottomDepth": 1e400}]})",
         "/layers/1/bottomDepth", "1e400 is beyond the range", 0},
        {R"({"unitSystem": "US", "points": [[-2e999]]})", "/points/0/0", "-2e999 is beyond the range", 0},
    };
    // Every case must give exactly one error, so none of them brings on a second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const ProblemRead read = readProblemJson(c.json);
        ASSERT_EQ(read.errors.size(), 1u);
        EXPECT_EQ(read.errors[0].kind, c.line != 0 ? DiagnosticKind::NotJson : DiagnosticKind::BadValue);
        // itemText is compared rather than pointer, so the syntax case can expect an empty item.
        EXPECT_EQ(read.errors[0].place.itemText(), c.field);
        EXPECT_EQ(read.errors[0].place.line, c.line);
        const std::string message = describe(read.errors[0], DiagnosticStyle::Report);
        // Only the characteristic words are searched for, not the whole message.
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }

    // A path that cannot be read gives one FileUnreadable error instead of a parse error.
    const ProblemRead missing = readProblemJsonFile("no/such/problem.json");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].kind, DiagnosticKind::FileUnreadable);
}

// The caller's rounding mode reaches neither the decimal conversions nor the unit conversions.
TEST(ProblemJson, ReadingIgnoresTheCallersRoundingMode) {
    const fs::path input = fs::path(MORVEX_SOURCE_DIR) / "examples/tanks-si/tanks.dat";
    const ProblemRead legacy = readLegacyProblem(input);
    ASSERT_TRUE(legacy.ok());
    // The text is written once under the default rounding, as the reference.
    const std::string json = writeProblemJson(legacy.problem);
    // Each of the three directed modes is tried for the legacy reader, the JSON reader and the
    // writer.
    for (const int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        // The caller's mode is restored before any expectation, so gtest's own formatting and
        // later tests run under the mode they started with.
        const int previous = std::fegetround();
        std::fesetround(mode);
        const ProblemRead legacyAgain = readLegacyProblem(input);
        const ProblemRead jsonAgain = readProblemJson(json);
        const std::string written = writeProblemJson(legacy.problem);
        std::fesetround(previous);
        EXPECT_EQ(difference(legacy.problem, legacyAgain.problem), "") << mode;
        EXPECT_EQ(difference(legacy.problem, jsonAgain.problem), "") << mode;
        EXPECT_EQ(written, json) << mode;
    }
}

// Version 2 gives unit weights as weights in both systems; version 1 gave S.I. mass densities
// in kg/m3, read as the weight whose stored density they are, to the bit where one exists (every
// density made from a typed weight) and as the nearest otherwise. An S.I. document that does not
// say which it is refused; a U.S. one reads alike either way.
TEST(ProblemJson, UnitWeightsAreWeightsInVersion2AndDensitiesInVersion1) {
    // Builds a one-layer document; version is either empty or a complete "version" item with its
    // trailing comma and space.
    const auto layerDocument = [](const std::string& version, const char* units, const std::string& weight) {
        return "{" + version + R"("unitSystem": ")" + units + R"(", "curves": [{"slope": 0.1}],
            "layers": [{"bottomDepth": 4, "unitWeight": )" + weight + R"(, "curve": 1}]})";
    };
    // In version 2 an S.I. unit weight is read as the weight itself, to the bit.
    const ProblemRead v2 = readProblemJson(layerDocument(R"("version": 2, )", "SI", "18.5"));
    ASSERT_TRUE(v2.ok());
    EXPECT_EQ(v2.problem.layers[0].unitWeight, 18.5f);
    for (const float typed : {18.5f, 16.0f, 19.3f, 17.65f, 0.1f, 2.0e4f}) {
        // storedUnitWeight gives the S.I. density that a typed weight is stored as. That density,
        // written as version 1, must read back to a weight whose density has the same bits.
        const float density = storedUnitWeight(kUnitSystemSI, typed);
        const ProblemRead v1 = readProblemJson(layerDocument(R"("version": 1, )", "SI", shortestFloatText(density)));
        ASSERT_TRUE(v1.ok());
        EXPECT_TRUE(same(storedUnitWeight(kUnitSystemSI, v1.problem.layers[0].unitWeight), density)) << typed;
    }
    // 1800 kg/m3 is made by no float weight: the nearest density is within a float step of it.
    const ProblemRead hand = readProblemJson(layerDocument(R"("version": 1, )", "SI", "1800"));
    ASSERT_TRUE(hand.ok());
    // The float spacing at 1800 is 2^-13, about 0.000122, because 1800 lies between 1024 and 2048.
    const float step = std::nextafter(1800.0f, 2000.0f) - 1800.0f;
    EXPECT_LE(std::fabs(storedUnitWeight(kUnitSystemSI, hand.problem.layers[0].unitWeight) - 1800.0f), step);

    // An S.I. document without a version is ambiguous, so it is refused at /version, and the
    // sentence form of the message names the version 2 unit.
    const ProblemRead unsaid = readProblemJson(layerDocument("", "SI", "18.5"));
    ASSERT_EQ(unsaid.errors.size(), 1u);
    EXPECT_EQ(unsaid.errors[0].place.pointer, "/version");
    EXPECT_NE(describe(unsaid.errors[0], DiagnosticStyle::Sentence).find("kN/m3 (version 2)"), std::string::npos);
    // In U.S. units the weight reads unchanged whether the version is absent, 1 or 2.
    for (const char* version : {"", R"("version": 1, )", R"("version": 2, )"}) {
        const ProblemRead us = readProblemJson(layerDocument(version, "US", "120"));
        ASSERT_TRUE(us.ok()) << version;
        EXPECT_EQ(us.problem.layers[0].unitWeight, 120.0f);
    }
    // A version beyond 2 is refused at /version.
    const ProblemRead v3 = readProblemJson(layerDocument(R"("version": 3, )", "US", "120"));
    ASSERT_EQ(v3.errors.size(), 1u);
    EXPECT_EQ(v3.errors[0].place.pointer, "/version");
}

// ---- The time analysis ------------------------------------------------------------------

// A two-layer problem with a time analysis; `consolidation` is the object's items and
// `timing` the area's and pile group's extra items (each "" or ", ..."). Layer 2 is a sand.
std::string timedDocument(const std::string& consolidation, const std::string& areaTiming = "",
                          const std::string& groupTiming = "") {
    // Both layers use the one curve. The timing strings are spliced in before the area's and the
    // pile group's closing braces, and the consolidation items are placed inside their object.
    return R"({"version": 2, "unitSystem": "SI", "curves": [{"slope": 0.1}],
        "layers": [{"bottomDepth": 4, "unitWeight": 17.6, "curve": 1}, {"bottomDepth": 9, "unitWeight": 18.6, "curve": 1}],
        "points": [{"x": 0, "y": 0}],
        "areas": [{"id": "E1", "shape": "circle", "x": 0, "y": 0, "xLength": 30, "loading": 80)" + areaTiming + R"(}],
        "pileType": 1,
        "pileGroups": [{"x": 5, "y": 0, "xLength": 2, "yLength": 2, "pileValue1": 6, "loading": 900)" + groupTiming + R"(}],
        "consolidation": {)" + consolidation + "}}";
}

// Every item of the time analysis, none at its default, written as the format's page lists them
// (the defaults of an item read too) with the fewest digits, and read back to the same bits.
TEST(ProblemJson, TheTimeAnalysisRoundTripsBitForBit) {
    // The times hold 0, the smallest subnormal (1e-45), 0.1 and the largest float, in increasing
    // order. The pile group's appliedAt is a negative zero.
    const std::string document = timedDocument(
        R"("porePressures": true, "times": [0, 1e-45, 0.1, 3.4028235e38], "top": "undrained", "bottom": "drained",
           "layers": [{"layer": 2, "freeDraining": true}, {"layer": 1, "cv": 0.3, "ch": 0.75, "secondaryCompression": 0.004}],
           "verticalDrains": {"depth": 8.5, "spacing": 1.2, "pattern": "triangular", "diameter": 0.05,
                              "smearRatio": 2.5, "permeabilityRatio": 3})",
        R"(, "appliedAt": 120.5, "rampDays": 30)", R"(, "appliedAt": -0.0)");
    const ProblemRead read = readProblemJson(document);
    ASSERT_TRUE(read.ok()) << describe(read.errors.front(), DiagnosticStyle::Report);

    Consolidation expected;
    expected.times = {0.0f, std::numeric_limits<float>::denorm_min(), 0.1f, std::numeric_limits<float>::max()};
    expected.top = Drainage::Undrained;
    expected.bottom = Drainage::Drained;
    // The free-draining layer gives no cv, ch or secondary compression, and they read as 0.
    expected.layers = {{2, 0.0f, 0.0f, 0.0f, true}, {1, 0.3f, 0.75f, 0.004f, false}};
    // The fields in order are spacing, pattern, diameter, smear ratio, permeability ratio and
    // depth, the same order difference() uses.
    expected.verticalDrains = VerticalDrains{1.2f, DrainPattern::Triangular, 0.05f, 2.5f, 3.0f, 8.5f};
    expected.porePressures = true;
    ASSERT_TRUE(read.problem.consolidation.has_value());
    EXPECT_EQ(*read.problem.consolidation, expected);
    EXPECT_TRUE(same(read.problem.areas[0].appliedAt, 120.5f) && same(read.problem.areas[0].rampDays, 30.0f));
    // The negative zero must survive the read with its sign, and the absent rampDays reads as 0.
    EXPECT_TRUE(same(read.problem.pileGroups[0].appliedAt, -0.0f) && same(read.problem.pileGroups[0].rampDays, 0.0f));

    const std::string written = writeProblemJson(read.problem);
    // The timing items follow the area's elevation, and whole numbers are written with ".0".
    EXPECT_NE(written.find(R"(
      "elevation": 0.0,
      "appliedAt": 120.5,
      "rampDays": 30.0
    })"), std::string::npos) << written;
    // The pile group's appliedAt of -0.0 is written, while its rampDays of 0 is left out. This
    // keeps the sign of zero.
    EXPECT_NE(written.find(R"(
      "loading": 900.0,
      "appliedAt": -0.0
    })"), std::string::npos) << written;
    // The consolidation section is the last item of the document, so the rest of the text from
    // here on is compared whole, down to the final newline. The largest float is written as
    // 3.4028235e+38.
    const std::size_t section = written.find("  \"consolidation\"");
    ASSERT_NE(section, std::string::npos) << written;
    EXPECT_EQ(written.substr(section), R"(  "consolidation": {
    "times": [
      0.0,
      1e-45,
      0.1,
      3.4028235e+38
    ],
    "top": "undrained",
    "bottom": "drained",
    "layers": [
      {
        "layer": 2,
        "cv": 0.0,
        "ch": 0.0,
        "secondaryCompression": 0.0,
        "freeDraining": true
      },
      {
        "layer": 1,
        "cv": 0.3,
        "ch": 0.75,
        "secondaryCompression": 0.004,
        "freeDraining": false
      }
    ],
    "verticalDrains": {
      "spacing": 1.2,
      "pattern": "triangular",
      "diameter": 0.05,
      "smearRatio": 2.5,
      "permeabilityRatio": 3.0,
      "depth": 8.5
    },
    "porePressures": true
  }
}
)");
    // Reading the written text must give the same bits, and writing again must give the same text.
    const ProblemRead back = readProblemJson(written);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(difference(read.problem, back.problem), "");
    EXPECT_EQ(writeProblemJson(back.problem), written);
}

// The soil parameters and the water table: read where given (a layer with them names no curve,
// and a problem of such layers needs no curves), written in the fewest digits, read back to the
// same bits; a problem without them writes none of their items.
TEST(ProblemJson, TheSoilParametersAndWaterTableRoundTripBitForBit) {
    // The layers give soil parameters instead of curves, and the document has no curves at all.
    // 1.4500002 needs all its digits to name its float.
    const ProblemRead read = readProblemJson(R"({"version": 2, "unitSystem": "SI", "waterTableDepth": 1.7,
        "layers": [{"bottomDepth": 3, "unitWeight": 18.9, "compressionIndex": 0.1, "voidRatio": 0.65},
                   {"bottomDepth": 9.5, "unitWeight": 16.1, "compressionIndex": 0.53, "recompressionIndex": 0.061,
                    "voidRatio": 1.4500002, "overconsolidationRatio": 1.35},
                   {"bottomDepth": 12, "unitWeight": 17, "compressionIndex": 0.3, "recompressionIndex": 1e-45,
                    "voidRatio": 0.9, "preconsolidationPressure": 3.4028235e38},
                   {"bottomDepth": 14, "unitWeight": 17, "compressionIndex": 0.3, "recompressionIndex": 0,
                    "voidRatio": 0.9, "preOverburdenPressure": 22.5}],
        "points": [{"x": 0, "y": 0}]})");
    ASSERT_TRUE(read.ok()) << describe(read.errors.front(), DiagnosticStyle::Report);
    const Problem& problem = read.problem;
    // No curves were given, and none are made up.
    EXPECT_TRUE(problem.curves.empty());
    ASSERT_TRUE(problem.waterTableDepth.has_value());
    EXPECT_TRUE(same(*problem.waterTableDepth, 1.7f));
    const SoilLayer& clay = problem.layers[1];
    // A layer with soil parameters reads its curve number as 0.
    EXPECT_EQ(clay.curveNumber, 0);
    EXPECT_TRUE(same(*clay.compressionIndex, 0.53f) && same(*clay.recompressionIndex, 0.061f) &&
                same(*clay.voidRatio, 1.4500002f) && same(*clay.overconsolidationRatio, 1.35f));
    // Parameters that were not given stay empty rather than being set to 0.
    EXPECT_FALSE(clay.preconsolidationPressure || clay.preOverburdenPressure);
    EXPECT_FALSE(problem.layers[0].recompressionIndex);
    EXPECT_TRUE(same(*problem.layers[2].recompressionIndex, std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(same(*problem.layers[2].preconsolidationPressure, std::numeric_limits<float>::max()));

    const std::string written = writeProblemJson(problem);
    // The water table is written just before the layers.
    EXPECT_NE(written.find(R"(
  "waterTableDepth": 1.7,
  "layers": [)"), std::string::npos) << written;
    // The layer is written with thicknessFactor 1.0, followed by only the parameters that were
    // given, in a fixed order.
    EXPECT_NE(written.find(R"(
      "number": 2,
      "bottomDepth": 9.5,
      "unitWeight": 16.1,
      "thicknessFactor": 1.0,
      "compressionIndex": 0.53,
      "recompressionIndex": 0.061,
      "voidRatio": 1.4500002,
      "overconsolidationRatio": 1.35
    })"), std::string::npos) << written;
    const ProblemRead back = readProblemJson(written);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(difference(problem, back.problem), "");
    EXPECT_EQ(writeProblemJson(back.problem), written);

    // Without them: no item of theirs, and a layer without them names its curve as before.
    Problem plain = problem;
    plain.waterTableDepth.reset();
    plain.curves.push_back(CompressibilityCurve{1, "", 0.1f, {}});
    for (SoilLayer& layer : plain.layers) layer = SoilLayer{layer.number, layer.bottomDepth, layer.unitWeight, 1, 1.0f};
    const std::string plainText = writeProblemJson(plain);
    // "Ratio" and "Pressure" each match every ratio or pressure parameter name.
    for (const char* item : {"waterTableDepth", "compressionIndex", "voidRatio", "Ratio", "Pressure"}) {
        EXPECT_EQ(plainText.find(item), std::string::npos) << item;
    }
    // Problem's own operator== must hold after the plain text is read back.
    EXPECT_EQ(readProblemJson(plainText).problem, plain);
}

// A layer without soil parameters still needs its curve; a parameter of the wrong type is
// named at its pointer; the sets' rules are the problem's, at their items.
TEST(ProblemJson, SoilParameterMistakesNameTheirItem) {
    const auto document = [](const std::string& layer) {
        return R"({"version": 2, "unitSystem": "SI", "layers": [)" + layer + "]}";
    };
    const struct {
        std::string json;
        const char* pointer;
    } cases[] = {
        {document(R"({"bottomDepth": 3, "unitWeight": 18})"), "/layers/0/curve"},
        {document(R"({"bottomDepth": 3, "unitWeight": 18, "compressionIndex": "0.3", "voidRatio": 1})"),
         "/layers/0/compressionIndex"},
        {document(R"({"bottomDepth": 3, "unitWeight": 18, "compressionIndex": 0.3})"), "/layers/0/voidRatio"},
        {document(R"({"bottomDepth": 3, "unitWeight": 18, "compresionIndex": 0.3})"), "/layers/0/compresionIndex"},
        {R"({"version": 2, "unitSystem": "SI", "waterTableDepth": -2, "layers": []})", "/waterTableDepth"},
        {R"({"version": 2, "unitSystem": "SI", "waterTableDepth": null, "layers": []})", "/waterTableDepth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const ProblemRead read = readProblemJson(c.json);
        // Only the first error's pointer is checked; others may follow it.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.errors.front().place.pointer, c.pointer);
    }
}

// What a time analysis leaves out takes its default; a load placed at once on day 0 writes no
// timing, and a problem without a time analysis writes no "consolidation".
TEST(ProblemJson, TheTimeAnalysisItemsLeftOutTakeTheirDefaults) {
    // Leaves out top, bottom, porePressures, the pattern and both drain ratios, as well as all
    // load timing.
    const ProblemRead read = readProblemJson(timedDocument(
        R"("times": [30], "layers": [{"layer": 1, "cv": 0.5}, {"layer": 2, "freeDraining": true}],
           "verticalDrains": {"spacing": 1.5, "diameter": 0.066, "depth": 12})"));
    ASSERT_TRUE(read.ok()) << describe(read.errors.front(), DiagnosticStyle::Report);
    Consolidation expected;
    expected.times = {30.0f};
    expected.layers = {{1, 0.5f, 0.0f, 0.0f, false}, {2, 0.0f, 0.0f, 0.0f, true}};
    // A square pattern and smear and permeability ratios of 1 are the defaults.
    expected.verticalDrains = VerticalDrains{1.5f, DrainPattern::Square, 0.066f, 1.0f, 1.0f, 12.0f};
    ASSERT_TRUE(read.problem.consolidation.has_value());
    EXPECT_EQ(*read.problem.consolidation, expected);
    EXPECT_EQ(read.problem.consolidation->top, Drainage::Drained);
    EXPECT_EQ(read.problem.consolidation->bottom, Drainage::Undrained);
    EXPECT_FALSE(read.problem.consolidation->porePressures);
    EXPECT_TRUE(same(read.problem.areas[0].appliedAt, 0.0f) && same(read.problem.areas[0].rampDays, 0.0f));

    const std::string written = writeProblemJson(read.problem);
    // A load at day 0 with no ramp writes no timing items in any area or group.
    EXPECT_EQ(written.find("appliedAt"), std::string::npos);
    EXPECT_EQ(written.find("rampDays"), std::string::npos);
    // Drainage sides at their defaults are still written, with the four-space indent of the
    // section.
    EXPECT_NE(written.find("\"top\": \"drained\",\n    \"bottom\": \"undrained\","), std::string::npos) << written;
    EXPECT_NE(written.find("\"pattern\": \"square\""), std::string::npos);

    Problem untimed = read.problem;
    untimed.consolidation.reset();
    // Without a time analysis, the word "consolidation" does not appear anywhere in the text.
    EXPECT_EQ(writeProblemJson(untimed).find("consolidation"), std::string::npos);
}

// Reading the time analysis is as strict as the rest: an unknown or repeated item, a missing
// one, a value of the wrong type or an unknown word is refused at its pointer.
TEST(ProblemJson, TimeAnalysisMistakesNameTheirItem) {
    // A valid list: layer 1 with its cv, layer 2 free draining.
    const std::string layers = R"("layers": [{"layer": 1, "cv": 0.5}, {"layer": 2, "freeDraining": true}])";
    // The three drain items that are required; each case adds or removes one.
    const std::string drains = R"("spacing": 1.5, "diameter": 0.066, "depth": 12)";
    const struct {
        std::string json;
        const char* pointer;
        const char* words;
    } cases[] = {
        {timedDocument(R"("times": [1], )" + layers + R"(, "drainage": "top")"), "/consolidation/drainage",
         "unknown item 'drainage'"},
        {timedDocument(R"("times": [1], "layers": [{"layer": 1, "cv": 0.5, "mv": 0.1}])"), "/consolidation/layers/0/mv",
         "unknown item 'mv'"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "verticalDrains": {)" + drains + R"(, "length": 9})"),
         "/consolidation/verticalDrains/length", "unknown item 'length'"},
        {timedDocument(R"("times": [1], )" + layers, R"(, "appliedat": 5)"), "/areas/0/appliedat",
         "unknown item 'appliedat'"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "times": [2])"), "/consolidation/times", "given twice"},
        {timedDocument(R"("times": [1], "layers": [{"layer": 1, "cv": 0.5, "cv": 0.6}])"), "/consolidation/layers/0/cv",
         "given twice"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "verticalDrains": {)" + drains + R"(, "spacing": 2})"),
         "/consolidation/verticalDrains/spacing", "given twice"},
        {timedDocument(R"("times": [1], )" + layers, "", R"(, "rampDays": 1, "rampDays": 2)"), "/pileGroups/0/rampDays",
         "given twice"},
        {timedDocument(layers), "/consolidation/times", "the item 'times' is missing"},
        {timedDocument(R"("times": [1])"), "/consolidation/layers", "the item 'layers' is missing"},
        {timedDocument(R"("times": [1], "layers": [{"cv": 0.5}])"), "/consolidation/layers/0/layer", "missing"},
        {timedDocument(R"("times": [1], "layers": [{"layer": 1, "freeDraining": false}])"), "/consolidation/layers/0/cv",
         "the item 'cv' is missing"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "verticalDrains": {"spacing": 1.5, "depth": 12})"),
         "/consolidation/verticalDrains/diameter", "missing"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "verticalDrains": {"spacing": 1.5, "diameter": 0.066})"),
         "/consolidation/verticalDrains/depth", "missing"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "verticalDrains": {"diameter": 0.066, "depth": 12})"),
         "/consolidation/verticalDrains/spacing", "missing"},
        {timedDocument(R"("times": 1, )" + layers), "/consolidation/times", "expected an array"},
        {timedDocument(R"("times": [1, "10"], )" + layers), "/consolidation/times/1", "expected a number"},
        {timedDocument(R"("times": [1, 1e39], )" + layers), "/consolidation/times/1", "beyond the range of a float"},
        {timedDocument(R"("times": [1, 1e999], )" + layers), "/consolidation/times/1", "1e999 is beyond the range"},
        {timedDocument(R"("times": [1], "top": "sideways", )" + layers), "/consolidation/top",
         R"(unknown drainage 'sideways': expected "drained" or "undrained")"},
        {timedDocument(R"("times": [1], "bottom": 2, )" + layers), "/consolidation/bottom",
         R"(expected "drained" or "undrained")"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "verticalDrains": {)" + drains + R"(, "pattern": "hexagonal"})"),
         "/consolidation/verticalDrains/pattern", R"(unknown pattern 'hexagonal': expected "square" or "triangular")"},
        {timedDocument(R"("times": [1], "layers": [{"layer": 1, "cv": 0.5, "freeDraining": "no"}])"),
         "/consolidation/layers/0/freeDraining", "expected true or false"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "porePressures": 1)"), "/consolidation/porePressures",
         "expected true or false"},
        {timedDocument(R"("times": [1], "layers": [{"layer": 1.5, "cv": 0.5}])"), "/consolidation/layers/0/layer",
         "expected an integer"},
        {timedDocument(R"("times": [1], )" + layers + R"(, "verticalDrains": null)"), "/consolidation/verticalDrains",
         "expected an object"},
        {timedDocument(R"("times": [1], "layers": [[1, 0.5]])"), "/consolidation/layers/0", "expected an object"},
        {timedDocument(R"("times": [1], )" + layers, R"(, "rampDays": "30")"), "/areas/0/rampDays", "expected a number"},
    };
    // Each case must give exactly one BadValue error at the expected item, with the characteristic
    // words in its message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const ProblemRead read = readProblemJson(c.json);
        ASSERT_EQ(read.errors.size(), 1u);
        EXPECT_EQ(read.errors[0].kind, DiagnosticKind::BadValue);
        EXPECT_EQ(read.errors[0].place.itemText(), c.pointer);
        const std::string message = describe(read.errors[0], DiagnosticStyle::Report);
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
    // A consolidation given as an array is refused at its own pointer.
    const ProblemRead notAnObject = readProblemJson(R"({"unitSystem": "US", "layers": [], "curves": [], "consolidation": []})");
    ASSERT_EQ(notAnObject.errors.size(), 1u);
    EXPECT_EQ(notAnObject.errors[0].place.pointer, "/consolidation");
}

// The time analysis's rules are the problem's: the JSON reader lists every one broken at its
// item's pointer, and an analysis of the same problem built by a program refuses it with the
// same errors.
TEST(ProblemJson, TimeAnalysisRulesNameTheirPointerForEveryFrontEnd) {
    // Broken here: the times fall from 10 to 5, cv is 0 and the secondary compression is 1.5 in
    // layer 1, layer 3 does not exist, layer 2 is unlisted, and a spacing of 0.05 is below the
    // drain diameter of 0.066. The area's appliedAt is -3 and the group's rampDays is -1.
    const std::string document = timedDocument(
        R"("times": [0, 10, 5], "layers": [{"layer": 1, "cv": 0, "secondaryCompression": 1.5}, {"layer": 3, "cv": 1}],
           "verticalDrains": {"spacing": 0.05, "diameter": 0.066, "depth": 12})",
        R"(, "appliedAt": -3)", R"(, "rampDays": -1)");
    const ProblemRead read = readProblemJson(document);
    const struct {
        DiagnosticKind kind;
        const char* pointer;
    } expected[] = {
        {DiagnosticKind::OutOfRange,    "/areas/0/appliedAt"},
        {DiagnosticKind::OutOfRange,    "/pileGroups/0/rampDays"},
        {DiagnosticKind::BadTime,       "/consolidation/times/2"},
        {DiagnosticKind::OutOfRange,    "/consolidation/layers/0/cv"},
        {DiagnosticKind::OutOfRange,    "/consolidation/layers/0/secondaryCompression"},
        {DiagnosticKind::LayerListing,  "/consolidation/layers/1/layer"},
        {DiagnosticKind::LayerListing,  "/consolidation/layers"},
        {DiagnosticKind::DrainsOverlap, "/consolidation/verticalDrains"},
    };
    ASSERT_EQ(read.errors.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].pointer);
        EXPECT_EQ(read.errors[i].kind, expected[i].kind);
        EXPECT_EQ(read.errors[i].place.pointer, expected[i].pointer);
        // For rule errors, itemText gives the pointer itself.
        EXPECT_EQ(read.errors[i].place.itemText(), expected[i].pointer);
    }
    // Time numbers in the message count from 1, so the third time is named OUTPUT TIME 3.
    EXPECT_EQ(describe(read.errors[2], DiagnosticStyle::Report),
              "OUTPUT TIME 3 = 5 IS NOT AFTER OUTPUT TIME 2 = 10: THE TIMES MUST INCREASE");
    // Only the first 45 characters are checked.
    EXPECT_EQ(describe(read.errors[6], DiagnosticStyle::Report).substr(0, 45),
              "SOIL LAYER 2 IS NOT AMONG THE CONSOLIDATION L");

    // The problem is kept despite its errors, and analyse must refuse it with an equal list,
    // pointers included.
    const Results refused = analyse(read.problem);
    EXPECT_EQ(refused.outcome, Outcome::DataErrors);
    EXPECT_EQ(refused.errors, read.errors);
}

TEST(ProblemJson, TextsThatAreNotUtf8AreKeptAsLatin1) {
    Problem problem;
    // Byte E9 alone is not valid UTF-8, so the first title is Latin-1. The second title is already
    // UTF-8.
    problem.title = {"Caf\xe9 foundations", "\xc3\xa9t\xc3\xa9"};  // Latin-1, then UTF-8
    const ProblemRead back = readProblemJson(writeProblemJson(problem));
    ASSERT_TRUE(back.ok());
    // The Latin-1 é comes back as its UTF-8 form, C3 A9. The valid UTF-8 title is kept byte for
    // byte.
    EXPECT_EQ(back.problem.title[0], "Caf\xc3\xa9 foundations");
    EXPECT_EQ(back.problem.title[1], "\xc3\xa9t\xc3\xa9");
}

}  // namespace
}  // namespace morvex
