#include "engine/RunSequence.h"

#include <memory>

#include "engine/UnitTable.h"
#include "input/DataErrorReport.h"
#include "input/ProblemReader.h"
#include "input/Validation.h"
#include "platform/FileAccess.h"
#include "platform/LocalClock.h"
#include "platform/SameFile.h"
#include "report/AreaTable.h"
#include "report/ControlTable.h"
#include "report/CurveTable.h"
#include "report/Page.h"
#include "report/PlotFile.h"
#include "report/PointTable.h"
#include "report/Preamble.h"
#include "report/SettlementTable.h"
#include "report/StressTable.h"
#include "report/SublayerTable.h"
#include "settlement/Settlement.h"
#include "soil/Overburden.h"
#include "soil/StrainLookup.h"
#include "soil/SublayerBuilder.h"
#include "stress/StressGrid.h"
#include "textio/RecordWriter.h"

namespace morvex {
namespace {

RunStatus statusOf(InputFault fault) {
    switch (fault) {
        case InputFault::EndOfFile:
        case InputFault::BadValue: return RunStatus::InputReadError;
        case InputFault::CountOutOfRange: return RunStatus::CountOutOfRange;
        case InputFault::BadReference: return RunStatus::BadReference;
        case InputFault::StrainTooLarge: return RunStatus::StrainTooLarge;
        case InputFault::BadPileType: return RunStatus::BadPileType;
        case InputFault::None: break;
    }
    return RunStatus::InternalFailure;
}

RunResult failure(RunStatus status, std::string message) { return {status, std::move(message)}; }

// A file the run cannot open ends it; the console names the path.
RunResult openFailure(RecordSink& console, std::string_view what, const std::string& path) {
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

// Steps after the files are open. Returns the run's status with its message.
RunResult analyse(ProblemData& problem, UnitTable& units) {
    writeFormatted<"(10X,'EXECUTION IN PROGRESS',/)">(units.console);

    InputUnits in{units.input, units.console, units.output, units.log};
    ReaderOutcome read = readProblem(problem, in);
    if (read.result == ReadResult::CurveTooLong) {
        return failure(RunStatus::CurveTooLong, "A COMPRESSIBILITY CURVE DECLARES MORE THAN 48 POINTS");
    }
    if (read.result == ReadResult::Fault) return failure(statusOf(read.fault), in.message);
    if (read.result == ReadResult::AreaErrors) {
        reportAreaErrors(problem, units.output, units.log);
        return failure(RunStatus::AreaErrors, "LOADED AREAS WITH A BAD SHAPE OR OFF A LAYER BOUNDARY (SEE THE REPORT)");
    }
    read = readPileBlock(problem, in);
    if (read.result == ReadResult::Fault) return failure(statusOf(read.fault), in.message);

    std::string message;
    const InputFault fault = referenceTest(problem, units.output, units.log, message);
    if (fault != InputFault::None) return failure(statusOf(fault), message);
    if (countSublayers(problem) > kMaxSublayers) {
        message = "THE SOIL LAYERS NEED MORE THAN " + std::to_string(kMaxSublayers) +
                  " SUBLAYERS (A PROFILE DEEPER THAN " + std::to_string(kMaxSublayers / 2) + ".5 LENGTH UNITS)";
        reportDataError(units.output, units.log, message);
        return failure(RunStatus::CountOutOfRange, message);
    }

    buildSublayers(problem);
    computeOverburden(problem);
    computeInitialStrains(problem);

    writeTable1(units.output, problem);
    writeTable2(units.output, problem);
    if (!writeTable3(units.output, problem)) {
        return failure(RunStatus::CurvePressure, "A CURVE TABLE PRESSURE IS 0.0 OR LESS (SEE TABLE 3 OF THE REPORT)");
    }
    writeTable4(units.output, problem);
    if (problem.areaCount > 0) {
        writeTable5(units.output, units.plot, problem);
    } else if (problem.areaCount == 0) {
        writePlotAreaHeader(units.plot, 0);
    }

    problem.totalAreaCount = problem.areaCount + problem.pileGroupCount;
    accumulateStresses(problem, units.log);
    if (problem.sublayerCount > 0 && problem.pointCount > 0) averageStresses(problem);
    if (problem.pointCount > 0) {
        writeTable6(units.output, problem);
        computeSettlements(problem, units.output, units.log);
    }
    writePlotPointCount(units.plot, problem.pointCount);
    if (problem.pointCount > 0) writeTable7(units.output, units.plot, problem);
    writePlotEnd(units.plot);
    writePageEject(units.output);
    return {};
}

}  // namespace

RunResult runAnalysis(ProblemData& problem, RunManifest& manifest, RecordSink& console, ManifestSource source) {
    UnitTable units(console);

    if (source == ManifestSource::NamesFile) {
        const std::optional<std::string> bytes = readWholeFile("names.dat");
        units.manifest.assign(bytes.value_or(std::string()));
        if (!bytes || !readRunManifest(units.manifest, manifest, console)) {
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
    if (!units.output.open(manifest.outputPath)) return openFailure(console, "OUTPUT FILE", manifest.outputPath);
    writePreamble(units.output, manifest.versionLabel, manifest.inputPath, manifest.outputPath, manifest.plotPath,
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
    units.input.assign(std::move(*inputBytes));
    if (!units.plot.open(manifest.plotPath)) return openFailure(console, "PLOT OUTPUT FILE", manifest.plotPath);
    if (!units.log.open(manifest.logPath)) return openFailure(console, "RUN LOG FILE", manifest.logPath);
    units.manifest.assign(std::string());

    RunResult result = analyse(problem, units);
    if (!units.closeRunUnits() && result.status == RunStatus::Done) {
        result = failure(RunStatus::WriteFailed, "AN OUTPUT FILE COULD NOT BE WRITTEN COMPLETELY");
    }
    return result;
}

ProblemData& sharedProblem() {
    // Allocated once and kept for the life of the library: a run does not clear it.
    static const std::unique_ptr<ProblemData> instance = std::make_unique<ProblemData>();
    return *instance;
}

RunManifest& sharedManifest() {
    static RunManifest manifest;
    return manifest;
}

}  // namespace morvex
