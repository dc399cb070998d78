/*
 * Analysing threads store counts in per-input atomic slots through update and finished, without a
 * lock. A drawer thread, started only when drawing, sums the slots and redraws one line on
 * standard error. The destructor sets stopping_ under lock_, wakes the drawer and joins it, and
 * the drawer's final call blanks the line. line is static and only formats.
 */
#include "cli/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace morvex {

bool standardErrorIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

namespace {

constexpr auto kRedraw = std::chrono::milliseconds(200);
constexpr std::size_t kBarWidth = 24;

// Rounds to whole seconds and drops seconds past an hour: 59.6 gives "1 min 0 s", 3725 gives "1 h
// 2 min".
std::string duration(double seconds) {
    const auto whole = static_cast<long>(std::lround(seconds));
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    return std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min";
}

}  // namespace

ProgressBar::ProgressBar(std::size_t inputs, bool draw)
    : inputs_(std::make_unique<InputProgress[]>(inputs)), count_(inputs), draw_(draw),
      start_(std::chrono::steady_clock::now()) {
    if (draw_) drawer_ = std::thread([this] { drawLoop(); });
}

ProgressBar::~ProgressBar() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (drawer_.joinable()) drawer_.join();
}

void ProgressBar::update(std::size_t index, std::size_t done, std::size_t total) {
    inputs_[index].total = total;
    inputs_[index].done = done;
}

void ProgressBar::finished(std::size_t index) { inputs_[index].finished = true; }

// With width 24 and fraction 0.25 after 30 s: 6 '#', 18 '.', "25%", and 30*0.75/0.25 = 90 s, shown
// as "1 min 30 s left".
std::string ProgressBar::line(std::size_t inputsDone, std::size_t inputs, std::size_t pointsDone,
                              std::size_t pointsTotal, double fraction, double secondsElapsed, std::size_t width) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    const auto filled = static_cast<std::size_t>(std::floor(fraction * static_cast<double>(width)));
    std::string text(1, '[');
    text.append(filled, '#');
    text.append(width - filled, '.');
    text += "] ";
    text += std::to_string(static_cast<int>(std::floor(fraction * 100.0))) + "%  ";
    text += std::to_string(pointsDone) + "/" + std::to_string(pointsTotal) + " points";
    if (inputs > 1) text += "  " + std::to_string(inputsDone) + "/" + std::to_string(inputs) + " inputs";
    // These bounds keep the estimate from dividing by zero and hide it before a second has passed.
    if (fraction > 0.0 && fraction < 1.0 && secondsElapsed >= 1.0) {
        text += "  " + duration(secondsElapsed * (1.0 - fraction) / fraction) + " left";
    }
    return text;
}

void ProgressBar::drawOnce(bool last) {
    std::size_t inputsDone = 0;
    std::size_t pointsDone = 0;
    std::size_t pointsTotal = 0;
    double work = 0.0;  // inputs' worth of work done
    // Each input weighs the same, whatever its size: one finished input and one at 30 of 120
    // points give (1 + 0.25) / 2 = 0.625.
    for (std::size_t i = 0; i < count_; ++i) {
        const std::size_t total = inputs_[i].total;
        const std::size_t done = inputs_[i].done;
        pointsDone += done;
        pointsTotal += total;
        if (inputs_[i].finished) {
            ++inputsDone;
            work += 1.0;
        } else if (total > 0) {
            work += static_cast<double>(done) / static_cast<double>(total);
        }
    }
    std::string text;
    if (!last) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // No inputs count as all done.
        const double fraction = count_ == 0 ? 1.0 : work / static_cast<double>(count_);
        text = "morvex " + line(inputsDone, count_, pointsDone, pointsTotal, fraction, elapsed, kBarWidth);
    }
    // Blank out what is left of a longer line drawn before.
    const std::size_t width = text.size();
    if (width < drawnWidth_) text += std::string(drawnWidth_ - width, ' ');
    // The last draw prints only blanks and returns the cursor to the line's start.
    std::fprintf(stderr, "\r%s%s", text.c_str(), last ? "\r" : "");
    std::fflush(stderr);
    drawnWidth_ = width;
}

void ProgressBar::drawLoop() {
    std::unique_lock<std::mutex> guard(lock_);
    // Short runs finish before the first drawing and leave the terminal alone.
    if (wake_.wait_for(guard, std::chrono::milliseconds(500), [this] { return stopping_; })) return;
    while (!wake_.wait_for(guard, kRedraw, [this] { return stopping_; })) drawOnce(false);
    drawOnce(true);
}

}  // namespace morvex
