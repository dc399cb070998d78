// The library's one exported function. The host cannot catch C++ exceptions; one
// escaping would end it, so everything is caught here and becomes a RunStatus.
#include "morvex/morvex.h"

#include <charconv>
#include <memory>
#include <mutex>

#include "engine/ChannelTable.h"
#include "engine/RunSequence.h"
#include "platform/Environment.h"
#include "platform/FloatEnvironment.h"
#include "platform/InstructionSet.h"

namespace {

// The legacy run's persistent state: allocated once, kept for the life of the library.
morvex::LegacyState& persistentState() {
    static const std::unique_ptr<morvex::LegacyState> state = std::make_unique<morvex::LegacyState>();
    return *state;
}

// The host runs the analysis on its own thread unless it opts in to more:
// MORVEX_THREADS a count of threads, 0 for one per core (anything else: the caller's thread
// alone); MORVEX_INSTRUCTION_SET scalar, sse2, avx2 or avx512 to choose the kernels' vector
// width (a name this processor lacks, or no name: the widest it has). Neither changes a byte.
morvex::Options hostOptions() {
    morvex::Options options;
    options.threads = 1;
    if (const auto text = morvex::environmentValue("MORVEX_THREADS")) {
        std::uint32_t count = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), count);
        if (error == std::errc() && end == text->data() + text->size() && count <= morvex::kMaxThreads) options.threads = count;
    }
    if (const auto name = morvex::environmentValue("MORVEX_INSTRUCTION_SET")) {
        const auto set = morvex::instructionSetNamed(*name);
        if (set && morvex::isSupported(*set)) options.instructionSet = set;
    }
    return options;
}

}  // namespace

extern "C" MORVEX_EXPORT int32_t MORVEX_CALL IMORVEX(int32_t requestCode, int32_t /*reserved*/) {
    using namespace morvex;
    if (requestCode != 4) return toInt(RunStatus::RequestRefused);  // at once, touching nothing
    try {
        // The run uses the library's persistent state and names its files in one directory:
        // calls from several host threads take their turns, each whole. Constant-initialised,
        // so no first call races to construct it.
        static std::mutex oneRunAtATime;
        const std::lock_guard<std::mutex> turn(oneRunAtATime);
        // Whatever rounding, flushing or traps the host set, the run computes to the same
        // bits; the host's environment is back before any way out, an exception's included.
        const PinnedFloatEnvironment pinned;
        ConsoleChannel console;
        return toInt(runLegacyAnalysis(persistentState(), console, ManifestSource::NamesFile, hostOptions()).status);
    } catch (...) {
        return toInt(RunStatus::InternalFailure);
    }
}
