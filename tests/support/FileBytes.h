// A whole file's bytes, for tests that compare outputs with expected files.
#pragma once

#include <filesystem>
#include <string>

namespace morvex::testing {

// The bytes of the file at `path`, read in binary mode; empty when it cannot be read.
std::string fileBytes(const std::filesystem::path& path);

}  // namespace morvex::testing
