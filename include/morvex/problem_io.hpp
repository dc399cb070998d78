// Problems read from and written to files: the input data file of the legacy run and the JSON
// problem format, each with its data errors.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "morvex/diagnostic.hpp"
#include "morvex/problem.hpp"
#include "morvex/visibility.hpp"

namespace morvex {

// A problem read from a file, and what was wrong with it. When `errors` is not empty the
// problem holds what was read before the first error and should not be analysed.
struct ProblemRead {
    Problem problem;
    std::vector<Diagnostic> errors;  // each with the line, the item and a one-line message

    bool ok() const { return errors.empty(); }
};

// The input data file of the legacy run (title, unit system, layers, curves, points, loaded
// areas, pile groups), with its data errors and capacities (100 layers, 50 curves of up to
// 48 points, 250 points, 256 loaded areas and pile groups), then the checks of the whole
// problem (curve and layer references, table strains and pressures). Writes nothing; a file
// that cannot be read is an error too.
MORVEX_CXX_API ProblemRead readLegacyProblem(const std::filesystem::path& path);
// The same from the file's text.
MORVEX_CXX_API ProblemRead readLegacyProblemText(std::string_view text);

// The JSON problem format (docs/problem-json.md): no capacities; errors name the JSON
// pointer of the item and, for syntax errors, the line.
MORVEX_CXX_API ProblemRead readProblemJson(std::string_view json);
MORVEX_CXX_API ProblemRead readProblemJsonFile(const std::filesystem::path& path);
// The problem as a JSON document (LF line ends, 2-space indentation); every float is written
// with the fewest digits that read back to the same value, so reading it back gives the
// same problem bit for bit.
MORVEX_CXX_API std::string writeProblemJson(const Problem& problem);

}  // namespace morvex
