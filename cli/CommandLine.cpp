#include "cli/CommandLine.h"

#include <charconv>

#include "analysis/Analysis.h"

namespace morvex {

std::string withExtension(const std::string& path, const std::string& extension) {
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t period = path.find_last_of('.');
    // a leading period names a hidden file, not an extension
    if (period != std::string::npos && period > nameStart) return path.substr(0, period) + extension;
    return path + extension;
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, CommandLineError& error) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* target = nullptr;
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            return line;
        }
        if (arg == "--version") {
            line.version = true;
            return line;
        }
        if (arg == "--echo") {
            line.echo = true;
            continue;
        }
        if (arg == "--threads" || arg == "--instruction-set") {
            if (i + 1 >= args.size()) {
                error.message = "option " + arg + " needs a value";
                return std::nullopt;
            }
            const std::string& value = args[++i];
            if (arg == "--threads") {
                            std::uint32_t count = 0;
                const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), count);
                if (value.empty() || fault != std::errc() || end != value.data() + value.size() || count > kMaxThreads) {
                    error.message = "--threads needs a count from 0 (one per core) to " + std::to_string(kMaxThreads) + ", not '" + value + "'";
                    return std::nullopt;
                }
                line.threads = count;
            } else {
                const std::optional<InstructionSet> set = instructionSetNamed(value);
                if (!set) {
                    error.message = "--instruction-set needs scalar, sse2, avx2 or avx512, not '" + value + "'";
                    return std::nullopt;
                }
                if (!isSupported(*set)) {
                    error.message = "this processor cannot run the instruction set " + value;
                    return std::nullopt;
                }
                line.instructionSet = set;
            }
            continue;
        }
        if (arg == "--report") target = &line.reportPath;
        if (arg == "--plot") target = &line.plotPath;
        if (arg == "--log") target = &line.logPath;
        if (target != nullptr) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error.message = "option " + arg + " needs a file name";
                return std::nullopt;
            }
            *target = args[++i];
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            error.message = "unknown option " + arg + " (try --help)";
            return std::nullopt;
        }
        if (!line.inputPath.empty()) {
            error.message = "only one input data file can be given (found '" + line.inputPath + "' and '" + arg + "')";
            return std::nullopt;
        }
        line.inputPath = arg;
    }
    if (line.inputPath.empty()) {
        error.message = "no input data file given (try --help)";
        return std::nullopt;
    }
    if (line.reportPath.empty()) line.reportPath = withExtension(line.inputPath, ".out");
    if (line.plotPath.empty()) line.plotPath = withExtension(line.inputPath, ".plt");
    if (line.logPath.empty()) line.logPath = withExtension(line.inputPath, ".log");
    return line;
}

}  // namespace morvex
