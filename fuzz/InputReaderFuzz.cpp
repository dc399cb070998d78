// A whole run on an arbitrary input data file, under a fixed manifest in a scratch
// directory. Every run uses one legacy state that lives across iterations, as the
// library's does; every other run is repeated on a fresh state and the two compared.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const morvex::fuzz::Scratch scratch;
    static const std::unique_ptr<morvex::LegacyState> shared = std::make_unique<morvex::LegacyState>();
    static unsigned long long iteration = 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string failure = morvex::fuzz::checkInputFile(scratch, input, *shared, ++iteration % 2 == 0);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
