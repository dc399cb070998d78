#include "cli/BatchRun.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "analysis/Analysis.h"
#include "cli/OutputCommit.h"
#include "engine/RunSequence.h"
#include "platform/FileAccess.h"
#include "platform/ParallelFor.h"
#include "export/PlanGeometry.h"
#include "export/PlanSvg.h"
#include "export/ResultsCsv.h"
#include "export/ResultsJson.h"
#include "export/UnitNames.h"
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

// The final names of the job's outputs, standard output ("-") left out.
std::vector<std::string> outputNames(const InputJob& job, const CommandLine& line) {
    std::vector<std::string> names = {job.report, job.plot, job.log};
    if (line.csv) {
        names.push_back(job.stem + ".points.csv");
        names.push_back(job.stem + ".sublayers.csv");
    }
    if (line.json) names.push_back(job.stem + ".json");
    if (line.svg) names.push_back(job.stem + ".svg");
    names.erase(std::remove(names.begin(), names.end(), std::string("-")), names.end());
    return names;
}

// What stops a run before any file is made: an input that is not a file (the run sequence
// would write the report's preamble first), an output path that is not a file, a folder for
// the outputs that cannot be made. Two names of one file are refused by the run sequence
// itself, before it opens anything.
std::optional<InputOutcome> refusal(const InputJob& job, const CommandLine& line) {
    if (job.unreadable) return refused(job, job.unreadable->status, job.unreadable->message);
    if (const std::optional<InputRefusal> input = inputRefusal(job.input)) {
        return refused(job, input->status, input->message);
    }
    const std::vector<std::string> names = outputNames(job, line);
    for (const std::string& name : names) {
        if (std::optional<std::string> message = notAFileToWrite(name)) {
            return refused(job, RunStatus::FileOpenFailed, std::move(*message));
        }
    }
    for (const std::string& name : names) {
        const fs::path folder = fs::path(name).parent_path();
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

void summarise(const LegacyRunOutcome& run, InputOutcome& outcome) {
    const std::span<const float> totals = run.results.totalSettlements();
    outcome.points = run.problem.points.size();
    outcome.unit = std::string(unitNames(run.problem.unitSystem).settlement);
    outcome.warnings = run.results.warnings.size();
    for (std::size_t p = 0; p < totals.size(); ++p) {
        if (std::isfinite(totals[p]) && (!outcome.largest || totals[p] > outcome.largestTotal)) {
            outcome.largest = p;
            outcome.largestTotal = totals[p];
            outcome.largestPoint = run.problem.points[p].number;
        }
    }
}

// Makes one output in memory and writes it under its temporary name. A failure to make it
// (memory) fails that output alone: those finished before it are kept.
template <typename Make>
void writeMade(PendingOutputs& outputs, const std::string& name, Make&& make) {
    try {
        outputs.write(name, make());
    } catch (const ResultsTooLarge& e) {
        outputs.notMade(name, std::string(e.what()) + " (--max-memory)");
    } catch (const std::bad_alloc&) {
        outputs.notMade(name, "NOT ENOUGH MEMORY TO MAKE IT");
    } catch (const std::exception& e) {
        outputs.notMade(name, std::string("INTERNAL FAILURE: ") + e.what());
    }
}

// The outputs made from the results in memory (CSV, JSON, SVG), under temporary names with
// the legacy ones.
void writeDataOutputs(const InputJob& job, const CommandLine& line, const LegacyRunOutcome& run, const Options& options,
                      PendingOutputs& outputs, const std::atomic<bool>& stop) {
    if (line.csv) {
        writeMade(outputs, job.stem + ".points.csv", [&] { return pointsCsv(run.problem, run.results); });
        writeMade(outputs, job.stem + ".sublayers.csv", [&] { return sublayersCsv(run.problem, run.results); });
    }
    if (line.json) writeMade(outputs, job.stem + ".json", [&] { return resultsJson(run.problem, run.results); });
    if (line.svg) {
        writeMade(outputs, job.stem + ".svg", [&] {
            PlanOptions plan;
            Results grid;
            if (line.gridColumns > 0) {
                Options gridOptions = options;
                gridOptions.progress = nullptr;
                gridOptions.memoryLimit = line.maxMemory;  // the input's own points are few
                grid = analyse(gridOverLoads(run.problem, line.gridColumns, line.gridRows), gridOptions);
                if (stop) return std::string();  // thrown away: the run was interrupted
                if (grid.completed()) plan.contourResults = &grid;
                plan.cancel = &stop;
            }
            return planSvg(run.problem, &run.results, plan);
        });
    }
}

// One line for the outputs not written: each name with its reason.
std::string unwrittenMessage(const std::vector<OutputFailure>& failures) {
    std::string message = "NOT WRITTEN, ANY EARLIER FILE UNDER THE NAME KEPT: ";
    for (std::size_t i = 0; i < failures.size(); ++i) {
        const std::string name = failures[i].name == "-" ? "standard output" : "'" + failures[i].name + "'";
        message += (i > 0 ? "; " : "") + name + ": " + failures[i].reason;
    }
    return message;
}

InputOutcome runOne(const InputJob& job, std::size_t index, std::uint32_t runNumber, const CommandLine& line,
                    std::uint32_t threads, ProgressBar& progress, const std::atomic<bool>& stop) {
    if (std::optional<InputOutcome> early = refusal(job, line)) return *early;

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
    OutputFailure failure;
    for (auto [name, target] : {std::pair{&job.report, &targets.outputPath}, std::pair{&job.plot, &targets.plotPath},
                                std::pair{&job.log, &targets.logPath}}) {
        std::optional<std::string> temporary = outputs.create(*name, failure);
        if (!temporary) {
            const std::string what = failure.name == "-" ? "STANDARD OUTPUT" : "'" + failure.name + "'";
            return refused(job, RunStatus::FileOpenFailed, "CANNOT WRITE " + what + ": " + failure.reason);
        }
        *target = std::move(*temporary);
    }

    Options options;
    options.threads = threads;
    options.instructionSet = line.instructionSet;
    options.cancel = &stop;
    options.progress = [&progress, index](std::size_t done, std::size_t total) { progress.update(index, done, total); };

    StringSink echo;
    DiscardSink quiet;
    InputOutcome outcome;
    outcome.input = job.input;
    const LegacyRunOutcome run =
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
    for (const OutputFault& fault : run.outputFaults) outputs.fail(fault.path, systemReason(fault.error));
    if (run.status == RunStatus::Done) writeDataOutputs(job, line, run, options, outputs, stop);
    if (stop) {
        outcome.interrupted = true;
        outcome.status = RunStatus::InternalFailure;
        outcome.message = "INTERRUPTED: NO OUTPUT WRITTEN";
        return outcome;
    }
    outcome.written = outputs.commit(outcome.unwritten);
    if (!outcome.unwritten.empty()) {
        // A data error's message stays first: it says why the run stopped.
        const bool dataError = outcome.status != RunStatus::Done && outcome.status != RunStatus::WriteFailed;
        if (!dataError) outcome.status = RunStatus::WriteFailed;
        outcome.message = dataError ? outcome.message + "; " + unwrittenMessage(outcome.unwritten)
                                    : unwrittenMessage(outcome.unwritten);
    }
    return outcome;
}

}  // namespace

// Only regular files are written: a device, FIFO, socket, symbolic link or folder under an
// output's name is left as it is, and the run refused before anything is written.
std::optional<std::string> notAFileToWrite(const std::string& name) {
    int error = 0;
    switch (entryKind(name, &error)) {
        case FileKind::Missing:
        case FileKind::Regular: return std::nullopt;
        case FileKind::Directory: return "THE OUTPUT PATH IS A FOLDER: '" + name + "'";
        case FileKind::Device: return "THE OUTPUT PATH IS A DEVICE, NOT A FILE: '" + name + "'";
        case FileKind::Link: return "THE OUTPUT PATH IS A SYMBOLIC LINK, NOT A FILE: '" + name + "'";
        case FileKind::Other: return "THE OUTPUT PATH IS A FIFO OR SOCKET, NOT A FILE: '" + name + "'";
        case FileKind::NotAName: return "THE OUTPUT PATH IS NOT A NAME: '" + name + "'";
        case FileKind::Unknown: break;
    }
    return "CANNOT LOOK UP THE OUTPUT PATH '" + name + "': " + systemReason(error);
}

std::vector<InputOutcome> runInputs(const std::vector<InputJob>& jobs, const CommandLine& line, ProgressBar& progress,
                                    const std::atomic<bool>& stop) {
    std::vector<InputOutcome> outcomes(jobs.size());
    const std::uint32_t threads = threadCount(line.threads);
    const auto workers = static_cast<std::uint32_t>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1)));
    const std::uint32_t perRun = std::max<std::uint32_t>(1, threads / workers);
    std::atomic<std::size_t> next{0};
    const auto work = [&](std::size_t) {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (stop) {  // inputs not started when the signal came are not started
                outcomes[i] = refused(jobs[i], RunStatus::InternalFailure, "INTERRUPTED: NO OUTPUT WRITTEN");
                outcomes[i].interrupted = true;
                progress.finished(i);
                continue;
            }
            try {
                outcomes[i] = runOne(jobs[i], i, static_cast<std::uint32_t>(i), line, perRun, progress, stop);
            } catch (const std::exception& e) {
                outcomes[i] = refused(jobs[i], RunStatus::InternalFailure, std::string("INTERNAL FAILURE: ") + e.what());
            }
            progress.finished(i);
        }
    };
    parallelFor(workers, work);
    return outcomes;
}

}  // namespace morvex
