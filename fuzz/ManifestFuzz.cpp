// The run manifest: readRunManifest on arbitrary bytes, then a whole run with them as
// names.dat in a scratch directory (path records that are not plain file names are only
// parsed; see FuzzHarness.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const morvex::fuzz::Scratch scratch;
    static const std::unique_ptr<morvex::LegacyState> shared = std::make_unique<morvex::LegacyState>();
    const std::string failure = morvex::fuzz::checkManifest(scratch, data, size, *shared);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
