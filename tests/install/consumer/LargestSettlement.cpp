// A program built against an installed morvex, as a user's would be: reads an input data
// file, analyses it and prints the point with the largest total settlement and that total,
// to the 7 significant digits the plot file gives it.
#include <cstddef>
#include <cstdio>

#include "morvex/morvex.h"
#include "morvex/morvex.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: largest-settlement INPUT\n");
        return 2;
    }
    // The legacy entry links too: a request other than 4 is refused without touching a file.
    if (IMORVEX(0, 0) != 1) {
        std::fprintf(stderr, "IMORVEX(0, 0) did not refuse the request\n");
        return 1;
    }
    const morvex::ProblemRead read = morvex::readLegacyProblem(argv[1]);
    if (!read.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], morvex::describe(read.errors.front(), morvex::DiagnosticStyle::Report).c_str());
        return 1;
    }
    const morvex::Results results = morvex::analyse(read.problem);
    if (!results.completed() || results.pointCount() == 0) {
        std::fprintf(stderr, "%s: nothing computed\n", argv[1]);
        return 1;
    }
    std::size_t largest = 0;
    for (std::size_t p = 1; p < results.pointCount(); ++p) {
        if (results.totalSettlement(p) > results.totalSettlement(largest)) largest = p;
    }
    std::printf("point %zu: %#.7g\n", largest + 1, static_cast<double>(results.totalSettlement(largest)));
    return 0;
}
