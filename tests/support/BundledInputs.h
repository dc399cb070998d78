// The input data files bundled with the sources (examples/ and the golden cases) that read
// without a data error, each analysed once: what the output tests check every renderer on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "morvex/morvex.hpp"

namespace morvex::testing {

struct BundledRun {
    std::string name;  // the file's path, for the failure messages
    Problem problem;
    Results results;
};

inline std::vector<BundledRun> bundledRuns() {
    namespace fs = std::filesystem;
    std::vector<BundledRun> runs;
    for (const fs::path& root : {fs::path(MORVEX_SOURCE_DIR) / "examples", fs::path(MORVEX_GOLDEN_DIR)}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".dat" || entry.path().filename() == "names.dat") continue;
            if (entry.path().parent_path().filename() == "expected") continue;
            ProblemRead read = readLegacyProblem(entry.path());
            if (!read.ok()) continue;  // the golden cases of refused input files
            Results results = analyse(read.problem);
            runs.push_back({entry.path().string(), std::move(read.problem), std::move(results)});
        }
    }
    return runs;
}

}  // namespace morvex::testing
