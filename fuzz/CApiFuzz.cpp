// The C interface's read-and-analyse path on arbitrary bytes, read both as an input data
// file and as JSON (see SurfaceHarness.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/SurfaceHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = morvex::fuzz::checkCApi(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
