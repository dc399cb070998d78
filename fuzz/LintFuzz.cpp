// `morvex check` on an arbitrary input data file, against the legacy run of the same bytes
// in a scratch directory (see SurfaceHarness.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/SurfaceHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const morvex::fuzz::Scratch scratch;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string failure = morvex::fuzz::checkLint(scratch, input);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
