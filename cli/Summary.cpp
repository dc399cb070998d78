/*
 * summaryTable first gathers every cell as text, header row included, and counts the totals in the
 * same pass. Then it finds each column's widest cell and pads every row to it. worstStatus is a
 * plain maximum, 0 for no outcomes.
 */
#include "cli/Summary.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace morvex {

namespace {

std::string fixed3(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

}  // namespace

std::string summaryTable(const std::vector<InputOutcome>& outcomes) {
    using Row = std::array<std::string, 7>;
    std::vector<Row> rows = {{"input", "status", "points", "largest", "at point", "unit", "warnings"}};
    std::size_t completed = 0;
    std::size_t warnings = 0;
    std::size_t stopped = 0;
    for (const InputOutcome& o : outcomes) {
        const bool done = o.status == RunStatus::Done;
        completed += done ? 1 : 0;
        warnings += o.warnings;
        stopped += o.interrupted ? 1 : 0;
        // A stopped run shows "stopped" for its status. A run not done shows "-" for its figures,
        // and the two largest columns also need o.largest.
        rows.push_back({o.input, o.interrupted ? "stopped" : std::to_string(toInt(o.status)), done ? std::to_string(o.points) : "-",
                        done && o.largest ? fixed3(o.largestTotal) : "-",
                        done && o.largest ? std::to_string(o.largestPoint) : "-", done ? o.unit : "-",
                        done ? std::to_string(o.warnings) : "-"});
    }
    std::array<std::size_t, 7> width{};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    }
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            // The input left-aligned, the numbers right-aligned under their headings.
            const std::string pad(width[c] - row[c].size(), ' ');
            // In a column 6 wide, "12" becomes two spaces, four of padding, then "12".
            line += c == 0 ? row[c] + pad : "  " + pad + row[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        table += line + "\n";
    }
    // Whatever neither completed nor stopped counts as failed: 5 inputs, 3 completed and 1 stopped
    // give 1 failed.
    const std::size_t failed = outcomes.size() - completed - stopped;
    table += std::to_string(outcomes.size()) + (outcomes.size() == 1 ? " input: " : " inputs: ") +
             std::to_string(completed) + " completed, " + std::to_string(failed) + " failed" +
             (stopped > 0 ? ", " + std::to_string(stopped) + " stopped; " : "; ") +
             std::to_string(warnings) + (warnings == 1 ? " warning\n" : " warnings\n");
    return table;
}

int worstStatus(const std::vector<InputOutcome>& outcomes) {
    int worst = 0;
    for (const InputOutcome& o : outcomes) worst = std::max(worst, toInt(o.status));
    return worst;
}

}  // namespace morvex
