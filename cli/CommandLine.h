// The command-line host's arguments: morvex INPUT [--report FILE] [--plot FILE] [--log FILE]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/InstructionSet.h"

namespace morvex {

struct CommandLine {
    std::string inputPath;
    std::string reportPath;
    std::string plotPath;
    std::string logPath;
    std::uint32_t threads = 0;  // 0: one per core
    std::optional<InstructionSet> instructionSet;  // default: the widest supported
    bool echo = false;     // show the console echo of the input on standard error
    bool help = false;
    bool version = false;
};

struct CommandLineError {
    std::string message;
};

// Parses the arguments after the program name. Output paths not given are derived from
// the input's name: its extension replaced by .out, .plt and .log.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, CommandLineError& error);

// The input path with its extension (if any) replaced by `extension`.
std::string withExtension(const std::string& path, const std::string& extension);

}  // namespace morvex
