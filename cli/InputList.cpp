/*
 * Turns the command line's inputs into jobs with output names. Folders are walked recursively for
 * input data files, which are sorted by path, while other inputs pass through unchanged. Each
 * input then gets an output stem and report, plot and log names, and a stem repeated by two inputs
 * fails the whole list. Folders the walk could not read are appended last as jobs that fail, so
 * the other inputs still run.
 */
#include "cli/InputList.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "cli/JsonProblemFile.h"
#include "platform/FileAccess.h"

namespace morvex {

namespace fs = std::filesystem;

// Only a regular file is accepted. A missing path gets InputMissing, a failed lookup reports the
// system's message for the code fileKind set, and any other kind (a folder, for one) is refused as
// not a file.
std::optional<InputRefusal> inputRefusal(const std::string& input) {
    int error = 0;
    switch (fileKind(input, &error)) {
        case FileKind::Regular: return std::nullopt;
        case FileKind::Missing:
            return InputRefusal{RunStatus::InputMissing, "THE INPUT DATA FILE DOES NOT EXIST: '" + input + "'"};
        case FileKind::Unknown:  // a loop of links, a folder on the way that cannot be searched
            return InputRefusal{RunStatus::FileOpenFailed, "CANNOT LOOK UP THE INPUT DATA FILE '" + input +
                                                               "': " + std::generic_category().message(error)};
        default: return InputRefusal{RunStatus::FileOpenFailed, "THE INPUT DATA FILE IS NOT A FILE: '" + input + "'"};
    }
}

namespace {

// The extension is lowercased first, so "A.DAT" counts. The names.dat exclusion compares the file
// name as written, so only that exact spelling is skipped.
bool isInputName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".dat" && path.filename() != "names.dat";
}

// Subfolders are gathered during the walk and descended only after this folder's iterator is done.
// An iteration fault ends this folder's walk and records it, while the files already found are
// kept.
void collect(const fs::path& folder, FolderInputs& found) {
    std::error_code fault;
    fs::directory_iterator it(folder, fault);
    std::vector<fs::path> subfolders;
    for (const fs::directory_iterator end; !fault && it != end; it.increment(fault)) {
        std::error_code kindFault;
        // A link to a folder is not followed (it could lead back up the tree); a link to a
        // file is read like the file.
        if (it->is_directory(kindFault) && !it->is_symlink(kindFault)) {
            subfolders.push_back(it->path());
        } else if (isInputName(it->path()) && it->is_regular_file(kindFault)) {
            found.files.push_back(it->path().string());
        }
    }
    if (fault) found.unreadable.push_back({folder.string(), fault.message()});
    for (const fs::path& subfolder : subfolders) collect(subfolder, found);
}

}  // namespace

FolderInputs inputFilesIn(const std::string& folder) {
    FolderInputs found;
    collect(folder, found);
    // Sorting once after the whole walk gives one path order across subfolders, e.g. "a/b/x.dat"
    // before "a/c.dat", since 'b' sorts before 'c'.
    std::sort(found.files.begin(), found.files.end());
    std::sort(found.unreadable.begin(), found.unreadable.end(),
              [](const UnreadableFolder& a, const UnreadableFolder& b) { return a.folder < b.folder; });
    return found;
}

std::vector<InputJob> listInputs(const CommandLine& line, InputListError& error) {
    std::vector<std::string> inputs;
    std::vector<UnreadableFolder> unreadable;
    for (const std::string& given : line.inputs) {
        std::error_code fault;
        if (fs::is_directory(given, fault)) {
            FolderInputs found = inputFilesIn(given);
            // A folder whose only contents are unreadable subfolders is not an error here, because
            // those become failing jobs.
            if (found.files.empty() && found.unreadable.empty()) {
                error.message = given + ": no input data files (*.dat) in this folder (JSON problems are named one by one)";
                return {};
            }
            inputs.insert(inputs.end(), found.files.begin(), found.files.end());
            unreadable.insert(unreadable.end(), found.unreadable.begin(), found.unreadable.end());
        } else {
            inputs.push_back(given);
        }
    }

    std::vector<InputJob> jobs;
    std::map<std::string, std::string> stems;  // output stem -> the input that has it
    for (const std::string& input : inputs) {
        InputJob job;
        job.input = input;
        // The stem drops the extension, e.g. "run/a.dat" becomes "run/a".
        job.stem = withExtension(input, "");
        job.jsonProblem = isJsonProblemName(input);
        // With --outdir only the file name is kept: "run/a" with --outdir out becomes "out/a".
        // Same-named inputs from different folders therefore collide.
        if (!line.outdir.empty()) job.stem = (fs::path(line.outdir) / fs::path(job.stem).filename()).string();
        // Stems are compared as exact strings, so "a.dat" and "a.json" both give "a" and fail.
        const auto [at, fresh] = stems.emplace(job.stem, input);
        if (!fresh) {
            error.message = input + ": its outputs would overwrite those of " + at->second +
                            " (the same name); run them with different --outdir";
            return {};
        }
        // A given path is used as is for every job, so it suits one input only.
        job.report = line.reportPath.empty() ? job.stem + ".out" : line.reportPath;
        job.plot = line.plotPath.empty() ? job.stem + ".plt" : line.plotPath;
        job.log = line.logPath.empty() ? job.stem + ".log" : line.logPath;
        jobs.push_back(std::move(job));
    }
    // A folder that could not be read is a failed job of its own: the rest still runs.
    for (UnreadableFolder& folder : unreadable) {
        InputJob job;
        job.input = folder.folder;
        job.unreadable = InputRefusal{RunStatus::FileOpenFailed,
                                      "CANNOT READ THE FOLDER '" + folder.folder + "': " + folder.reason};
        jobs.push_back(std::move(job));
    }
    return jobs;
}

}  // namespace morvex
