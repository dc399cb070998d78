#include "cli/BatchRun.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

#include "analysis/Analysis.h"
#include "check/CheckListing.h"
#include "cli/JsonProblemFile.h"
#include "cli/OutputCommit.h"
#include "legacy/ProblemReport.h"
#include "engine/ChannelTable.h"
#include "engine/RunSequence.h"
#include "platform/FileAccess.h"
#include "platform/LocalClock.h"
#include "platform/ParallelFor.h"
#include "platform/SameFile.h"
#include "differential/DifferentialSettlement.h"
#include "differential/SectionLine.h"
#include "api/SectionAnalysis.h"
#include "export/DifferentialCsv.h"
#include "export/DistortionSvg.h"
#include "soil/SoilParameters.h"
#include "export/PlanGeometry.h"
#include "export/PlanSvg.h"
#include "export/RefinedGrid.h"
#include "export/ResultsCsv.h"
#include "export/ResultsJson.h"
#include "export/TimeCurveSvg.h"
#include "export/UnitNames.h"
#include "morvex/problem_io.hpp"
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

// The results document of a JSON problem gets a name of its own: NAME.json is the problem.
std::string resultsJsonName(const InputJob& job) { return job.stem + (job.jsonProblem ? ".results.json" : ".json"); }

// The final names of the job's outputs, standard output ("-") left out; `times`: those of a
// time analysis too.
std::vector<std::string> outputNames(const InputJob& job, const CommandLine& line, bool times) {
    std::vector<std::string> names = {job.report, job.plot, job.log};
    if (line.csv) {
        names.push_back(job.stem + ".points.csv");
        names.push_back(job.stem + ".sublayers.csv");
        if (times) names.push_back(job.stem + ".time.csv");
        if (line.differential) {
            names.push_back(job.stem + ".distortion.csv");
            if (!line.sections.empty()) names.push_back(job.stem + ".sections.csv");
            names.push_back(job.stem + ".rigid.csv");
        }
    }
    if (line.json) names.push_back(resultsJsonName(job));
    if (line.svg) {
        names.push_back(job.stem + ".svg");
        if (times) names.push_back(job.stem + ".time.svg");
        if (line.differential) names.push_back(job.stem + ".distortion.svg");
    }
    names.erase(std::remove(names.begin(), names.end(), std::string("-")), names.end());
    return names;
}

// What stops every run before anything is read: a folder that could not be read, an input
// that is not a file (the run sequence would write the report's preamble first).
std::optional<InputOutcome> inputRefused(const InputJob& job) {
    if (job.unreadable) return refused(job, job.unreadable->status, job.unreadable->message);
    if (const std::optional<InputRefusal> input = inputRefusal(job.input)) {
        return refused(job, input->status, input->message);
    }
    return std::nullopt;
}

