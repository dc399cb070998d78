// The JSON problem reader on arbitrary bytes; a problem it accepts is written back and read
// again (see SurfaceHarness.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/SurfaceHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = morvex::fuzz::checkProblemJson(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
