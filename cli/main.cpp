// morvex: runs one settlement analysis from the shell, through the same run sequence
// as the library's IMORVEX, on a problem instance of its own and without names.dat.
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "engine/RunSequence.h"
#include "engine/ChannelTable.h"

namespace {

constexpr const char* kHelp =
    "usage: morvex INPUT [--report FILE] [--plot FILE] [--log FILE] [--echo] [--threads N]\n"
    "                    [--instruction-set scalar|sse2|avx2|avx512]\n"
    "\n"
    "Computes the consolidation settlement of layered soil under loaded areas and pile\n"
    "groups, as described by the input data file INPUT, and writes:\n"
    "  the report (Tables 1 to 7)       --report, default INPUT with extension .out\n"
    "  the plot output file              --plot,   default INPUT with extension .plt\n"
    "  the run log (progress, warnings)  --log,    default INPUT with extension .log\n"
    "Existing files of those names are replaced.\n"
    "\n"
    "The input data file holds, one record a line, values separated by blanks or commas:\n"
    "  two title lines; the unit system (1 U.S.: ft, ksf, in; 2 S.I.: m, kPa, mm);\n"
    "  NL NC NP NA (soil layers, compressibility curves, settlement points, loaded areas);\n"
    "  per layer: number, bottom depth, unit weight, curve number, thickness factor;\n"
    "  per curve: number, point count; a title line; then one slope (point count < 2)\n"
    "    or point-count lines of strain (%) and pressure;\n"
    "  per point: number, x, y, starting layer;\n"
    "  per area: an id line, then shape (1 rectangle, 2 circle), x, y, xlen, ylen, slope,\n"
    "    loading, elevation;\n"
    "  the pile block: number of pile groups, pile type (1, 2, 3), then per group: number,\n"
    "    x, y, xlen, ylen, elevation, pile depth 1, pile depth 2, load.\n"
    "\n"
    "  --echo     also show the echo of the input on standard error\n"
    "  --threads N  compute on N threads (default 0: one per core); the outputs are the same\n"
    "  --instruction-set NAME  the kernels' vector width (default: the widest this processor\n"
    "             has); the outputs are the same\n"
    "  --version  print the engine's version\n"
    "The exit status is the run status (0 done; README lists the others).\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace morvex;
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineError error;
    const std::optional<CommandLine> line = parseCommandLine(args, error);
    if (!line) {
        std::fprintf(stderr, "morvex: %s\n", error.message.c_str());
        return 2;
    }
    if (line->help) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (line->version) {
        std::printf("morvex %s\n", MORVEX_VERSION_TEXT);
        return 0;
    }

    auto state = std::make_unique<LegacyState>();
    RunManifest& manifest = state->manifest;
    manifest.versionLabel = std::string(MORVEX_VERSION_TEXT);
    manifest.versionLabel.resize(12, ' ');
    manifest.inputPath = line->inputPath;
    manifest.outputPath = line->reportPath;
    manifest.plotPath = line->plotPath;
    manifest.logPath = line->logPath;

    ConsoleChannel console;
    DiscardSink quiet;
    RunResult result;
    try {
        Options options;
        options.threads = line->threads;
        options.instructionSet = line->instructionSet;
        result = runLegacyAnalysis(*state, line->echo ? static_cast<RecordSink&>(console) : quiet,
                                   ManifestSource::Given, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "morvex: internal failure: %s\n", e.what());
        return toInt(RunStatus::InternalFailure);
    }

    const bool filesWritten = result.status != RunStatus::FileOpenFailed && result.status != RunStatus::SameFileTwice;
    if (filesWritten) {
        std::printf("report:    %s\nplot file: %s\nrun log:   %s\n", manifest.outputPath.c_str(),
                    manifest.plotPath.c_str(), manifest.logPath.c_str());
    }
    if (result.status != RunStatus::Done) {
        std::fprintf(stderr, "morvex: run status %d: %s\n", toInt(result.status), result.message.c_str());
        return toInt(result.status);
    }
    const Problem& problem = result.problem;
    const std::span<const float> totals = result.results.totalSettlements();
    const char* unit = problem.unitSystem == kUnitSystemSI ? "mm" : "in";
    std::optional<std::size_t> largest;
    std::size_t notFinite = 0;
    for (std::size_t p = 0; p < totals.size(); ++p) {
        if (!std::isfinite(totals[p])) {
            ++notFinite;
        } else if (!largest || totals[p] > totals[*largest]) {
            largest = p;
        }
    }
    std::printf("%d settlement points", static_cast<int>(problem.points.size()));
    if (largest) {
        std::printf("; largest total settlement %.3f %s at point %d", static_cast<double>(totals[*largest]), unit,
                    problem.points[*largest].number);
    }
    if (notFinite > 0) std::printf("; %d without a finite total (shown as asterisks in the report)", static_cast<int>(notFinite));
    std::printf("\n");
    return 0;
}
