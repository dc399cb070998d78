#include "cli/Interrupt.h"

#include <csignal>

namespace morvex {

namespace {

// A signal handler can reach only what is static; a lock-free atomic may be set from it.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onInterrupt(int) { interrupted.store(true); }

}  // namespace

void watchInterrupts() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

const std::atomic<bool>& interruptFlag() { return interrupted; }

}  // namespace morvex
