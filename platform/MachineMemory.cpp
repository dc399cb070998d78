/*
 * Reports how much memory the process can use, and advises the Linux kernel to back large blocks
 * with huge pages. On POSIX the physical size is capped by the address-space limit. On Windows it
 * is capped by the total virtual address space.
 */
#include "platform/MachineMemory.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace morvex {

std::uint64_t physicalMemoryBytes() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return std::min<std::uint64_t>(status.ullTotalPhys, status.ullTotalVirtual);
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::uint64_t bytes = pages > 0 && pageSize > 0
                              ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                              : 0;
    rlimit space{};
    // When the physical pages could not be counted, an RLIMIT_AS limit is used on its own.
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
        const auto limit = static_cast<std::uint64_t>(space.rlim_cur);
        bytes = bytes == 0 ? limit : std::min(bytes, limit);
    }
    return bytes;
#endif
}

void preferLargePages(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{1} << 21;
    if (start == nullptr || bytes < 2 * kLargePage) return;
    // Only whole large pages inside the block: the rest of their pages may belong to others.
    const auto first = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kLargePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // advice only
#else
    (void)start;
    (void)bytes;
#endif
}

}  // namespace morvex
