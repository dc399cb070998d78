/*
 * Names the loads of a stage for the time outputs: each loaded area by its trimmed id, then each
 * pile group as PG and its 1-based index.
 */
#include "export/LoadStages.h"

namespace morvex {
namespace {

// Only blanks are trimmed; an id of nothing but blanks gives an empty name.
std::string trimmedId(const std::string& id) {
    const std::size_t first = id.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return id.substr(first, id.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> stageLoadNames(const Problem& problem, const LoadStage& stage) {
    std::vector<std::string> names;
    for (std::size_t a : stage.areas) names.push_back(trimmedId(problem.areas[a].id));
    for (std::size_t g : stage.pileGroups) names.push_back("PG" + std::to_string(g + 1));
    return names;
}

}  // namespace morvex
