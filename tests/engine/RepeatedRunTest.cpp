// One host process runs a thousand analyses in a row, valid and invalid mixed, through
// IMORVEX and runLegacyAnalysis: the statuses stay right, no file descriptor (on Windows no
// handle) is left open and the memory stays where the first runs put it.
#include "morvex/morvex.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/RunSequence.h"
#include "fuzz/FuzzHarness.h"
#include "support/ScratchDirectory.h"

#ifdef _WIN32
#include "host/ProcessResources.h"
#endif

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

#ifdef _WIN32

// A lock makes its event at its first contended wait (winpthreads' mutexes behind the C++
// runtime's, Windows' critical sections), which on a busy machine may come only after the
// warm-up: a handle or two made once, where a handle left by one kind of run would be 90.
constexpr long long kHandlesMadeOnce = 2;

// What the runs could leave behind, in the measures Windows gives: handles and private bytes.
long long openHandles() { return processHandleCount(); }
long long memoryInUse() { return processPrivateBytes(); }

// The standard error handle, which the engine writes its console echo to, goes to NUL while
// it lives: a thousand echoes would flood the test log.
class QuietStandardError {
public:
    QuietStandardError()
        : saved_(GetStdHandle(STD_ERROR_HANDLE)),
          null_(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)) {
        SetStdHandle(STD_ERROR_HANDLE, null_);
    }
    ~QuietStandardError() {
        SetStdHandle(STD_ERROR_HANDLE, saved_);
        CloseHandle(null_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    HANDLE saved_;
    HANDLE null_;
};

// Committed pages of their own, counted in the private bytes whatever the heap holds.
class FreshPages {
public:
    explicit FreshPages(std::size_t bytes)
        : data_(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)) {}
    ~FreshPages() {
        if (data_ != nullptr) VirtualFree(data_, 0, MEM_RELEASE);
    }
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;
    unsigned char* data() const { return static_cast<unsigned char*>(data_); }

private:
    void* data_;
};

#else

constexpr long long kHandlesMadeOnce = 0;

long long openHandles() { return fuzz::openDescriptorCount(); }

// Resident set size in bytes, from /proc/self/statm (its second field, in pages).
long long memoryInUse() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    long long size = 0;
    long long resident = -1;
    if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2) resident = -1;
    std::fclose(statm);
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Pages of the system's own, never resident before: memory the heap had from earlier tests
// in the same process (freed and kept, its pages resident) would not add to the measure.
class FreshPages {
public:
    explicit FreshPages(std::size_t bytes)
        : bytes_(bytes), data_(::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
    ~FreshPages() {
        if (data_ != MAP_FAILED) ::munmap(data_, bytes_);
    }
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;
    unsigned char* data() const { return data_ == MAP_FAILED ? nullptr : static_cast<unsigned char*>(data_); }

private:
    std::size_t bytes_;
    void* data_;
};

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

#endif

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
    const long long handles = openHandles();
    const long long memory = memoryInUse();
    for (int i = kWarmUp; i < kRunCount; ++i) wrong += runOnce(i) ? 0 : 1;
    const long long handlesAfter = openHandles();

    EXPECT_EQ(wrong, 0) << "runs that returned another status than their own";
    ASSERT_GE(handles, 0);
    EXPECT_GE(handlesAfter, handles);
    EXPECT_LE(handlesAfter - handles, kHandlesMadeOnce);
    ASSERT_GT(memory, 0);
#ifdef MORVEX_TEST_ASAN
    // AddressSanitizer keeps freed memory in quarantine (256 MB by default), so the resident
    // size grows with any allocation; LeakSanitizer checks for leaks at the end instead.
    std::printf("resident size %lld MB after the warm-up, %lld MB at the end\n", memory >> 20,
                memoryInUse() >> 20);
#else
    // The warm-up has met every kind of run, so the heap has the size it keeps; a leak of
    // 10 KB per run would add 9 MB over the remaining 900.
    EXPECT_LT(memoryInUse() - memory, 8LL << 20) << "memory in use after the warm-up: " << memory;
#endif
}

// The two measures see what a leak would leave behind: a file the test keeps open, and
// memory it has written to.
TEST(RepeatedRuns, MeasuresSeeAnOpenFileAndWrittenMemory) {
    ScratchDirectory dir;
    constexpr std::size_t kBlockBytes = std::size_t{32} << 20;
    const long long handles = openHandles();
    const long long memory = memoryInUse();
    std::FILE* file = std::fopen("held.bin", "wb");
    ASSERT_NE(file, nullptr);
    const FreshPages block(kBlockBytes);
    ASSERT_NE(block.data(), nullptr);
    std::memset(block.data(), 1, kBlockBytes);
    EXPECT_EQ(openHandles(), handles + 1);
    EXPECT_GE(memoryInUse() - memory, static_cast<long long>(kBlockBytes) / 2);
    // Written out, so the block cannot be optimised away before it was measured.
    EXPECT_EQ(std::fwrite(block.data(), 1, 16, file), 16U);
    std::fclose(file);
}

}  // namespace
}  // namespace morvex

