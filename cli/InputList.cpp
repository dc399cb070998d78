#include "cli/InputList.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/FileAccess.h"

namespace morvex {

namespace fs = std::filesystem;

std::optional<InputRefusal> inputRefusal(const std::string& input) {
    switch (fileKind(input)) {
        case FileKind::Regular: return std::nullopt;
        case FileKind::Missing:
            return InputRefusal{RunStatus::InputMissing, "THE INPUT DATA FILE DOES NOT EXIST: '" + input + "'"};
        default: return InputRefusal{RunStatus::FileOpenFailed, "THE INPUT DATA FILE IS NOT A FILE: '" + input + "'"};
    }
}

std::vector<std::string> inputFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code fault;
    for (fs::recursive_directory_iterator it(folder, fault), end; !fault && it != end; it.increment(fault)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::error_code kindFault;
        if (extension == ".dat" && it->path().filename() != "names.dat" && it->is_regular_file(kindFault)) {
            files.push_back(it->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<InputJob> listInputs(const CommandLine& line, InputListError& error) {
    std::vector<std::string> inputs;
    for (const std::string& given : line.inputs) {
        std::error_code fault;
        if (fs::is_directory(given, fault)) {
            const std::vector<std::string> files = inputFilesIn(given);
            if (files.empty()) {
                error.message = given + ": no input data files (*.dat) in this folder";
                return {};
            }
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else {
            inputs.push_back(given);
        }
    }

    std::vector<InputJob> jobs;
    std::map<std::string, std::string> stems;  // output stem -> the input that has it
    for (const std::string& input : inputs) {
        InputJob job;
        job.input = input;
        job.stem = withExtension(input, "");
        if (!line.outdir.empty()) job.stem = (fs::path(line.outdir) / fs::path(job.stem).filename()).string();
        const auto [at, fresh] = stems.emplace(job.stem, input);
        if (!fresh) {
            error.message = input + ": its outputs would overwrite those of " + at->second +
                            " (the same name); run them with different --outdir";
            return {};
        }
        job.report = line.reportPath.empty() ? job.stem + ".out" : line.reportPath;
        job.plot = line.plotPath.empty() ? job.stem + ".plt" : line.plotPath;
        job.log = line.logPath.empty() ? job.stem + ".log" : line.logPath;
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace morvex
