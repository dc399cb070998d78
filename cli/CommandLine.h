// The command-line host's arguments:
//   morvex [run] INPUT... [--outdir DIR] [--report FILE] [--plot FILE] [--log FILE]
//                [--csv] [--json] [--svg] [--grid NX NY] [--label-points] [--threads N]
//                [--instruction-set NAME] [--max-memory SIZE] [--differential]
//                [--distortion-limit RATIO]... [--section "X,Y X,Y ..."]... [--section-step D]
//                [--diagonals] [--echo] [--quiet]
//   morvex check INPUT...
//   morvex convert INPUT OUTPUT
//   morvex --help | --version
// `morvex INPUT` alone (the older form) is `morvex run INPUT`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "differential/SectionLine.h"
#include "platform/InstructionSet.h"

namespace morvex {

enum class Command : std::uint8_t { Run, Check, Convert, Study, Help, Version };

struct CommandLine {
    Command command = Command::Run;
    std::vector<std::string> inputs;  // files (input data files, JSON problems) or folders, as given; convert: the input file
    std::string convertOutput;        // convert: the JSON problem file to write ("-": standard output)
    std::vector<std::string> studyArguments;  // study: every argument after `study`, for the study module
    std::string outdir;               // empty: beside each input
    // With one input only: names of the legacy outputs ("-": standard output); empty: the
    // input's name with .out, .plt and .log.
    std::string reportPath;
    std::string plotPath;
    std::string logPath;
    bool csv = false;
    bool json = false;
    bool svg = false;
    std::uint32_t gridColumns = 0;  // --grid NX NY: 0 when not asked for
    std::uint32_t gridRows = 0;
    bool labelPoints = false;       // --label-points: the plan view labels every point
    std::uint32_t threads = 0;      // 0: one per core
    std::optional<InstructionSet> instructionSet;  // default: the widest supported
    std::uint64_t maxMemory = 0;  // --max-memory: bytes the results may take; 0: the default
    // Differential settlement, added to the outputs asked for (--csv, --json, --svg): asked for
    // by --differential or by any of the options after it.
    bool differential = false;
    std::vector<double> distortionLimits;                // pure ratios (1/500 is 0.002), ascending
    std::vector<std::vector<SectionVertex>> sections;    // each line's vertices, ft / m
    double sectionStep = 0.0;                            // sample spacing, ft / m; 0: a fiftieth of each line
    bool diagonals = false;                              // grid cells' diagonals are neighbours too
    bool echo = false;   // show the console echo of the input on standard error
    bool quiet = false;  // no progress, no summary: errors only
    std::string help;    // Command::Help: the text to print
};

struct CommandLineError {
    std::string message;
};

// Parses the arguments after the program name.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, CommandLineError& error);

// Most samples a section may have (--section-step).
inline constexpr std::size_t kMaxSectionSamples = 10000;

// The sample spacing of a section: the step given, or a fiftieth of the line's length.
double sectionStepOf(const CommandLine& line, const std::vector<SectionVertex>& vertices);

// The input path with its extension (if any) replaced by `extension`.
std::string withExtension(const std::string& path, const std::string& extension);

}  // namespace morvex
