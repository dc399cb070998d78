// The JSON problem format's writing half: `writeProblemJson`, and for the engine's other JSON
// outputs the problem as a document they can embed and the number and text forms it writes.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "morvex/problem.hpp"

namespace morvex {

// The problem as the JSON problem format writes it (docs/problem-json.md), items in order.
nlohmann::ordered_json problemJson(const Problem& problem);

// A float as a JSON number with the fewest digits that read back to the same float; an
// infinity or NaN becomes null, which JSON has in place of them.
nlohmann::ordered_json jsonNumber(float value);

// Text from a file of any code page as UTF-8: valid UTF-8 unchanged, anything else taken as
// Latin-1 (each byte its own character), so no character is lost or replaced.
std::string utf8Text(std::string_view text);

}  // namespace morvex
