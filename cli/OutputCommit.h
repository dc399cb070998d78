// Outputs written under temporary names and given their final names only once complete, so a
// file under a final name is never cut off (by Ctrl-C, a fault or a full disk), and an earlier
// file under that name is kept when its new content could not be written whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvex {

// An output that did not get its final name, and why.
struct OutputFailure {
    std::string name;
    std::string reason;
};

class PendingOutputs {
public:
    explicit PendingOutputs(std::uint32_t runNumber) : runNumber_(runNumber) {}
    PendingOutputs(const PendingOutputs&) = delete;
    PendingOutputs& operator=(const PendingOutputs&) = delete;
    // Removes every temporary file not committed.
    ~PendingOutputs() { discard(); }

    // Creates the empty temporary file of `finalName`: a short hidden name in the final name's
    // own folder (so it fits wherever the final name fits, and the rename stays on one file
    // system); "-", standard output, gets one in the system's temporary folder. nullopt with
    // `failure` saying why (the folder cannot be written, the disk is full...) when it
    // cannot be made.
    std::optional<std::string> create(const std::string& finalName, OutputFailure& failure);

    // Creates the temporary file of `finalName` and writes `bytes` to it (for outputs made in
    // memory); one that fails is reported by commit().
    void write(const std::string& finalName, std::string_view bytes);

    // Records that the output `finalName` could not be made whole: it keeps its temporary
    // name, and commit() reports it with `reason`.
    void fail(const std::string& finalName, std::string reason);

    // Records that the output `finalName` could not be made at all (memory ran out while it
    // was made in memory): commit() reports it with `reason`.
    void notMade(const std::string& finalName, std::string reason);

    // Gives each output written whole its final name (or copies it to standard output), in
    // the order they were created. A temporary file left empty is dropped and its final name
    // left as it was: nothing was written there. Returns the final names actually written;
    // `failed` gets those that could not be, with the reason. Every temporary is removed.
    std::vector<std::string> commit(std::vector<OutputFailure>& failed);

    // Removes the temporary files.
    void discard();

private:
    struct Pending {
        std::string finalName;
        std::string temporary;
        std::string reason;  // why it was not written whole; empty when it was
    };
    std::uint32_t runNumber_;
    std::uint32_t made_ = 0;
    std::vector<Pending> pending_;
    std::vector<OutputFailure> failures_;  // outputs whose temporary could not even be made
};

// The words of an errno, as the system says them ("No space left on device").
std::string systemReason(int error);

}  // namespace morvex
