// Host threads calling IMORVEX at the same moment: the calls take their turns, so each
// runs whole, returns its own status and leaves the files one run alone writes.
#include "morvex/morvex.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/ConsoleCapture.h"
#include "support/GoldenRun.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

TEST(ConcurrentRuns, CallsFromSeveralThreadsRunWholeOneAfterAnother) {
    constexpr int kThreads = 8;
    // A lost race shows only now and then: several rounds make the check a real one.
    constexpr int kRounds = 10;
    testing::ScratchDirectory scratch;
    testing::copyGoldenCase(scratch, "warehouse-us");
    // The second of two runs, as every concurrent call finds the problem instance a run of
    // the same case left (the console echo shows some of it).
    std::string console;
    ASSERT_EQ(testing::imorvexWithConsole(console), 0);
    ASSERT_EQ(testing::imorvexWithConsole(console), 0);
    const testing::RunOutputs sequential = testing::readRunOutputs(scratch);
    std::string everyEcho;
    for (int i = 0; i < kThreads; ++i) everyEcho += console;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::int32_t> statuses(kThreads, -1);
        std::atomic<int> notStarted = kThreads;
        testing::ConsoleCapture capture;
        std::vector<std::thread> hosts;
        for (int i = 0; i < kThreads; ++i) {
            hosts.emplace_back([&, i] {
                // Every thread up before any calls, so the calls meet.
                notStarted.fetch_sub(1);
                while (notStarted.load() > 0) std::this_thread::yield();
                statuses[static_cast<std::size_t>(i)] = IMORVEX(4, 0);
            });
        }
        for (std::thread& host : hosts) host.join();
        const std::string echoes = capture.finish();

        for (const std::int32_t status : statuses) EXPECT_EQ(status, 0);
        const testing::RunOutputs outputs = testing::readRunOutputs(scratch);
        EXPECT_EQ(outputs.report, sequential.report);
        EXPECT_EQ(outputs.plot, sequential.plot);
        EXPECT_EQ(outputs.log, sequential.log);
        EXPECT_EQ(echoes, everyEcho);  // whole echoes, one after another
        if (::testing::Test::HasFailure()) break;  // one failed round tells it all
    }
}

}  // namespace
}  // namespace morvex
