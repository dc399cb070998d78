// Outputs written under temporary names and given their final names only once complete, so a
// file under a final name is never cut off (by Ctrl-C, a fault or a full disk).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {

class PendingOutputs {
public:
    explicit PendingOutputs(std::uint32_t runNumber) : runNumber_(runNumber) {}
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;
    // Removes every temporary file not committed.
    ~PendingOutputs() { discard(); }

    // The temporary name to write `finalName` under: beside it, so the rename stays on one
    // file system ("-", standard output, gets a name in the system's temporary folder).
    std::string temporaryFor(const std::string& finalName);

    // Writes `bytes` to the temporary file of `finalName` (for outputs made in memory); one
    // that fails is reported by commit() among the failed.
    bool write(const std::string& finalName, std::string_view bytes);

    // Gives each temporary file its final name (or copies it to standard output), in the
    // order they were asked for. A temporary file left empty is dropped and its final name
    // left as it was: nothing was written there. Returns the final names actually written;
    // `failed` gets those that could not be.
    std::vector<std::string> commit(std::vector<std::string>& failed);

    // Removes the temporary files.
    void discard();

private:
    struct Pending {
        std::string finalName;
        std::string temporary;
    };
    std::uint32_t runNumber_;
    std::vector<Pending> pending_;
    std::vector<std::string> unwritable_;
};

}  // namespace morvex
