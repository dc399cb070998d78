// The JSON problem format: a legacy problem written and read back is the same problem bit for
// bit, and so analyses to the same bits; mistakes are refused with the item's pointer.
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "morvex/morvex.hpp"
#include "support/FileBytes.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Every field, floats compared by their bits; the first difference is described.
std::string difference(const Problem& a, const Problem& b) {
    if (a.title != b.title) return "title";
    if (a.unitSystem != b.unitSystem) return "unit system";
    if (a.layers.size() != b.layers.size()) return "layer count";
    for (std::size_t i = 0; i < a.layers.size(); ++i) {
        const SoilLayer &x = a.layers[i], &y = b.layers[i];
        if (x.number != y.number || !same(x.bottomDepth, y.bottomDepth) || !same(x.unitWeight, y.unitWeight) ||
            x.curveNumber != y.curveNumber || !same(x.thicknessFactor, y.thicknessFactor)) {
            return "layer " + std::to_string(i);
        }
    }
    if (a.curves.size() != b.curves.size()) return "curve count";
    for (std::size_t i = 0; i < a.curves.size(); ++i) {
        const CompressibilityCurve &x = a.curves[i], &y = b.curves[i];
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
        if (x.number != y.number || !same(x.x, y.x) || !same(x.y, y.y) || x.startLayer != y.startLayer) {
            return "point " + std::to_string(i);
        }
    }
    if (a.areas.size() != b.areas.size()) return "area count";
    for (std::size_t i = 0; i < a.areas.size(); ++i) {
        const LoadedArea &x = a.areas[i], &y = b.areas[i];
        if (x.id != y.id || x.shape != y.shape || !same(x.x, y.x) || !same(x.y, y.y) || !same(x.xLength, y.xLength) ||
            !same(x.yLength, y.yLength) || !same(x.slope, y.slope) || !same(x.loading, y.loading) ||
            !same(x.elevation, y.elevation)) {
            return "area " + std::to_string(i);
        }
    }
    if (a.pileType != b.pileType || a.pileGroups.size() != b.pileGroups.size()) return "pile type or group count";
    for (std::size_t i = 0; i < a.pileGroups.size(); ++i) {
        const PileGroup &x = a.pileGroups[i], &y = b.pileGroups[i];
        if (!same(x.x, y.x) || !same(x.y, y.y) || !same(x.xLength, y.xLength) || !same(x.yLength, y.yLength) ||
            !same(x.elevation, y.elevation) || !same(x.upperPileDepth, y.upperPileDepth) ||
            !same(x.lowerPileDepth, y.lowerPileDepth) || !same(x.loading, y.loading)) {
            return "pile group " + std::to_string(i);
        }
    }
    return "";
}

TEST(ProblemJson, EveryGoldenInputRoundTripsBitForBitAndAnalysesTheSame) {
    std::size_t tried = 0;
    for (const auto& entry : fs::recursive_directory_iterator(MORVEX_GOLDEN_DIR)) {
        if (entry.path().extension() != ".dat" || entry.path().filename() == "names.dat") continue;
        if (entry.path().parent_path().filename() == "expected") continue;
        const ProblemRead legacy = readLegacyProblem(entry.path());
        if (!legacy.ok()) continue;  // the cases of refused input files
        SCOPED_TRACE(entry.path().string());
        ++tried;
        const std::string json = writeProblemJson(legacy.problem);
        const ProblemRead back = readProblemJson(json);
        ASSERT_TRUE(back.ok()) << describe(back.errors.front(), DiagnosticStyle::Report);
        EXPECT_EQ(difference(legacy.problem, back.problem), "");
        EXPECT_EQ(writeProblemJson(back.problem), json);

        const Results before = analyse(legacy.problem);
        const Results after = analyse(back.problem);
        ASSERT_TRUE(before.completed() && after.completed());
        ASSERT_EQ(before.pointCount(), after.pointCount());
        for (std::size_t p = 0; p < before.pointCount(); ++p) {
            EXPECT_TRUE(same(before.totalSettlement(p), after.totalSettlement(p)));
            EXPECT_EQ(std::memcmp(before.sublayerSettlement(p).data(), after.sublayerSettlement(p).data(),
                                  before.sublayerSettlement(p).size_bytes()),
                      0);
        }
    }
    EXPECT_GE(tried, 3u);
}

// Problems stored by an earlier build (the JSON fuzz corpus keeps the examples as written) read
// as the examples' input data files do and write back byte for byte: every stored name, the pile
// depths' pileValue1 and pileValue2 among them, keeps its field.
TEST(ProblemJson, StoredProblemsReadAsTheirInputFilesAndWriteBackUnchanged) {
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
        const std::string stored = testing::fileBytes(source / example.stored);
        const ProblemRead json = readProblemJson(stored);
        const ProblemRead legacy = readLegacyProblem(source / example.input);
        ASSERT_TRUE(json.ok() && legacy.ok());
        EXPECT_EQ(difference(legacy.problem, json.problem), "");
        EXPECT_EQ(writeProblemJson(json.problem), stored);
    }
}

