#include "cli/Interrupt.h"

#include <csignal>

namespace morvex {

namespace {

// A signal handler can reach only what is static; lock-free atomics may be set from it.
std::atomic<bool> interrupted{false};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onInterrupt(int signal) {
    int none = 0;
    firstSignal.compare_exchange_strong(none, signal);
    interrupted.store(true);
}

}  // namespace

void watchInterrupts() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
#ifdef SIGHUP
    std::signal(SIGHUP, onInterrupt);
#endif
#ifdef SIGQUIT
    std::signal(SIGQUIT, onInterrupt);
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

const std::atomic<bool>& interruptFlag() { return interrupted; }

int interruptSignal() { return firstSignal.load(); }

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
        case SIGHUP: return "SIGHUP";
#endif
#ifdef SIGQUIT
        case SIGQUIT: return "SIGQUIT";
#endif
        default: return "a signal";
    }
}

}  // namespace morvex
