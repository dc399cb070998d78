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

// Catches `signal` unless it is ignored already: `nohup` ignores SIGHUP, and a shell without
// job control ignores SIGINT and SIGQUIT in the commands it starts in the background, so
// that they outlive the terminal or its Ctrl-C. Those stay ignored.
void watch(int signal) {
    if (std::signal(signal, onInterrupt) == SIG_IGN) std::signal(signal, SIG_IGN);
}

}  // namespace

void watchInterrupts() {
    watch(SIGINT);
    watch(SIGTERM);
#ifdef SIGHUP
    watch(SIGHUP);
#endif
#ifdef SIGQUIT
    watch(SIGQUIT);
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
