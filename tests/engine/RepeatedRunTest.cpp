// One host process runs a thousand analyses in a row, valid and invalid mixed, through
// IMORVEX and runLegacyAnalysis: the statuses stay right, no file descriptor is left open and the
// resident memory stays where the first runs put it.
#include "morvex/morvex.h"

// The process's descriptors and resident size are read from /proc.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/RunSequence.h"
#include "fuzz/FuzzHarness.h"
#include "support/ScratchDirectory.h"

#if defined(__SANITIZE_ADDRESS__)
#define MORVEX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVEX_TEST_ASAN 1
#endif
#endif

namespace morvex {
namespace {

using testing::ScratchDirectory;

// Resident set size in bytes, from /proc/self/statm (its second field, in pages).
long long residentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    long long size = 0;
    long long resident = -1;
    if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2) resident = -1;
    std::fclose(statm);
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Standard error goes to /dev/null while it lives: a thousand console echoes would flood
// the test log.
class QuietStandardError {
public:
    QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietStandardError() {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

const std::string kValid =
    "REPEATED\n\n1\n1 2 2 2\n1 3.0 120.0 2 1.0\n1 1\nSLOPE\n5.0\n2 3\nTABLE\n1 0.01\n3 0.5\n6 5\n"
    "1 0.0 0.0 1\n2 4.0 1.0 1\nA1\n1 0.0 0.0 2.0 2.0 0.0 1.0 0.0\nC1\n2 3.0 0.0 2.0 0.0 0.0 2.0 0.0\n"
    "1\n1\n1 1 1 2 2 0.0 1.0 2.0 20\n";

struct RunCase {
    std::string names;
    std::string input;
    RunStatus status;
};

// One of each kind of ending, the valid run among them several times.
const RunCase kRuns[] = {
    {testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"), kValid, RunStatus::Done},
    {testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"), "T\n\n1\n1 1 1 0\n1 2 120 1 1\n1 49\nL\n",
     RunStatus::CurveTooLong},
    {testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"), kValid.substr(0, 120), RunStatus::InputReadError},
    {testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"), kValid, RunStatus::Done},
    {testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"), "T\n\n1\n-1 0 0 0\n", RunStatus::CountOutOfRange},
    {"V\n\n\n0\nin.dat\n", kValid, RunStatus::ManifestError},
    {testing::manifestText("missing.dat", "out.txt", "plot.txt", "log.txt"), kValid, RunStatus::InputMissing},
    {testing::manifestText("in.dat", "adir", "plot.txt", "log.txt"), kValid, RunStatus::FileOpenFailed},
    {testing::manifestText("in.dat", "out.txt", "out.txt", "log.txt"), kValid, RunStatus::SameFileTwice},
    {testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"), kValid, RunStatus::Done},
};

TEST(RepeatedRuns, AThousandAnalysesLeaveNoDescriptorOpenAndMemoryStable) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.path() / "adir");
    const QuietStandardError quiet;
    auto shared = std::make_unique<LegacyState>();

    // Run i: IMORVEX on the library's state, or runLegacyAnalysis on a long-lived state, or
    // (every 50th) on a fresh one.
    const auto runOnce = [&](int i) {
        const RunCase& run = kRuns[static_cast<std::size_t>(i) % std::size(kRuns)];
        dir.write("names.dat", run.names);
        dir.write("in.dat", run.input);
        RunStatus status = RunStatus::InternalFailure;
        if (i % 2 == 0) {
            status = static_cast<RunStatus>(IMORVEX(4, i));
        } else {
            std::unique_ptr<LegacyState> fresh = i % 50 == 1 ? std::make_unique<LegacyState>() : nullptr;
            DiscardSink console;
            status = runLegacyAnalysis(fresh ? *fresh : *shared, console, ManifestSource::NamesFile).status;
        }
        if (i % 7 == 3) {
            EXPECT_EQ(IMORVEX(i, 4), 1);  // refused requests between the runs
        }
        return status == run.status;
    };

    constexpr int kWarmUp = 100;
    constexpr int kRunCount = 1000;
    int wrong = 0;
    for (int i = 0; i < kWarmUp; ++i) wrong += runOnce(i) ? 0 : 1;
    const int descriptors = fuzz::openDescriptorCount();
    const long long resident = residentBytes();
    for (int i = kWarmUp; i < kRunCount; ++i) wrong += runOnce(i) ? 0 : 1;

    EXPECT_EQ(wrong, 0) << "runs that returned another status than their own";
    EXPECT_EQ(fuzz::openDescriptorCount(), descriptors);
    ASSERT_GT(resident, 0);
#ifdef MORVEX_TEST_ASAN
    // AddressSanitizer keeps freed memory in quarantine (256 MB by default), so the resident
    // size grows with any allocation; LeakSanitizer checks for leaks at the end instead.
    std::printf("resident size %lld MB after the warm-up, %lld MB at the end\n", resident >> 20,
                residentBytes() >> 20);
#else
    // The warm-up has met every kind of run, so the heap has the size it keeps; a leak of
    // 10 KB per run would add 9 MB over the remaining 900.
    EXPECT_LT(residentBytes() - resident, 8LL << 20) << "resident size after the warm-up: " << resident;
#endif
}

}  // namespace
}  // namespace morvex

#endif  // _WIN32
