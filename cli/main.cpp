// morvex: settlement analyses from the shell. `run` takes input data files (or folders of them)
// through the same run sequence as the library's IMORVEX, each on a problem instance of its
// own and without names.dat, and JSON problems through the analysis and the same renderers;
// `check` reads and checks both without writing anything; `convert` writes an input data
// file's problem in the JSON problem format; `study` runs the Python package's study module.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/BatchRun.h"
#include "cli/CommandLine.h"
#include "cli/InputList.h"
#include "cli/JsonProblemFile.h"
#include "cli/Interrupt.h"
#include "cli/OutputCommit.h"
#include "cli/ProgressBar.h"
#include "cli/StudyCommand.h"
#include "cli/Summary.h"
#include "engine/RunSequence.h"
#include "export/InputDataWriter.h"
#include "soil/SoilParameters.h"
#include "check/CheckListing.h"
#include "check/InputCheck.h"
#include "platform/FileAccess.h"
#include "platform/SameFile.h"
#include "morvex/morvex.hpp"

namespace {

using namespace morvex;

constexpr int kUsageError = 2;
constexpr int kSignalled = 128;  // plus the signal's number: the shells' code for a run it ended

// The statuses of data errors in the input data file, which the check places in the file.
bool isDataError(RunStatus status) {
    const int code = toInt(status);
    return (code >= toInt(RunStatus::CurveTooLong) && code <= toInt(RunStatus::CurvePressure)) ||
           (code >= toInt(RunStatus::InputReadError) && code <= toInt(RunStatus::BadPileType));
}

int checkInputs(const CommandLine& line) {
    InputListError listError;
    const std::vector<InputJob> jobs = listInputs(line, listError);
    if (!listError.message.empty()) {
        std::fprintf(stderr, "morvex: %s\n", listError.message.c_str());
        return kUsageError;
    }
    int worst = 0;
    for (const InputJob& job : jobs) {
        std::optional<InputRefusal> refusal = job.unreadable ? job.unreadable : inputRefusal(job.input);
        if (refusal) {
            std::fprintf(stderr, "morvex: %s: %s\n", job.input.c_str(), printable(refusal->message).c_str());
            worst = std::max(worst, toInt(refusal->status));
            continue;
        }
        const FileRead read = readFile(job.input);
        if (!read.bytes) {
            const std::string reason =
                read.special ? std::string("not a regular file") : std::generic_category().message(read.error);
            std::fprintf(stderr, "morvex: %s: CANNOT READ THE INPUT DATA FILE: %s\n", printable(job.input).c_str(),
                         reason.c_str());
            worst = std::max(worst, toInt(RunStatus::FileOpenFailed));
            continue;
        }
        const std::optional<std::string>& text = read.bytes;
        if (isJsonProblemName(job.input)) {
            const ProblemRead problem = readProblemJson(*text);
            // The lint of the problem as given, then a sound problem's soil parameters and water
            // table as the engine takes them, with the warnings of that conversion.
            std::vector<Diagnostic> warnings = lintJsonProblem(problem);
            EngineProblem engine;
            if (problem.ok()) engine = engineProblem(problem.problem);
            warnings.insert(warnings.end(), engine.notes.begin(), engine.notes.end());
            const std::string details =
                problem.ok() && !line.quiet ? formatEngineProblem(job.input, problem.problem, engine) : "";
            const bool quiet = line.quiet && problem.ok() && warnings.empty();
            if (!quiet) std::fputs(formatJsonCheck(job.input, problem.errors, warnings, details).c_str(), stdout);
            if (!problem.ok()) worst = std::max(worst, toInt(runStatusOf(problem.errors.front().kind)));
            continue;
        }
        const InputCheck check = checkInputFile(*text);
        std::string listing = formatCheck(job.input, *text, check);
        if (line.quiet && check.errors.empty() && check.warnings.empty()) listing.clear();
        std::fputs(listing.c_str(), stdout);
        // The run stops at its first data error, so that one decides its status.
        if (!check.errors.empty()) worst = std::max(worst, toInt(runStatusOf(check.errors.front().kind)));
    }
    return worst;
}

// `morvex convert INPUT OUTPUT`: the input data file's problem as a JSON problem file, or a JSON
// problem as an input data file, written whole or not at all, like every output of a run.
int convertInput(const CommandLine& line) {
    const std::string& input = line.inputs.front();
    const std::string& output = line.convertOutput;
    if (std::optional<InputRefusal> refusal = inputRefusal(input)) {
        std::fprintf(stderr, "morvex: %s: %s\n", printable(input).c_str(), printable(refusal->message).c_str());
        return toInt(refusal->status);
    }
    if (output != "-" && namesOneFile(input, output)) {
        std::fprintf(stderr, "morvex: %s: THE INPUT AND THE OUTPUT ARE ONE FILE\n", printable(output).c_str());
        return toInt(RunStatus::SameFileTwice);
    }
    if (output != "-") {
        if (std::optional<std::string> refusal = notAFileToWrite(output)) {
            std::fprintf(stderr, "morvex: %s\n", printable(*refusal).c_str());
            return toInt(RunStatus::FileOpenFailed);
        }
    }
    const bool fromJson = isJsonProblemName(input);
    const ProblemRead read = fromJson ? readProblemJsonFile(input) : readLegacyProblem(input);
    if (fromJson && !read.ok()) {
        for (const Diagnostic& error : read.errors) {
            std::fprintf(stderr, "morvex: %s: %s\n", printable(input).c_str(), printable(jsonErrorLine(error)).c_str());
        }
        return toInt(runStatusOf(read.errors.front().kind));
    }
    if (!read.ok()) {
        const Diagnostic& first = read.errors.front();
        const RunStatus status = runStatusOf(first.kind);
        std::fprintf(stderr, "morvex: %s: run status %d: %s\n", printable(input).c_str(), toInt(status),
                     printable(describe(first, DiagnosticStyle::Report)).c_str());
        if (isDataError(status)) {
            std::fprintf(stderr, "morvex: `morvex check %s` shows where, with the text quoted\n", input.c_str());
        }
        return toInt(status);
    }
    // The output's folder is made when missing, as a run makes its outputs' folders.
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    std::error_code fault;
    if (output != "-" && !folder.empty()) std::filesystem::create_directories(folder, fault);
    if (fault) {
        std::fprintf(stderr, "morvex: CANNOT CREATE THE FOLDER '%s': %s\n", printable(folder.string()).c_str(),
                     fault.message().c_str());
        return toInt(RunStatus::FileOpenFailed);
    }
    std::string text;
    if (fromJson) {
        // The soil parameters and the water table as the curves and unit weights they make.
        const InputDataFile file = writeInputDataFile(engineProblem(read.problem).problem);
        if (!file.errors.empty()) {
            for (const Diagnostic& error : file.errors) {
                std::fprintf(stderr, "morvex: %s: DOES NOT FIT AN INPUT DATA FILE: %s\n", printable(input).c_str(),
                             printable(jsonErrorLine(error)).c_str());
            }
            return toInt(runStatusOf(file.errors.front().kind));
        }
        for (const std::string& what : file.leftOut) {
            std::fprintf(stderr, "morvex: %s: note: the input data file has no place for %s; it is left out\n",
                         printable(input).c_str(), what.c_str());
        }
        text = file.text;
    } else {
        text = writeProblemJson(read.problem);
    }
    std::vector<OutputFailure> failed;
    std::vector<std::string> written;
    {
        PendingOutputs pending(1);
        pending.write(output, text);
        written = pending.commit(failed);
    }
    for (const OutputFailure& failure : failed) {
        std::fprintf(stderr, "morvex: %s: %s\n", printable(failure.name).c_str(), printable(failure.reason).c_str());
    }
    if (!failed.empty()) return toInt(RunStatus::WriteFailed);
    if (!line.quiet && output != "-") std::fprintf(stdout, "%s: wrote %s\n", input.c_str(), output.c_str());
    return 0;
}

int runInputs(const CommandLine& line) {
    InputListError listError;
    const std::vector<InputJob> jobs = listInputs(line, listError);
    if (!listError.message.empty()) {
        std::fprintf(stderr, "morvex: %s\n", listError.message.c_str());
        return kUsageError;
    }
    watchInterrupts();
    std::vector<InputOutcome> outcomes;
    {
        ProgressBar progress(jobs.size(), !line.quiet && standardErrorIsTerminal());
        outcomes = morvex::runInputs(jobs, line, progress, interruptFlag());
    }
    // With an output on standard output, everything else goes to standard error.
    const bool outputOnStdout = line.reportPath == "-" || line.plotPath == "-" || line.logPath == "-";
    std::FILE* summary = outputOnStdout ? stderr : stdout;
    for (const InputOutcome& outcome : outcomes) {
        if (!outcome.echo.empty()) std::fputs(outcome.echo.c_str(), stderr);
        if (outcome.status != RunStatus::Done && !outcome.interrupted) {
            std::fprintf(stderr, "morvex: %s: run status %d: %s\n", outcome.input.c_str(), toInt(outcome.status),
                         outcome.message.c_str());
            for (const std::string& error : outcome.moreErrors) {
                std::fprintf(stderr, "morvex: %s: %s\n", outcome.input.c_str(), error.c_str());
            }
            // A JSON problem's errors name their items already.
            if (isDataError(outcome.status) && !outcome.jsonProblem) {
                std::fprintf(stderr, "morvex: `morvex check %s` shows where, with the text quoted\n",
                             outcome.input.c_str());
            }
        }
        if (!line.quiet && !outcome.written.empty()) {
            std::string names;
            for (const std::string& name : outcome.written) names += (names.empty() ? "" : ", ") + name;
            std::fprintf(summary, "%s: wrote %s\n", outcome.input.c_str(), names.c_str());
        }
    }
    if (!line.quiet) std::fputs(summaryTable(outcomes).c_str(), summary);
    if (interruptFlag()) {
        // Inputs finished before the signal keep their outputs; the others wrote nothing.
        const auto stopped = static_cast<std::size_t>(
            std::count_if(outcomes.begin(), outcomes.end(), [](const InputOutcome& o) { return o.interrupted; }));
        const int signal = interruptSignal();
        std::fprintf(stderr, "morvex: interrupted by %s: %zu of %zu inputs finished before it; the %zu stopped wrote no output\n",
                     signalName(signal), outcomes.size() - stopped, outcomes.size(), stopped);
        return kSignalled + (signal != 0 ? signal : 2);
    }
    return worstStatus(outcomes);
}

// What went to standard output must have arrived: a full disk or a closed file behind it
// (`morvex check > /dev/full`) is a write failure, not a success with the listing lost.
int withStandardOutputWritten(int status) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && std::ferror(stdout) == 0) return status;
    // A failure of the final flush has its errno; an earlier one left only the stream's mark.
    const std::string reason = !flushed && errno != 0 ? std::generic_category().message(errno) : "a write failed";
    std::fprintf(stderr, "morvex: cannot write to standard output: %s\n", reason.c_str());
    return status != 0 ? status : toInt(RunStatus::WriteFailed);
}

