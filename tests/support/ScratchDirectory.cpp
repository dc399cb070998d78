/*
 * Makes a uniquely named directory under the system temp directory, current while the object
 * lives. Destruction changes back and removes the tree, ignoring errors. Reads and writes go
 * through path_, not the current directory.
 */
#include "support/ScratchDirectory.h"

#include <fstream>
#include <iterator>
#include <random>

namespace morvex::testing {

ScratchDirectory::ScratchDirectory() {
    previous_ = std::filesystem::current_path();
    std::random_device random;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("morvex-test-" + std::to_string(random()));
        // create_directory returns false when the name already exists, so a clash just draws
        // another name.
        if (std::filesystem::create_directory(path_)) break;
    }
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ScratchDirectory::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchDirectory::exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

std::string manifestText(const std::string& input, const std::string& output, const std::string& plot,
                         const std::string& log) {
    // The four names land in records 5 to 8, each line ended by LF.
    return "TEST 1.0\nreserved one\nreserved two\n0\n" + input + "\n" + output + "\n" + plot + "\n" + log + "\n";
}

}  // namespace morvex::testing
