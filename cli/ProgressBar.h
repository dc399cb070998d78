// A progress line on standard error while inputs run: a bar, points done of those started,
// inputs done, and the time left. Drawn only on a terminal; redrawn at most five times a
// second from a thread of its own; erased when the runs end.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morvex {

// Whether standard error is a terminal.
bool standardErrorIsTerminal();

class ProgressBar {
public:
    // `inputs` runs to follow; nothing is drawn unless `draw`.
    ProgressBar(std::size_t inputs, bool draw);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // From the thread analysing input `index`.
    void update(std::size_t index, std::size_t done, std::size_t total);
    void finished(std::size_t index);

    // The line for these counts (for tests): fraction of the work done overall, time left.
    static std::string line(std::size_t inputsDone, std::size_t inputs, std::size_t pointsDone,
                            std::size_t pointsTotal, double fraction, double secondsElapsed, std::size_t width);

private:
    struct InputProgress {
        std::atomic<std::size_t> done{0};
        std::atomic<std::size_t> total{0};
        std::atomic<bool> finished{false};
    };
    void drawLoop();
    void drawOnce(bool last);

    std::unique_ptr<InputProgress[]> inputs_;
    std::size_t count_;
    bool draw_;
    std::chrono::steady_clock::time_point start_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::size_t drawnWidth_ = 0;
    std::thread drawer_;
};

}  // namespace morvex
