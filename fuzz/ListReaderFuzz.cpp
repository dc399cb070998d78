// readList on arbitrary bytes, with a list of items of mixed kinds chosen by the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = morvex::fuzz::checkListReader(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
