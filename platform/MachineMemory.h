// How much memory this process can have: what the analysis sizes its default limit by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morvex {

// The machine's physical memory, or less where the process is held to less: its address-space
// limit (ulimit -v), or on Windows the address space a 32-bit process has. 0 when the system
// does not say.
std::uint64_t physicalMemoryBytes();

// Asks the system to back the untouched memory [start, start + bytes) with large pages where
// it can (Linux's transparent huge pages): millions of results' rows then cost a fraction of
// the page faults to fill and of the time to free. Does nothing elsewhere, or for small
// blocks.
void preferLargePages(void* start, std::size_t bytes);

}  // namespace morvex