// The interpreter and the folders that may hold the package, set by the build when it builds
// the package: beside this executable (the build tree), under the installed tree's prefix
// (bin/..), and the install path.
StudyHost studyHost(const char* invokedAs) {
#if defined(MORVEX_PYTHON_INTERPRETER)
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) executable = std::filesystem::absolute(invokedAs, error);
    const std::filesystem::path folder = executable.parent_path();
    std::vector<std::string> folders;
    if (!std::string_view(MORVEX_PYTHON_BESIDE).empty()) folders.push_back((folder / MORVEX_PYTHON_BESIDE).string());
    if (!std::string_view(MORVEX_PYTHON_UNDER_PREFIX).empty()) {
        folders.push_back((folder.parent_path() / MORVEX_PYTHON_UNDER_PREFIX).string());
    }
    folders.emplace_back(MORVEX_PYTHON_INSTALL_FOLDER);
    return {MORVEX_PYTHON_INTERPRETER, folders};
#else
    (void)invokedAs;
    return {};
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineError error;
    const std::optional<CommandLine> line = parseCommandLine(args, error);
    if (!line) {
        std::fprintf(stderr, "morvex: %s\n", error.message.c_str());
        return kUsageError;
    }
    try {
        switch (line->command) {
            case Command::Help: std::fputs(line->help.c_str(), stdout); return withStandardOutputWritten(0);
            case Command::Version:
                std::printf("morvex %s\n", MORVEX_VERSION_TEXT);
                return withStandardOutputWritten(0);
            case Command::Check: return withStandardOutputWritten(checkInputs(*line));
            case Command::Convert: return withStandardOutputWritten(convertInput(*line));
            case Command::Run: return withStandardOutputWritten(runInputs(*line));
            case Command::Study: return runStudyCommand(line->studyArguments, studyHost(argv[0]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvex: internal failure: %s\n", e.what());
    }
    return toInt(RunStatus::InternalFailure);
}
