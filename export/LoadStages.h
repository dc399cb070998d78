// The names the time outputs give the loads of a stage (model/LoadStages): the loaded
// areas' ids (blanks trimmed), the pile groups as PG1, PG2, ...
#pragma once

#include <string>
#include <vector>

#include "model/LoadStages.h"
#include "morvex/problem.hpp"

namespace morvex {

std::vector<std::string> stageLoadNames(const Problem& problem, const LoadStage& stage);

}  // namespace morvex
