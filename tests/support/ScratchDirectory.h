// A fresh temporary directory that is the current directory while the object lives.
#pragma once

#include <filesystem>
#include <string>

namespace morvex::testing {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;  // empty when missing
    bool exists(const std::string& name) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// A names.dat for the four file names, with the version label "TEST 1.0".
std::string manifestText(const std::string& input, const std::string& output, const std::string& plot,
                         const std::string& log);

}  // namespace morvex::testing
