// How much memory this process can have: what the analysis sizes its default limit by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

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

// An allocator whose blocks ask for large pages before anything is written to them, for
// the big working arrays of millions of points: they then cost little to fill and to free.
template <typename T>
struct LargePageAllocator {
    using value_type = T;
    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        T* block = std::allocator<T>().allocate(count);
        preferLargePages(block, count * sizeof(T));
        return block;
    }
    void deallocate(T* block, std::size_t count) noexcept { std::allocator<T>().deallocate(block, count); }
    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace morvex
