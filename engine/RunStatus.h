// The result of IMORVEX. Values never change: hosts test them.
#pragma once

#include <cstdint>

namespace morvex {

enum class RunStatus : std::int32_t {
    Done = 0,               // the analysis ran to its end (warnings included)
    RequestRefused = 1,     // the request code was not 4; nothing was done
    CurveTooLong = 11,      // a compressibility curve declares more than 48 points
    AreaErrors = 12,        // a loaded area with a bad shape or off a layer boundary
    CurvePressure = 13,     // a curve table pressure of 0.0 or less
    ManifestError = 20,     // names.dat missing, unreadable, or ending before its eighth record
    InputMissing = 21,      // the input data file does not exist (it is not created)
    FileOpenFailed = 22,    // a file the manifest names cannot be opened or created
    InputReadError = 23,    // the input data file ends early or holds a value not valid for its item
    CountOutOfRange = 24,   // a count below 0 or above capacity, or more than 775 sublayers
    BadReference = 25,      // a layer's curve number or a point's starting layer names nothing
    StrainTooLarge = 26,    // a curve table strain of 100 percent or more
    BadPileType = 27,       // a pile type other than 1, 2 or 3 with pile groups present
    WriteFailed = 28,       // an output file could not be written completely (disk full, ...)
    SameFileTwice = 29,     // two of the run's files are one and the same file
    InternalFailure = 99,   // an unexpected failure inside the engine; never a data error
};

constexpr std::int32_t toInt(RunStatus status) { return static_cast<std::int32_t>(status); }

}  // namespace morvex
