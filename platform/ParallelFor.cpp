/*
 * Each body runs inside a guard that keeps only the first exception, under a mutex, and calls
 * onFailure on every catch. The caller's thread starts the other workers, runs worker 0 itself,
 * then joins them all before rethrowing.
 */
#include "platform/ParallelFor.h"

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace morvex {

void parallelFor(std::size_t workers, const std::function<void(std::size_t worker)>& body,
                 const std::function<void()>& onFailure) {
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto guarded = [&](std::size_t worker) {
        try {
            body(worker);
        } catch (...) {
            // onFailure runs under the lock, so concurrent failures call it one at a time.
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
            if (onFailure) onFailure();
        }
    };
    std::vector<std::thread> threads;
    try {
        threads.reserve(workers > 0 ? workers - 1 : 0);
        for (std::size_t worker = 1; worker < workers; ++worker) threads.emplace_back(guarded, worker);
    } catch (const std::system_error&) {
        // No more threads to be had: those running share out the work among fewer.
    } catch (const std::bad_alloc&) {
    }
    guarded(0);
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace morvex
