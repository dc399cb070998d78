// The library's one exported function. The host cannot catch C++ exceptions; one
// escaping would end it, so everything is caught here and becomes a RunStatus.
#include "morvex/morvex.h"

#include <memory>

#include "engine/ChannelTable.h"
#include "engine/RunSequence.h"

namespace {

// The legacy run's persistent instance: allocated once, kept for the life of the library.
morvex::LegacyState& persistentState() {
    static const std::unique_ptr<morvex::LegacyState> state = std::make_unique<morvex::LegacyState>();
    return *state;
}

}  // namespace

extern "C" MORVEX_EXPORT int32_t MORVEX_CALL IMORVEX(int32_t requestCode, int32_t /*reserved*/) {
    using namespace morvex;
    if (requestCode != 4) return toInt(RunStatus::RequestRefused);
    try {
        ConsoleChannel console;
        return toInt(runLegacyAnalysis(persistentState(), console, ManifestSource::NamesFile).status);
    } catch (...) {
        return toInt(RunStatus::InternalFailure);
    }
}
