// analyse() for Python. The computation runs with the GIL released, on a copy of the problem
// taken while it was held, so other Python threads run meanwhile and may even change the
// problem. The engine calls the progress callback on this thread only; it takes the GIL
// there for the script's callback and for pending signals, so Ctrl-C stops the analysis.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "Bindings.h"
#include "InputError.h"
#include "analysis/Analysis.h"
#include "morvex/instruction_set.hpp"
#include "morvex/results.hpp"

namespace py = pybind11;

namespace morvex {
namespace {

// How often the script hears of progress, and how soon Ctrl-C is noticed.
constexpr std::chrono::milliseconds kReportInterval{100};

// The same bounds as the command line's and the C interface's; the analysis never starts
// more threads than there are points.
std::uint32_t threadsFrom(long long threads) {
    if (threads < 0 || threads > static_cast<long long>(kMaxThreads)) {
        throw py::value_error("threads must be 0 (one per core) or a count up to " + std::to_string(kMaxThreads) +
                              ", not " + std::to_string(threads));
    }
    return static_cast<std::uint32_t>(threads);
}

std::optional<InstructionSet> instructionSetFrom(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    const std::optional<InstructionSet> set = instructionSetNamed(*name);
    if (!set) throw py::value_error("unknown instruction set '" + *name + "' (scalar, sse2, avx2 or avx512)");
    return set;
}

std::shared_ptr<Results> analyseProblem(const Problem& problem, long long threads, const py::object& progress,
                                                const std::optional<std::string>& instructionSet,
                                                std::optional<long long> maxMemory) {
    Options options;
    if (maxMemory) {
        if (*maxMemory <= 0) throw py::value_error("max_memory must be a positive number of bytes");
        options.memoryLimit = static_cast<std::uint64_t>(*maxMemory);
    }
    options.threads = threadsFrom(threads);
    options.instructionSet = instructionSetFrom(instructionSet);
    // The GIL is taken at most every kReportInterval (and for the final count): taking it
    // after every point would make the analysis wait on any busy Python thread each time.
    std::chrono::steady_clock::time_point lastReport = std::chrono::steady_clock::now();
    std::size_t lastDone = 0;
    bool finishReported = false;
    options.progress = [&](std::size_t done, std::size_t total) {
        const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
        // The engine reports the last point, then the end: the script hears of it once.
        if (done < total ? done == lastDone || now - lastReport < kReportInterval : finishReported) return;
        finishReported = done == total;
        lastReport = now;
        lastDone = done;
        const py::gil_scoped_acquire held;
        // Signals first: a KeyboardInterrupt from the script's handler stops the analysis
        // even without a callback. A Python exception thrown here (error_already_set) ends
        // the engine's threads and comes back out of analyse().
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (!progress.is_none()) progress(done, total);
    };

    auto analysed = std::make_shared<Results>();
    const Problem copy = problem;
    try {
        const py::gil_scoped_release released;
        *analysed = analyse(copy, options);
    } catch (const std::invalid_argument& error) {
        throw py::value_error(error.what());
    } catch (const ResultsTooLarge& error) {
        PyErr_SetString(PyExc_MemoryError, error.what());
        throw py::error_already_set();
    }
    switch (analysed->outcome) {
        case Outcome::Completed: break;
        case Outcome::DataErrors: raiseInputError(analysed->errors);
        case Outcome::Cancelled: throw std::runtime_error("the analysis stopped before computing every point");
    }
    return analysed;
}

}  // namespace

void bindAnalysis(py::module_& module) {
    module.def("analyse", &analyseProblem, py::arg("problem"), py::arg("threads") = 0,
               py::arg("progress") = py::none(), py::arg("instruction_set") = py::none(),
               py::arg("max_memory") = py::none(),
               "Analyses `problem` and returns its Results.\n\n"
               "threads: worker threads, the caller's among them (0: one per core). The results are the same "
               "bits whatever the count.\n"
               "progress: None or a callable progress(done, total), called on the calling thread with the GIL "
               "held every 0.1 s or so while points are finished, and last with done == total. An exception it raises "
               "stops the analysis and propagates; so does KeyboardInterrupt.\n"
               "instruction_set: None (the widest this processor has) or 'scalar', 'sse2', 'avx2', 'avx512'; the "
               "same bits whichever is chosen.\n"
               "max_memory: None (three quarters of the machine's memory) or the most bytes the results may take; "
               "a problem whose results would need more raises MemoryError with the estimate before anything is "
               "allocated.\n\n"
               "The GIL is released while the points are computed, so analyses on several Python threads run at "
               "once. Raises InputError for a problem with data errors.");
}

}  // namespace morvex
