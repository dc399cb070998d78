#include "cli/BatchRun.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <thread>

#include "analysis/Analysis.h"
#include "cli/OutputCommit.h"
#include "engine/RunSequence.h"
#include "platform/FileAccess.h"
#include "textio/RecordSink.h"

namespace morvex {

namespace {

namespace fs = std::filesystem;

InputOutcome refused(const InputJob& job, RunStatus status, std::string message) {
    InputOutcome outcome;
    outcome.input = job.input;
    outcome.status = status;
    outcome.message = std::move(message);
    return outcome;
}

// What stops a run before any file is made: an input that is not a file (the run sequence
// would write the report's preamble first), a folder for the outputs that cannot be made.
// Two names of one file are refused by the run sequence itself, before it opens anything.
std::optional<InputOutcome> refusal(const InputJob& job) {
    switch (fileKind(job.input)) {
        case FileKind::Regular: break;
        case FileKind::Missing:
            return refused(job, RunStatus::InputMissing, "THE INPUT DATA FILE DOES NOT EXIST: '" + job.input + "'");
        default:
            return refused(job, RunStatus::FileOpenFailed, "THE INPUT DATA FILE IS NOT A FILE: '" + job.input + "'");
    }
    for (const std::string* name : {&job.report, &job.plot, &job.log}) {
        if (*name == "-") continue;
        const fs::path folder = fs::path(*name).parent_path();
        std::error_code fault;
        if (!folder.empty() && !fs::is_directory(folder, fault)) {
            fs::create_directories(folder, fault);
            if (fault) {
                return refused(job, RunStatus::FileOpenFailed,
                               "CANNOT CREATE THE FOLDER '" + folder.string() + "': " + fault.message());
            }
        }
    }
    return std::nullopt;
}

void summarise(const RunResult& run, InputOutcome& outcome) {
    const std::span<const float> totals = run.results.totalSettlements();
    outcome.points = run.problem.points.size();
    outcome.unit = run.problem.unitSystem == kUnitSystemSI ? "mm" : "in";
    outcome.warnings = run.results.diagnostics.size();
    for (std::size_t p = 0; p < totals.size(); ++p) {
        if (std::isfinite(totals[p]) && (!outcome.largest || totals[p] > outcome.largestTotal)) {
            outcome.largest = p;
            outcome.largestTotal = totals[p];
            outcome.largestPoint = run.problem.points[p].number;
        }
    }
}

InputOutcome runOne(const InputJob& job, std::size_t index, std::uint32_t runNumber, const CommandLine& line,
                    std::uint32_t threads, ProgressBar& progress, const std::atomic<bool>& stop) {
    if (std::optional<InputOutcome> early = refusal(job)) return *early;

    LegacyState state;
    RunManifest& manifest = state.manifest;
    manifest.versionLabel = std::string(MORVEX_VERSION_TEXT);
    manifest.versionLabel.resize(12, ' ');
    manifest.inputPath = job.input;
    manifest.outputPath = job.report;
    manifest.plotPath = job.plot;
    manifest.logPath = job.log;

    PendingOutputs outputs(runNumber);
    WriteTargets targets;
    targets.outputPath = outputs.temporaryFor(job.report);
    targets.plotPath = outputs.temporaryFor(job.plot);
    targets.logPath = outputs.temporaryFor(job.log);

    Options options;
    options.threads = threads;
    options.instructionSet = line.instructionSet;
    options.cancel = &stop;
    options.progress = [&progress, index](std::size_t done, std::size_t total) { progress.update(index, done, total); };

    StringSink echo;
    DiscardSink quiet;
    InputOutcome outcome;
    outcome.input = job.input;
    const RunResult run =
        runLegacyAnalysis(state, line.echo ? static_cast<RecordSink&>(echo) : quiet, ManifestSource::Given, options,
                          &targets);
    outcome.echo = echo.bytes();
    if (stop) {
        outcome.interrupted = true;
        outcome.status = RunStatus::InternalFailure;
        outcome.message = "INTERRUPTED: NO OUTPUT WRITTEN";
        return outcome;  // the temporary files go with `outputs`
    }
    outcome.status = run.status;
    outcome.message = run.message;
    summarise(run, outcome);
    outcome.written = outputs.commit(outcome.unwritten);
    if (!outcome.unwritten.empty() && outcome.status == RunStatus::Done) {
        outcome.status = RunStatus::WriteFailed;
        outcome.message = "AN OUTPUT COULD NOT BE GIVEN ITS NAME: '" + outcome.unwritten.front() + "'";
    }
    return outcome;
}

}  // namespace

std::vector<InputOutcome> runInputs(const std::vector<InputJob>& jobs, const CommandLine& line, ProgressBar& progress,
                                    const std::atomic<bool>& stop) {
    std::vector<InputOutcome> outcomes(jobs.size());
    const std::uint32_t threads = threadCount(line.threads);
    const auto workers = static_cast<std::uint32_t>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1)));
    const std::uint32_t perRun = std::max<std::uint32_t>(1, threads / workers);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                outcomes[i] = runOne(jobs[i], i, static_cast<std::uint32_t>(i), line, perRun, progress, stop);
            } catch (const std::exception& e) {
                outcomes[i] = refused(jobs[i], RunStatus::InternalFailure, std::string("INTERNAL FAILURE: ") + e.what());
            }
            progress.finished(i);
        }
    };
    std::vector<std::thread> pool;
    for (std::uint32_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (std::thread& worker : pool) worker.join();
    return outcomes;
}

}  // namespace morvex
