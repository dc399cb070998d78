#include "platform/ParallelFor.h"

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace morvex {
namespace {

TEST(ParallelFor, EveryWorkerRunsOnceTheFirstOnTheCaller) {
    std::mutex lock;
    std::set<std::size_t> seen;
    std::thread::id first;
    parallelFor(6, [&](std::size_t worker) {
        const std::lock_guard<std::mutex> held(lock);
        EXPECT_TRUE(seen.insert(worker).second) << worker;
        if (worker == 0) first = std::this_thread::get_id();
    });
    EXPECT_EQ(seen, (std::set<std::size_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(first, std::this_thread::get_id());
}

// A worker that throws: the others are told to stop, every one of them has returned before the
// exception comes out (nothing left running, nothing destroyed unjoined), and it is the
// first one thrown.
TEST(ParallelFor, AThrowingWorkerStopsTheOthersAndItsExceptionComesOutAfterAllReturned) {
    std::atomic<bool> stopRequested{false};
    std::atomic<int> running{0};
    std::atomic<int> returned{0};
    try {
        parallelFor(
            4,
            [&](std::size_t worker) {
                ++running;
                if (worker == 2) {
                    ++returned;
                    throw std::runtime_error("worker 2 failed");
                }
                while (!stopRequested) std::this_thread::yield();
                ++returned;
            },
            [&] { stopRequested = true; });
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "worker 2 failed");
    }
    EXPECT_EQ(running.load(), 4);
    EXPECT_EQ(returned.load(), 4);
}

}  // namespace
}  // namespace morvex
