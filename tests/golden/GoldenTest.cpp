// Golden runs: each folder under tests/golden holds names.dat, the input data file and
// expected/ with every output the run must write (report, plot file, run log, console
// echo in console.txt, the status in status.txt). Only the date line and the directory
// line of the report are masked, since they depend on when and where the test runs.
// MORVEX_UPDATE_GOLDEN=1 rewrites expected/ from the current engine (review the diff).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/RunSequence.h"
#include "platform/InstructionSet.h"
#include "support/FileBytes.h"
#include "support/GoldenRun.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

// Opened in binary mode so no newline is translated, and truncated so a rewritten expected file
// never keeps the tail of a longer old one.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Only folders that hold names.dat become cases, so folders without it are ignored. Sorting fixes
// the order, since directory_iterator gives entries in no set order.
std::vector<std::string> goldenCases() {
    std::vector<std::string> cases;
    for (const auto& entry : fs::directory_iterator(MORVEX_GOLDEN_DIR)) {
        if (entry.is_directory() && fs::exists(entry.path() / "names.dat")) cases.push_back(entry.path().filename().string());
    }
    std::sort(cases.begin(), cases.end());
    return cases;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, EveryOutputByteMatches) {
    const fs::path caseDir = fs::path(MORVEX_GOLDEN_DIR) / GetParam();
    const fs::path expectedDir = caseDir / "expected";
    // Only the presence of the variable is tested, so any value, even an empty one, switches to
    // rewriting.
    const bool update = std::getenv("MORVEX_UPDATE_GOLDEN") != nullptr;

    testing::ScratchDirectory scratch;
    // Copies only the case's regular files, so the expected folder is never copied into the
    // scratch directory.
    for (const auto& entry : fs::directory_iterator(caseDir)) {
        if (entry.is_regular_file()) scratch.write(entry.path().filename().string(), testing::fileBytes(entry.path()));
    }
    LegacyState state;
    StringSink console;
    const LegacyRunOutcome result = runLegacyAnalysis(state, console, ManifestSource::NamesFile);

    // status.txt and console.txt are not masked. The status is a number followed by one newline,
    // as the expected file holds it.
    std::vector<std::pair<std::string, std::string>> outputs = {
        {"status.txt", std::to_string(toInt(result.status)) + "\n"},
        {"console.txt", console.bytes()},
    };
    // The output names come from the manifest the run read, so they are known only after the run.
    // An output the run did not write is left out here, and the count check below reports it.
    for (const std::string& name : {state.manifest.outputPath, state.manifest.plotPath, state.manifest.logPath}) {
        if (scratch.exists(name)) outputs.emplace_back(name, testing::maskRunSpecific(scratch.read(name)));
    }
    // In update mode the expected files are written from this run's outputs and the test is
    // skipped, so nothing is compared.
    if (update) {
        fs::create_directories(expectedDir);
        for (const auto& [name, bytes] : outputs) writeFile(expectedDir / name, bytes);
        GTEST_SKIP() << "expected outputs rewritten in " << expectedDir;
    }
    for (const auto& [name, bytes] : outputs) {
        SCOPED_TRACE(name);
        // ASSERT ends this test at the first missing expected file, so no later output is compared
        // against a file that does not exist.
        ASSERT_TRUE(fs::exists(expectedDir / name)) << "no expected " << name;
        EXPECT_EQ(bytes, testing::fileBytes(expectedDir / name));
    }
    // Catches an expected file that no output matched. If expected/ holds 5 files (status,
    // console, report, plot, log) but the run wrote no plot, only 4 outputs were collected and 5 ≠
    // 4 fails.
    std::size_t expectedFiles = 0;
    for (const auto& entry : fs::directory_iterator(expectedDir)) expectedFiles += entry.is_regular_file() ? 1u : 0u;
    EXPECT_EQ(expectedFiles, outputs.size()) << "an expected output was not written";
}

// Every thread count and every instruction set this processor has: the same bytes.
TEST_P(Golden, EveryThreadCountAndInstructionSetWritesTheSameBytes) {
    const fs::path caseDir = fs::path(MORVEX_GOLDEN_DIR) / GetParam();
    const fs::path expectedDir = caseDir / "expected";
    for (const InstructionSet set :
         {InstructionSet::Scalar, InstructionSet::SSE2, InstructionSet::AVX2, InstructionSet::AVX512}) {
        // A set this processor does not have is skipped rather than failed.
        if (!isSupported(set)) continue;
        for (const std::uint32_t threads : {1u, 2u, 8u}) {
            SCOPED_TRACE(std::string(instructionSetName(set)) + ", threads " + std::to_string(threads));
            testing::ScratchDirectory scratch;
            for (const auto& entry : fs::directory_iterator(caseDir)) {
                if (entry.is_regular_file()) scratch.write(entry.path().filename().string(), testing::fileBytes(entry.path()));
            }
            LegacyState state;
            StringSink console;
            Options options;
            options.threads = threads;
            options.instructionSet = set;
            const LegacyRunOutcome result = runLegacyAnalysis(state, console, ManifestSource::NamesFile, options);
            // The files are compared against expected/ as it stands. This test never rewrites
            // them, even in update mode.
            EXPECT_EQ(std::to_string(toInt(result.status)) + "\n", testing::fileBytes(expectedDir / "status.txt"));
            EXPECT_EQ(console.bytes(), testing::fileBytes(expectedDir / "console.txt"));
            for (const std::string& name : {state.manifest.outputPath, state.manifest.plotPath, state.manifest.logPath}) {
                // An output without an expected file is skipped here; the other test decides
                // whether that is allowed.
                if (!fs::exists(expectedDir / name)) continue;
                EXPECT_EQ(testing::maskRunSpecific(scratch.read(name)), testing::fileBytes(expectedDir / name)) << name;
            }
        }
    }
}

// Test names may hold only letters, digits and underscores, so every other character of a folder
// name becomes '_', e.g. "warehouse-us" becomes "warehouse_us".
INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             for (char& c : name) {
                                 // Casting to unsigned char keeps std::isalnum defined for bytes
                                 // above 127.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(GoldenExamples, BundledExamplesAreTheGoldenInputs) {
    const struct { const char* example; const char* golden; } pairs[] = {
        {"examples/warehouse-us/warehouse.dat", "warehouse-us/warehouse.dat"},
        {"examples/tanks-si/tanks.dat", "tanks-si/tanks.dat"},
        {"examples/pier-us/pier.dat", "pier-us/pier.dat"},
    };
    // Each bundled example must equal its golden input byte for byte, so the examples and the
    // golden cases cannot drift apart.
    for (const auto& pair : pairs) {
        EXPECT_EQ(testing::fileBytes(fs::path(MORVEX_SOURCE_DIR) / pair.example), testing::fileBytes(fs::path(MORVEX_GOLDEN_DIR) / pair.golden))
            << pair.example;
    }
}

}  // namespace
}  // namespace morvex
