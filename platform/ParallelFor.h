// Work on several threads at once, safely: every thread started is joined, whatever fails.
#pragma once

#include <cstddef>
#include <functional>

namespace morvex {

// Calls body(worker) for worker = 0 .. workers - 1 at once, worker 0 on the calling thread, and
// returns when every call has returned. The bodies share their work out among themselves (a
// shared counter), so when the system cannot start a thread the calls already running (the
// caller's at least) do all of it: a failure to start a thread is never an error. The first
// exception a body throws is rethrown once every body has returned; `onFailure` (when given)
// is called as it is caught, so that the others can stop early.
void parallelFor(std::size_t workers, const std::function<void(std::size_t worker)>& body,
                 const std::function<void()>& onFailure = {});

}  // namespace morvex
