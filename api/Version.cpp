/*
 * Returns the MORVEX_VERSION_TEXT macro as the library's version string.
 */
#include "morvex/morvex.hpp"

namespace morvex {

std::string_view version() { return MORVEX_VERSION_TEXT; }

}  // namespace morvex
