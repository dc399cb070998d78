// One complete analysis, phase after phase, on a given problem instance.
#pragma once

#include <string>

#include "engine/RunManifest.h"
#include "engine/RunStatus.h"
#include "input/ProblemData.h"
#include "textio/RecordSink.h"

namespace morvex {

enum class ManifestSource : std::uint8_t {
    NamesFile,  // read names.dat from the current directory (the library's way)
    Given,      // use the manifest as the caller filled it (the command-line host's way)
};

struct RunResult {
    RunStatus status = RunStatus::Done;
    std::string message;  // for a status other than 0: what went wrong, in one line
};

// Runs the whole sequence. Every file it opens is closed before it returns; it throws
// only on failures it cannot describe (memory), which the entry point catches.
RunResult runAnalysis(ProblemData& problem, RunManifest& manifest, RecordSink& console, ManifestSource source);

// The library's instance, which lives as long as the library is loaded and is not
// cleared between runs.
ProblemData& sharedProblem();
RunManifest& sharedManifest();

}  // namespace morvex
