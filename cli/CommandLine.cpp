#include "cli/CommandLine.h"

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