// The pile type is stored as its integer, whatever it is: any integer reads and writes back,
// and only a problem with pile groups refuses one that is not 1, 2 or 3.
TEST(ProblemJson, PileTypeIsKeptAsItsIntegerWhateverItIs) {
    const std::string head = R"({"unitSystem": "US", "layers": [], "curves": [], "pileType": )";
    const std::string group = R"(, "pileGroups": [{"x": 0, "y": 0, "xLength": 1, "yLength": 1, "pileValue1": 1,
                                                   "loading": 1}]})";
    for (const std::int32_t type : {-7, 0, 4}) {
        SCOPED_TRACE(type);
        const ProblemRead alone = readProblemJson(head + std::to_string(type) + "}");
        ASSERT_TRUE(alone.ok());
        EXPECT_EQ(alone.problem.pileType, PileType{type});
        EXPECT_NE(writeProblemJson(alone.problem).find("\n  \"pileType\": " + std::to_string(type) + ",\n"),
                  std::string::npos);
        const ProblemRead grouped = readProblemJson(head + std::to_string(type) + group);
        ASSERT_EQ(grouped.errors.size(), 1u);
        EXPECT_EQ(grouped.errors[0].kind, DiagnosticKind::BadPileType);
        EXPECT_EQ(describe(grouped.errors[0], DiagnosticStyle::Report), "PILE TYPE = " + std::to_string(type) + " IS NOT 1, 2 OR 3");
    }
}

// Floats of every magnitude, subnormals and signed zeros among them, written with the
// fewest digits and read back to the same bits.
TEST(ProblemJson, EveryFloatReadsBackToItsOwnBits) {
    std::mt19937 random(20261215);
    Problem problem;
    problem.unitSystem = kUnitSystemSI;
    for (std::size_t i = 0; i < 200000; ++i) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) value = -0.0f;
        problem.points.push_back({static_cast<std::int32_t>(i + 1), value, std::nextafter(value, 0.0f), 1});
    }
    problem.points.push_back({0, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max(), 1});
    const ProblemRead back = readProblemJson(writeProblemJson(problem));
    ASSERT_EQ(back.problem.points.size(), problem.points.size());
    EXPECT_EQ(difference(problem, back.problem), "");
}

TEST(ProblemJson, WrittenWithReadableNumbersAndNames) {
    Problem problem;
    problem.title = {"Tank farm", "Phase 2"};
    problem.unitSystem = kUnitSystemSI;
    problem.layers.push_back({1, 10.5f, 1835.0f, 1, 1.0f});
    problem.curves.push_back({1, "Clay", 0.1f, {}});
    problem.areas.push_back({"T1", kShapeCircle, 0.0f, 0.0f, 20.0f, 0.0f, 0.0f, 150.0f, 0.0f});
    const std::string json = writeProblemJson(problem);
    EXPECT_NE(json.find("\"bottomDepth\": 10.5,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"slope\": 0.1,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"unitSystem\": \"SI\""), std::string::npos);
    EXPECT_NE(json.find("\"shape\": \"circle\""), std::string::npos);
    EXPECT_EQ(json.find('\r'), std::string::npos);
}

// Legal JSON, but not a problem that can be analysed: each rule of a problem broken names the
// JSON pointer of the item that breaks it, and its words are those of every other reader.
TEST(ProblemJson, BrokenRulesNameTheirPointer) {
    const std::string layers = R"("layers": [{"bottomDepth": 10, "unitWeight": 120, "curve": 1},
                                             {"bottomDepth": 20, "unitWeight": 120, "curve": 3}])";
    const std::string table = R"("curves": [{"slope": 0, "table": [{"strain": 0.1, "pressure": 1},
                                                                {"strain": 1.5, "pressure": 2},
                                                                {"strain": 0.3, "pressure": -4}]}])";
    const std::string document = R"({"unitSystem": "US", )" + layers + ", " + table + R"(,
        "points": [{"x": 0, "y": 0, "startLayer": 1}, {"x": 1, "y": 0, "startLayer": 7}],
        "areas": [{"id": "A", "shape": 3, "x": 0, "y": 0, "xLength": 1, "yLength": 1, "loading": 1, "elevation": 5}],
        "pileType": 9, "pileGroups": [{"x": 0, "y": 0, "xLength": 1, "yLength": 1, "elevation": 0, "pileValue1": 5,
                        "pileValue2": 10, "loading": 1}]})";
    const ProblemRead read = readProblemJson(document);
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const ProblemRead read = readProblemJson(c.json);
        ASSERT_EQ(read.errors.size(), 1u);
        EXPECT_EQ(read.errors[0].kind, c.line != 0 ? DiagnosticKind::NotJson : DiagnosticKind::BadValue);
        EXPECT_EQ(read.errors[0].place.itemText(), c.field);
        EXPECT_EQ(read.errors[0].place.line, c.line);
        const std::string message = describe(read.errors[0], DiagnosticStyle::Report);
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }

    const ProblemRead missing = readProblemJsonFile("no/such/problem.json");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].kind, DiagnosticKind::FileUnreadable);
}

// The caller's rounding mode reaches neither the decimal conversions nor the unit conversions.
TEST(ProblemJson, ReadingIgnoresTheCallersRoundingMode) {
    const fs::path input = fs::path(MORVEX_SOURCE_DIR) / "examples/tanks-si/tanks.dat";
    const ProblemRead legacy = readLegacyProblem(input);
    ASSERT_TRUE(legacy.ok());
    const std::string json = writeProblemJson(legacy.problem);
    for (const int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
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

TEST(ProblemJson, TextsThatAreNotUtf8AreKeptAsLatin1) {
    Problem problem;
    problem.title = {"Caf\xe9 foundations", "\xc3\xa9t\xc3\xa9"};  // Latin-1, then UTF-8
    const ProblemRead back = readProblemJson(writeProblemJson(problem));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.problem.title[0], "Caf\xc3\xa9 foundations");
    EXPECT_EQ(back.problem.title[1], "\xc3\xa9t\xc3\xa9");
}

}  // namespace
}  // namespace morvex