// What stops a run before any file is made: an output path that is not a file, a folder for
// the outputs that cannot be made. (Two names of one file are refused before this: by the run
// sequence for an input data file, by the JSON problem's run for a JSON problem.)
std::optional<InputOutcome> outputsRefused(const InputJob& job, const std::vector<std::string>& names) {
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

void summarise(const Problem& problem, const Results& results, InputOutcome& outcome) {
    const std::span<const float> totals = results.totalSettlements();
    outcome.points = problem.points.size();
    outcome.unit = std::string(unitNames(problem.unitSystem).settlement);
    outcome.warnings = results.warnings.size();
    for (std::size_t p = 0; p < totals.size(); ++p) {
        if (std::isfinite(totals[p]) && (!outcome.largest || totals[p] > outcome.largestTotal)) {
            outcome.largest = p;
            outcome.largestTotal = totals[p];
            outcome.largestPoint = problem.points[p].number;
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

// The differential settlement of the results and of the sections of the command line, whose
// samples are analysed here (all sections at once), made on first use by the outputs that
// show it. Thrown away when the run is interrupted on the way.
class DifferentialOnDemand {
public:
    DifferentialOnDemand(const CommandLine& line, const Problem& problem, const Results& results, const Options& options,
                         const std::atomic<bool>& stop)
        : line_(line), problem_(problem), results_(results), options_(options), stop_(stop) {}

    // Nothing when the run was interrupted; throws what the sections' analysis throws.
    const DifferentialSettlement* get() {
        if (!made_) make();
        return stop_ ? nullptr : &*made_;
    }

private:
    void make() {
        std::vector<SectionResults> sections;
        for (const std::vector<SectionVertex>& vertices : line_.sections) {
            sections.push_back({vertices, sampleSection(vertices, sectionStepOf(line_, vertices)), {}});
        }
        Options options = options_;
        options.progress = nullptr;
        options.memoryLimit = line_.maxMemory;
        analyseSections(problem_, sections, options);
        made_ = differentialSettlement(problem_, results_, sections,
                                       {.diagonals = line_.diagonals, .limits = line_.distortionLimits});
    }

    const CommandLine& line_;
    const Problem& problem_;
    const Results& results_;
    const Options& options_;
    const std::atomic<bool>& stop_;
    std::optional<DifferentialSettlement> made_;
};

// The outputs made from the results in memory (CSV, JSON, SVG; those of the time analysis
// when there is one; differential settlement when asked for), under temporary names with the
// legacy ones.
void writeDataOutputs(const InputJob& job, const CommandLine& line, const Problem& problem, const Results& results,
                      const Options& options, PendingOutputs& outputs, const std::atomic<bool>& stop) {
    const bool times = results.hasTimes();
    DifferentialOnDemand differential(line, problem, results, options, stop);
    // An interrupted run's outputs are thrown away: an empty text stands for them.
    const auto withDifferential = [&](auto render) {
        const DifferentialSettlement* made = differential.get();
        return made == nullptr ? std::string() : render(*made);
    };
    if (line.csv) {
        writeMade(outputs, job.stem + ".points.csv", [&] { return pointsCsv(problem, results); });
        writeMade(outputs, job.stem + ".sublayers.csv", [&] { return sublayersCsv(problem, results); });
        if (times) writeMade(outputs, job.stem + ".time.csv", [&] { return timeCsv(problem, results); });
        if (line.differential) {
            writeMade(outputs, job.stem + ".distortion.csv", [&] {
                return withDifferential([&](const DifferentialSettlement& d) { return distortionCsv(problem, d); });
            });
            if (!line.sections.empty()) {
                writeMade(outputs, job.stem + ".sections.csv", [&] {
                    return withDifferential([&](const DifferentialSettlement& d) { return sectionsCsv(problem, d); });
                });
            }
            writeMade(outputs, job.stem + ".rigid.csv", [&] {
                return withDifferential([&](const DifferentialSettlement& d) { return rigidCsv(problem, d); });
            });
        }
    }
    if (line.json) {
        writeMade(outputs, resultsJsonName(job), [&] {
            if (!line.differential) return resultsJson(problem, results);
            return withDifferential([&](const DifferentialSettlement& d) { return resultsJson(problem, results, &d); });
        });
    }
    if (line.svg) {
        writeMade(outputs, job.stem + ".svg", [&] {
            PlanOptions plan;
            plan.pointLabels = line.labelPoints ? PointLabels::All : PointLabels::Automatic;
            Results grid;
            RefinedGrid refined;
            if (line.gridColumns > 0) {
                Options gridOptions = options;
                gridOptions.progress = nullptr;
                gridOptions.memoryLimit = line.maxMemory;  // the input's own points are few
                // The grid, refined where the settlement bends (the loads' rims), analysed once more.
                refined = refinedGridOverLoads(problem, line.gridColumns, line.gridRows);
                grid = analyse(withRefinedGrid(problem, refined), gridOptions);
                if (stop) return std::string();  // thrown away: the run was interrupted
                if (grid.completed()) {
                    plan.contourResults = &grid;
                    plan.refinedGrid = &refined;
                }
                plan.cancel = &stop;
            }
            return planSvg(problem, &results, plan);
        });
        if (times) writeMade(outputs, job.stem + ".time.svg", [&] { return timeCurveSvg(problem, results); });
        if (line.differential) {
            writeMade(outputs, job.stem + ".distortion.svg", [&] {
                return withDifferential([&](const DifferentialSettlement& d) { return distortionSvg(problem, d); });
            });
        }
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

Options runOptions(const CommandLine& line, std::uint32_t threads, std::size_t index, ProgressBar& progress,
                   const std::atomic<bool>& stop) {
    Options options;
    options.threads = threads;
    options.instructionSet = line.instructionSet;
    options.cancel = &stop;
    options.progress = [&progress, index](std::size_t done, std::size_t total) { progress.update(index, done, total); };
    return options;
}

// A run stopped by a signal: its temporary files go with its PendingOutputs.
InputOutcome interrupted(InputOutcome outcome) {
    outcome.interrupted = true;
    outcome.status = RunStatus::InternalFailure;
    outcome.message = "INTERRUPTED: NO OUTPUT WRITTEN";
    return outcome;
}

// Gives the outputs written whole their names; those that were not make the run end 28.
void commitOutputs(PendingOutputs& outputs, InputOutcome& outcome) {
    outcome.written = outputs.commit(outcome.unwritten);
    if (!outcome.unwritten.empty()) {
        // A data error's message stays first: it says why the run stopped.
        const bool dataError = outcome.status != RunStatus::Done && outcome.status != RunStatus::WriteFailed;
        if (!dataError) outcome.status = RunStatus::WriteFailed;
        outcome.message = dataError ? outcome.message + "; " + unwrittenMessage(outcome.unwritten)
                                    : unwrittenMessage(outcome.unwritten);
    }
}

std::string versionLabel() {
    std::string label(MORVEX_VERSION_TEXT);
    label.resize(12, ' ');
    return label;
}

InputOutcome runInputDataFile(const InputJob& job, std::size_t index, std::uint32_t runNumber, const CommandLine& line,
                              std::uint32_t threads, ProgressBar& progress, const std::atomic<bool>& stop) {
    if (std::optional<InputOutcome> early = outputsRefused(job, outputNames(job, line, false))) return *early;

    LegacyState state;
    RunManifest& manifest = state.manifest;
    manifest.versionLabel = versionLabel();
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

    const Options options = runOptions(line, threads, index, progress, stop);
    StringSink echo;
    DiscardSink quiet;
    InputOutcome outcome;
    outcome.input = job.input;
    const LegacyRunOutcome run =
        runLegacyAnalysis(state, line.echo ? static_cast<RecordSink&>(echo) : quiet, ManifestSource::Given, options,
                          &targets);
    outcome.echo = echo.bytes();
    if (stop) return interrupted(std::move(outcome));
    outcome.status = run.status;
    outcome.message = run.message;
    if (run.status == RunStatus::InputReadError) {
        const FileRead text = readFile(job.input);
        if (text.bytes && looksLikeJson(*text.bytes)) {
            outcome.message += "; THE FILE LOOKS LIKE A JSON PROBLEM: NAME IT *.json TO RUN IT AS ONE";
        }
    }
    summarise(run.problem, run.results, outcome);
    for (const OutputFault& fault : run.outputFaults) outputs.fail(fault.path, systemReason(fault.error));
    if (run.status == RunStatus::Done) writeDataOutputs(job, line, run.problem, run.results, options, outputs, stop);
    if (stop) return interrupted(std::move(outcome));
    commitOutputs(outputs, outcome);
    return outcome;
}

// Data errors of a JSON problem: the run's status for the first, every one with its pointer;
// nothing is written.
InputOutcome refusedProblem(const InputJob& job, const std::vector<Diagnostic>& errors) {
    InputOutcome outcome = refused(job, runStatusOf(errors.front().kind), printable(jsonErrorLine(errors.front())));
    outcome.jsonProblem = true;
    for (std::size_t e = 1; e < errors.size(); ++e) outcome.moreErrors.push_back(printable(jsonErrorLine(errors[e])));
    return outcome;
}

// A JSON problem: read (its data errors refused before any file is made), analysed, then the
// legacy files rendered from the problem and its results as the legacy run renders them, and
// the outputs asked for.
InputOutcome runJsonProblem(const InputJob& job, std::size_t index, std::uint32_t runNumber, const CommandLine& line,
                            std::uint32_t threads, ProgressBar& progress, const std::atomic<bool>& stop) {
    const ProblemRead read = readProblemJsonFile(job.input);
    if (!read.ok()) return refusedProblem(job, read.errors);
    // Soil parameters and a water table become curves and unit weights first, so that the
    // report's tables show what was computed, as the converted input data file's run shows it.
    const Problem problem = engineProblem(read.problem).problem;
    const std::vector<std::string> names = outputNames(job, line, problem.consolidation.has_value());
    for (const std::string& name : names) {
        if (namesOneFile(job.input, name)) {
            return refused(job, RunStatus::SameFileTwice, "THE RUN NAMES ONE FILE FOR TWO PURPOSES: '" + name + "'");
        }
    }
    for (std::size_t a = 0; a < names.size(); ++a) {
        for (std::size_t b = a + 1; b < names.size(); ++b) {
            if (namesOneFile(names[a], names[b])) {
                return refused(job, RunStatus::SameFileTwice,
                               "THE RUN NAMES ONE FILE FOR TWO PURPOSES: '" + names[b] + "'");
            }
        }
    }
    if (std::optional<InputOutcome> early = outputsRefused(job, names)) return *early;

    Options options = runOptions(line, threads, index, progress, stop);
    options.memoryLimit = line.maxMemory;
    InputOutcome outcome;
    outcome.input = job.input;
    outcome.jsonProblem = true;
    Results results;
    try {
        results = analyse(problem, options);
    } catch (const ResultsTooLarge& e) {
        return refused(job, RunStatus::WriteFailed, std::string("NOTHING WRITTEN: ") + e.what() + " (--max-memory)");
    }
    if (stop) return interrupted(std::move(outcome));
    if (!results.completed()) {
        // The reader holds the problem to every rule the analysis checks; a cancellation is a stop.
        if (!results.errors.empty()) return refusedProblem(job, results.errors);
        return refused(job, RunStatus::InternalFailure, "THE ANALYSIS DID NOT RUN");
    }
    summarise(problem, results, outcome);

    PendingOutputs outputs(runNumber);
    {
        OutputFile files[3];
        const std::string* finalNames[3] = {&job.report, &job.plot, &job.log};
        OutputFailure failure;
        for (std::size_t f = 0; f < 3; ++f) {
            const std::optional<std::string> temporary = outputs.create(*finalNames[f], failure);
            if (!temporary || !files[f].open(*temporary)) {
                const std::string what = *finalNames[f] == "-" ? "STANDARD OUTPUT" : "'" + *finalNames[f] + "'";
                const std::string reason = temporary ? systemReason(errno) : failure.reason;
                return refused(job, RunStatus::FileOpenFailed, "CANNOT WRITE " + what + ": " + reason);
            }
        }
        const std::string version = versionLabel();
        writeProblemReport(files[0], files[1], files[2], problem, results,
                           {.versionLabel = version, .inputPath = job.input, .outputPath = job.report,
                            .plotPath = job.plot},
                           localDateTime());
        for (std::size_t f = 0; f < 3; ++f) {
            if (!files[f].close()) outputs.fail(*finalNames[f], systemReason(files[f].error()));
        }
    }
    writeDataOutputs(job, line, problem, results, options, outputs, stop);
    if (stop) return interrupted(std::move(outcome));
    commitOutputs(outputs, outcome);
    return outcome;
}

InputOutcome runOne(const InputJob& job, std::size_t index, std::uint32_t runNumber, const CommandLine& line,
                    std::uint32_t threads, ProgressBar& progress, const std::atomic<bool>& stop) {
    if (std::optional<InputOutcome> early = inputRefused(job)) return *early;
    if (job.jsonProblem) return runJsonProblem(job, index, runNumber, line, threads, progress, stop);
    return runInputDataFile(job, index, runNumber, line, threads, progress, stop);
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
