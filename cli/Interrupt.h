// Ctrl-C, termination and hang-up requests, turned into a flag the runs poll: the analyses
// stop at their next point, and no output of an unfinished run is given its final name.
#pragma once

#include <atomic>

namespace morvex {

// Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT (once), and ignores SIGPIPE,
// so a closed pipe on standard output becomes a write error the command reports (with its
// temporaries removed) instead of ending the process on the spot.
void watchInterrupts();

// Set by the handlers; the analyses' cancel flag.
const std::atomic<bool>& interruptFlag();

// The signal that set the flag (0: none), and its name ("SIGTERM").
int interruptSignal();
const char* signalName(int signal);

}  // namespace morvex
