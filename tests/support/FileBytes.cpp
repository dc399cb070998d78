/*
 * Reads a whole file in binary mode, so CR LF pairs reach the comparison unchanged.
 */
#include "support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace morvex::testing {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace morvex::testing
