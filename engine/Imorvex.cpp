// The library's one exported function. The host cannot catch C++ exceptions; one
// escaping would end it, so everything is caught here and becomes a RunStatus.
#include "morvex/morvex.h"

#include "engine/RunSequence.h"
#include "engine/UnitTable.h"
#include "platform/FloatEnvironment.h"

extern "C" MORVEX_EXPORT int32_t MORVEX_CALL IMORVEX(int32_t requestCode, int32_t /*reserved*/) {
    using namespace morvex;
    // Whatever rounding, flushing or traps the host set, the run computes to the same
    // bits; the host's environment is back before any way out, an exception's included.
    const PinnedFloatEnvironment pinned;
    if (requestCode != 4) return toInt(RunStatus::RequestRefused);
    try {
        ConsoleUnit console;
        return toInt(runAnalysis(sharedProblem(), sharedManifest(), console, ManifestSource::NamesFile).status);
    } catch (...) {
        return toInt(RunStatus::InternalFailure);
    }
}
