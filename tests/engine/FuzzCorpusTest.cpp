// Every input of fuzz/corpus/ once through the fuzz targets' own checks, so the seeds and
// every input that ever failed are regression tests of the ordinary suite, in the normal
// build and the sanitizer build alike (the fuzz project replays them with clang as well).
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzHarness.h"
#include "fuzz/SurfaceHarness.h"

namespace morvex {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus(const char* target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(MORVEX_SOURCE_DIR) / "fuzz" / "corpus" / target)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

const std::uint8_t* bytesOf(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

TEST(FuzzCorpus, ListReaderInputsKeepEveryPromise) {
    const std::vector<fs::path> files = corpus("ListReader");
    EXPECT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        const std::string bytes = fuzz::readFile(file);
        EXPECT_EQ(fuzz::checkListReader(bytesOf(bytes), bytes.size()), "") << file.filename();
    }
}

TEST(FuzzCorpus, InputDataFilesKeepEveryPromise) {
    const std::vector<fs::path> files = corpus("InputReader");
    EXPECT_GE(files.size(), 10u);
    const fuzz::Scratch scratch;
    auto shared = std::make_unique<LegacyState>();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string input = fuzz::readFile(files[i]);
        // Each file runs on the state the previous ones left, then on a fresh one.
        EXPECT_EQ(fuzz::checkInputFile(scratch, input, *shared, true), "") << files[i].filename();
    }
}

TEST(FuzzCorpus, ManifestsKeepEveryPromise) {
    const std::vector<fs::path> files = corpus("Manifest");
    EXPECT_GE(files.size(), 10u);
    const fuzz::Scratch scratch;
    auto shared = std::make_unique<LegacyState>();
    for (const fs::path& file : files) {
        const std::string bytes = fuzz::readFile(file);
        EXPECT_EQ(fuzz::checkManifest(scratch, bytesOf(bytes), bytes.size(), *shared), "") << file.filename();
    }
}

TEST(FuzzCorpus, JsonProblemsKeepEveryPromise) {
    const std::vector<fs::path> files = corpus("ProblemJson");
    EXPECT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        const std::string bytes = fuzz::readFile(file);
        EXPECT_EQ(fuzz::checkProblemJson(bytesOf(bytes), bytes.size()), "") << file.filename();
    }
}

TEST(FuzzCorpus, ChecksAgreeWithTheRun) {
    const std::vector<fs::path> files = corpus("Lint");
    EXPECT_GE(files.size(), 10u);
    const fuzz::Scratch scratch;
    for (const fs::path& file : files) {
        EXPECT_EQ(fuzz::checkLint(scratch, fuzz::readFile(file)), "") << file.filename();
    }
}

TEST(FuzzCorpus, TheCInterfaceReadsAndAnalysesEveryInput) {
    const std::vector<fs::path> files = corpus("CApi");
    EXPECT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        const std::string bytes = fuzz::readFile(file);
        EXPECT_EQ(fuzz::checkCApi(bytesOf(bytes), bytes.size()), "") << file.filename();
    }
}

}  // namespace
}  // namespace morvex
