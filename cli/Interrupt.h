// Ctrl-C and termination requests, turned into a flag the runs poll: the analyses stop at their
// next point, and no output is given its final name.
#pragma once

#include <atomic>

namespace morvex {

// Installs the handlers of SIGINT and SIGTERM (once).
void watchInterrupts();

// Set by the handlers; the analyses' cancel flag.
const std::atomic<bool>& interruptFlag();

}  // namespace morvex
