#include "engine/RunSequence.h"

#include <algorithm>
#include <memory>

#include "analysis/Analysis.h"
#include "input/LegacyOrder.h"
#include "legacy/ConsoleEcho.h"
#include "engine/ChannelTable.h"
#include "platform/FileAccess.h"
#include "platform/LocalClock.h"
#include "platform/SameFile.h"
#include "legacy/AreaTable.h"
#include "legacy/ControlTable.h"
#include "legacy/CurveTable.h"
#include "legacy/DataErrorReport.h"
#include "legacy/Page.h"
#include "legacy/PlotFile.h"
#include "legacy/PointTable.h"
#include "legacy/Preamble.h"
#include "legacy/RunLog.h"
#include "legacy/SettlementTable.h"
#include "legacy/StressTable.h"
#include "legacy/SublayerTable.h"
#include "soil/SublayerBuilder.h"
#include "textio/RecordWriter.h"

namespace morvex {

RunStatus runStatusOf(DiagnosticKind kind) {
    switch (kind) {
        case DiagnosticKind::EndOfInput:
        case DiagnosticKind::BadValue: return RunStatus::InputReadError;
        case DiagnosticKind::CountOutOfRange:
        case DiagnosticKind::ProfileTooDeep: return RunStatus::CountOutOfRange;
        case DiagnosticKind::BadReference: return RunStatus::BadReference;
        case DiagnosticKind::StrainTooLarge: return RunStatus::StrainTooLarge;
        case DiagnosticKind::BadPileType: return RunStatus::BadPileType;
        case DiagnosticKind::CurveTooLong: return RunStatus::CurveTooLong;
        case DiagnosticKind::BadShape:
        case DiagnosticKind::OffBoundary: return RunStatus::AreaErrors;
        case DiagnosticKind::CurvePressure: return RunStatus::CurvePressure;
        case DiagnosticKind::FileUnreadable: return RunStatus::FileOpenFailed;
        case DiagnosticKind::NotJson: return RunStatus::InputReadError;
        // The time analysis's data, which only a JSON problem or a program gives: values not
        // valid for their items.
        case DiagnosticKind::BadTime:
        case DiagnosticKind::OutOfRange:
        case DiagnosticKind::LayerListing:
        case DiagnosticKind::DrainsOverlap:
        case DiagnosticKind::SmearZoneTooWide:
        case DiagnosticKind::SoilParameters: return RunStatus::InputReadError;
        // A warning or the check's advice, which end no run. RunSequenceTest holds every data
        // error to a case above.
        default: break;
    }
    return RunStatus::InternalFailure;
}

namespace {

LegacyRunOutcome failure(RunStatus status, std::string message) {
    LegacyRunOutcome result;
    result.status = status;
    result.message = std::move(message);
    return result;
}

// A file the run cannot open ends it; the console names the path.
LegacyRunOutcome openFailure(RecordSink& console, std::string_view what, const std::string& path) {
    std::string message = "CANNOT OPEN OR CREATE THE " + std::string(what) + ": '" + path + "'";
    writeFormatted<"(1X,A)">(console, message);
    return failure(RunStatus::FileOpenFailed, std::move(message));
}

// Two of the run's files that are one file would overwrite each other (or the report
// would be read back as input).
const std::string* fileNamedTwice(const RunManifest& manifest) {
    const std::string* paths[] = {&manifest.inputPath, &manifest.outputPath, &manifest.plotPath, &manifest.logPath};
    for (std::size_t a = 0; a < 4; ++a) {
        for (std::size_t b = a + 1; b < 4; ++b) {
            const std::string& first = *paths[a];
            const std::string& second = *paths[b];
            if (first.empty() || second.empty()) continue;  // an empty path fails to open
            if (namesOneFile(first, second)) return paths[b];
        }
    }
    return nullptr;
}

// Steps after the files are open: read, check, analyse, render. Returns the run's status
// with its message; the problem and results go to `run`.
void readAnalyseAndRender(LegacyState& state, ChannelTable& channels, const Options& options, LegacyRunOutcome& run) {
    writeFormatted<"(10X,'EXECUTION IN PROGRESS',/)">(channels.console);

    Problem& problem = run.problem;
    const std::array<float, kMaxLayers + 1> depthsBefore = state.depthTable;
    const InputRead read = readInputDataFile(ReaderChannels{channels.input, state.depthTable}, problem);
    writeConsoleEcho(channels.console, problem, read.progress, depthsBefore);

    // The run stops at the first data error: the reader's as it reads (every loaded area's
    // when the first is a shape or a boundary), then the references and strains and the
    // soil column's depth; a table pressure stops it inside Table 3.
    const std::vector<Diagnostic> errors = legacyDataErrors(problem, read);
    const Diagnostic* stop = errors.empty() ? nullptr : &errors.front();
    if (stop != nullptr) {
        run.status = runStatusOf(stop->kind);
        run.message = describe(*stop, DiagnosticStyle::Report);
        // The two stops that leave no line of their own in the report keep the summaries the
        // run has always given.
        if (stop->kind == DiagnosticKind::CurveTooLong) {
            run.message = "A COMPRESSIBILITY CURVE DECLARES MORE THAN 48 POINTS";
        } else if (stop->kind == DiagnosticKind::CurvePressure) {
            run.message = "A CURVE TABLE PRESSURE IS 0.0 OR LESS (SEE TABLE 3 OF THE REPORT)";
        }
    }
    if (stop != nullptr && stop->kind != DiagnosticKind::CurvePressure) {
        switch (stop->kind) {
            case DiagnosticKind::CurveTooLong: break;  // the run stops without a word in the report
            case DiagnosticKind::BadShape:
            case DiagnosticKind::OffBoundary:
                writeAreaErrors(channels.output, channels.log, problem, errors);
                run.message = "LOADED AREAS WITH A BAD SHAPE OR OFF A LAYER BOUNDARY (SEE THE REPORT)";
                break;
            default: {
                TeeSink both(channels.output, channels.log);
                writeDataError(both, run.message);
                break;
            }
        }
        return;
    }

    // With a bad table pressure the analysis computes nothing, but derives the profile that
    // Table 2 shows before Table 3 stops the run.
    Results results = analyse(problem, options);
    const SoilProfile& profile = results.profile;
    const auto areaCount = static_cast<std::int32_t>(problem.areas.size());
    const auto groupCount = static_cast<std::int32_t>(problem.pileGroups.size());
    const auto pointCount = static_cast<std::int32_t>(problem.points.size());

    writeControlTable(channels.output, problem);
    writeSublayerTable(channels.output, problem, profile);
    writeCurveTable(channels.output, problem, stop);
    if (stop != nullptr) return;
    if (!results.completed()) {
        // Every data error the analysis finds has been refused above; what is left is a front
        // end's cancellation.
        run.status = RunStatus::InternalFailure;
        run.message = results.outcome == Outcome::Cancelled ? "THE ANALYSIS WAS CANCELLED"
                      : results.errors.empty()              ? "THE ANALYSIS DID NOT RUN"
                                                            : describe(results.errors.front(), DiagnosticStyle::Report);
        return;
    }
    writePointTable(channels.output, problem);
    if (areaCount > 0) {
        writeAreaTable(channels.output, channels.plot, problem);
    } else {
        writePlotAreaHeader(channels.plot, 0);
    }

    writeStressProgress(channels.log, areaCount, groupCount, pointCount);
    if (pointCount > 0) {
        writeStressTable(channels.output, problem, profile, results);
        TeeSink both(channels.output, channels.log);
        for (const Diagnostic& warning : results.warnings) writeStressWarning(both, warning);
    }
    writePlotPointCount(channels.plot, pointCount);
    if (pointCount > 0) writeSettlementTable(channels.output, channels.plot, problem, profile, results);
    writePlotEnd(channels.plot);
    writePageEject(channels.output);
    run.results = std::move(results);
}

}  // namespace

LegacyRunOutcome runLegacyAnalysis(LegacyState& state, RecordSink& console, ManifestSource source,
                            const Options& options, const WriteTargets* targets) {
    ChannelTable channels(console);
    RunManifest& manifest = state.manifest;

    if (source == ManifestSource::NamesFile) {
        const std::optional<std::string> bytes = readWholeFile("names.dat");
        channels.manifest.assign(bytes.value_or(std::string()));
        if (!bytes || !readRunManifest(channels.manifest, manifest, console)) {
            if (!bytes) writeFormatted<"('DATA ERRORS')">(console);
            std::string message = bytes ? "THE RUN MANIFEST names.dat ENDS BEFORE ITS EIGHTH RECORD OR CANNOT BE READ"
                                        : "THE RUN MANIFEST names.dat IS MISSING OR CANNOT BE READ";
            writeFormatted<"(1X,A)">(console, message);
            return failure(RunStatus::ManifestError, std::move(message));
        }
    }

    if (const std::string* twice = fileNamedTwice(manifest)) {
        std::string message = "THE RUN NAMES ONE FILE FOR TWO PURPOSES: '" + *twice + "'";
        writeFormatted<"(1X,A)">(console, message);
        return failure(RunStatus::SameFileTwice, std::move(message));
    }
    const std::string& outputFile = targets != nullptr ? targets->outputPath : manifest.outputPath;
    const std::string& plotFile = targets != nullptr ? targets->plotPath : manifest.plotPath;
    const std::string& logFile = targets != nullptr ? targets->logPath : manifest.logPath;
    if (!channels.output.open(outputFile)) return openFailure(console, "OUTPUT FILE", manifest.outputPath);
    writePreamble(channels.output,
                  {.versionLabel = manifest.versionLabel, .inputPath = manifest.inputPath,
                   .outputPath = manifest.outputPath, .plotPath = manifest.plotPath},
                  localDateTime());

    // The input data file is read, never created: a missing one would be made empty.
    switch (fileKind(manifest.inputPath)) {
        case FileKind::Missing: {
            std::string message = "THE INPUT DATA FILE DOES NOT EXIST: '" + manifest.inputPath + "'";
            writeFormatted<"(1X,A)">(console, message);
            return failure(RunStatus::InputMissing, std::move(message));
        }
        case FileKind::Regular: break;
        default: return openFailure(console, "INPUT DATA FILE", manifest.inputPath);
    }
    std::optional<std::string> inputBytes = readWholeFile(manifest.inputPath);
    if (!inputBytes) return openFailure(console, "INPUT DATA FILE", manifest.inputPath);
    channels.input.assign(std::move(*inputBytes));
    if (!channels.plot.open(plotFile)) return openFailure(console, "PLOT OUTPUT FILE", manifest.plotPath);
    if (!channels.log.open(logFile)) return openFailure(console, "RUN LOG FILE", manifest.logPath);
    channels.manifest.assign(std::string());

    LegacyRunOutcome run;
    readAnalyseAndRender(state, channels, options, run);
    if (!channels.closeRunChannels()) {
        const std::array<int, 3> errors = channels.outputErrors();
        const std::string* names[] = {&manifest.outputPath, &manifest.plotPath, &manifest.logPath};
        for (std::size_t i = 0; i < errors.size(); ++i) {
            if (errors[i] != 0) run.outputFaults.push_back({*names[i], errors[i]});
        }
    }
    if (!run.outputFaults.empty() && run.status == RunStatus::Done) {
        run.status = RunStatus::WriteFailed;
        run.message = "AN OUTPUT FILE COULD NOT BE WRITTEN COMPLETELY";
    }
    return run;
}

}  // namespace morvex
