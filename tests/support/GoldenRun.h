// A golden case set up in a scratch directory, for tests that hold IMORVEX runs against
// one another rather than against the expected files.
#pragma once

#include <string>

#include "support/ScratchDirectory.h"

namespace morvex::testing {

// The report with its date line and directory line masked: they depend on when and where
// the run took place, and nothing else in it does.
std::string maskRunSpecific(const std::string& report);

// The files of one run as names.dat names them (records 6 to 8), the report masked as above.
struct RunOutputs {
    std::string report;
    std::string plot;
    std::string log;
};

// Copies the files of tests/golden/<name> (names.dat, the input data file, any earlier
// outputs), not its expected/ folder, into the scratch directory.
void copyGoldenCase(const ScratchDirectory& scratch, const std::string& name);

// What the last run wrote in the scratch directory.
RunOutputs readRunOutputs(const ScratchDirectory& scratch);

}  // namespace morvex::testing
