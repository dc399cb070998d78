// What the fuzz targets do with one input, and what they check afterwards. Each check
// returns an empty string when every promise held, else a one-line description of the
// broken one: the fuzz targets abort on it (libFuzzer reports the input), the replay
// executables and the corpus test report it as a failure. Header-only, so the fuzz
// project, the replay executables and the test suite share it without a library.
//
// The promises are those the host relies on: every run returns a status the README lists
// (never the internal failure), closes every file it opened, keeps the files it was not
// asked to write, writes only whole CR LF records, and leaves the process able to run the
// next analysis. Crashes, hangs and memory faults are the sanitizers' and libFuzzer's part.
#pragma once

#ifndef _WIN32
#include <dirent.h>
#endif

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RunSequence.h"
#include "input/ProblemReader.h"
#include "soil/SublayerBuilder.h"
#include "textio/ListReader.h"
#include "textio/RecordSink.h"
#include "textio/RecordSource.h"

namespace morvex::fuzz {

// Open file descriptors of the process, read from /proc/self/fd (the directory's own
// descriptor, open while it is listed, is not counted). Windows has no such list: there the
// count is always 0 and the descriptor checks hold trivially; the fuzzers run on Linux.
inline int openDescriptorCount() {
#ifdef _WIN32
    return 0;
#else
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(dir);
    return count - 1;
#endif
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every record the engine writes ends with CR LF, and no record holds a CR or LF of its
// own (the input's records are split at both), so CR and LF come only in pairs.
inline bool wholeRecords(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\r' && (at + 1 == bytes.size() || bytes[at + 1] != '\n')) return false;
        if (bytes[at] == '\n' && (at == 0 || bytes[at - 1] != '\r')) return false;
    }
    return bytes.empty() || bytes.ends_with("\r\n");
}

// A scratch directory, made once per process under the system's temporary directory. A
// run enters it for the call and leaves it afterwards, so the caller's current directory
// (libFuzzer's corpus paths are relative to it) is unchanged between runs.
class Scratch {
public:
    Scratch() {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() / ("morvex-fuzz-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes everything a previous run left, so no run sees another's files.
    void empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    // The current directory is the scratch directory while an Entered lives.
    class Entered {
    public:
        explicit Entered(const Scratch& scratch) : previous_(std::filesystem::current_path()) {
            std::filesystem::current_path(scratch.path());
        }
        ~Entered() {
            std::error_code ignored;
            std::filesystem::current_path(previous_, ignored);
        }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        std::filesystem::path previous_;
    };

private:
    std::filesystem::path path_;
};

// ---------------------------------------------------------------------------------------
// readList on arbitrary bytes. The first byte gives the number of items (1 to 12), the
// next ones their kinds (integer, real, text, by the byte modulo 3); the rest is the file.
// Statements are read until the file ends or a statement fails.

inline std::string checkListReader(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    const std::size_t count = data[0] % 12u + 1u;
    if (size < 1 + count) return {};
    std::vector<InputItem::Kind> kinds;
    for (std::size_t i = 0; i < count; ++i) kinds.push_back(static_cast<InputItem::Kind>(data[1 + i] % 3u));
    const std::string bytes(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);
    RecordSource probe(bytes);
    std::size_t records = 0;
    for (std::string_view record; probe.next(record);) ++records;

    RecordSource source(bytes);
    constexpr std::int32_t kIntegerMark = -7777777;
    constexpr float kRealMark = -7777.77f;
    const std::string kTextMark = "\x01unset";
    for (int statement = 0; statement < 256; ++statement) {
        std::vector<std::int32_t> integers(count, kIntegerMark);
        std::vector<float> reals(count, kRealMark);
        std::vector<std::string> texts(count, kTextMark);
        std::vector<InputItem> items;
        for (std::size_t i = 0; i < count; ++i) {
            switch (kinds[i]) {
                case InputItem::Kind::Integer: items.push_back(InputItem::of(integers[i])); break;
                case InputItem::Kind::Real: items.push_back(InputItem::of(reals[i])); break;
                case InputItem::Kind::Text: items.push_back(InputItem::of(texts[i])); break;
            }
        }
        const std::size_t before = source.lineNumber();
        const ListRead outcome = readList(source, std::span<const InputItem>(items));
        if (outcome.line > records) return "readList: a line number past the last record";
        if (outcome.line < before) return "readList: the line number went back";
        for (std::size_t i = 0; i < count; ++i) {
            if (kinds[i] == InputItem::Kind::Real && reals[i] != kRealMark && !std::isfinite(reals[i])) {
                return "readList: a real item was given a value that is not finite";
            }
        }
        if (outcome.ok()) {
            if (outcome.item != 0) return "readList: Ok with an item index";
            if (outcome.line == before) return "readList: a statement that took no record";
            continue;
        }
        if (outcome.item >= count) return "readList: a fault at an item past the list";
        if (outcome.result == ListRead::Result::EndOfFile && !source.atEnd()) {
            return "readList: end of file reported before the last record";
        }
        // The faulty item and those after it keep what they held.
        for (std::size_t i = outcome.item; i < count; ++i) {
            if (integers[i] != kIntegerMark || reals[i] != kRealMark || texts[i] != kTextMark) {
                return "readList: an item at or after the fault was changed";
            }
        }
        break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// A whole run on an arbitrary input data file: the manifest names in.dat, out.txt,
// plot.txt and log.txt in the scratch directory.

inline const std::string kInputManifest = "FUZZ\nreserved\nreserved\n0\nin.dat\nout.txt\nplot.txt\nlog.txt\n";
inline const std::string kEarlierPlot = "earlier plot file\r\n";
inline const std::string kEarlierLog = "earlier run log\r\n";

// A problem whose stress grid needs more level evaluations than this is read but not
// analysed. Full-capacity problems take seconds per run (the benchmarks measure them), and
// libFuzzer would report them as hangs.
inline constexpr long long kMaxLevelEvaluations = 100'000;

inline long long levelEvaluations(const std::string& bytes) {
    Problem probe;
    if (readProblemSilently(bytes, probe).end != ReadEnd::Complete) return 0;
    const long long sublayers = countSublayers(probe, kMaxSublayers);
    if (sublayers > kMaxSublayers) return 0;
    const auto loads = static_cast<long long>(probe.areas.size() + probe.pileGroups.size());
    return loads * static_cast<long long>(probe.points.size()) * (2 * sublayers + 1);
}

struct RunOutputs {
    LegacyRunOutcome result;
    std::string report, plot, log;
};

inline RunOutputs runInScratch(const Scratch& scratch, const std::string& input, LegacyState& state) {
    scratch.empty();
    writeFile(scratch.path() / "names.dat", kInputManifest);
    writeFile(scratch.path() / "in.dat", input);
    writeFile(scratch.path() / "plot.txt", kEarlierPlot);
    writeFile(scratch.path() / "log.txt", kEarlierLog);
    RunOutputs outputs;
    {
        const Scratch::Entered entered(scratch);
        DiscardSink console;
        outputs.result = runLegacyAnalysis(state, console, ManifestSource::NamesFile);
    }
    outputs.report = readFile(scratch.path() / "out.txt");
    outputs.plot = readFile(scratch.path() / "plot.txt");
    outputs.log = readFile(scratch.path() / "log.txt");
    return outputs;
}

// The report with its date line masked: it holds the second the run started.
inline std::string withoutDateLine(const std::string& report) {
    static const std::string kDateLine = "               Date:  ";
    const std::size_t at = report.find(kDateLine);
    if (at == std::string::npos) return report;
    const std::size_t end = report.find("\r\n", at);
    return report.substr(0, at) + report.substr(end == std::string::npos ? report.size() : end);
}

// Whether a word of the text reads nan, inf or infinity in any case: the form a value that
// is not finite would take had a writer not turned it into asterisks.
inline bool mentionsNonFinite(std::string_view text) {
    std::string word;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        const char c = at < text.size() ? text[at] : ' ';
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            word.push_back(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
            continue;
        }
        if (word == "NAN" || word == "INF" || word == "INFINITY") return true;
        word.clear();
    }
    return false;
}

inline std::string checkRun(const RunOutputs& out) {
    const RunStatus status = out.result.status;
    switch (status) {
        case RunStatus::Done:
        case RunStatus::CurveTooLong:
        case RunStatus::AreaErrors:
        case RunStatus::CurvePressure:
        case RunStatus::InputReadError:
        case RunStatus::CountOutOfRange:
        case RunStatus::BadReference:
        case RunStatus::StrainTooLarge:
        case RunStatus::BadPileType: break;
        default: return "run: status " + std::to_string(toInt(status)) + " for a readable input";
    }
    if (status != RunStatus::Done && out.result.message.empty()) return "run: a failure without a message";
    for (const std::string* file : {&out.report, &out.plot, &out.log}) {
        if (!wholeRecords(*file)) return "run: an output file with a record not ended by CR LF";
    }
    if (out.report.empty()) return "run: a report without its preamble";
    if (status == RunStatus::Done) {
        if (!out.plot.starts_with("LDS\r\n") || !out.plot.ends_with("END\r\n")) return "run: an incomplete plot file";
        if (!out.report.ends_with("\r\n\f\r\n")) return "run: the report does not end with its page eject";
        // The run log of a complete run holds no text from the input: only counts, progress
        // lines and warnings, whose numbers are never written as nan or inf.
        if (mentionsNonFinite(out.log)) return "run: a value written as nan or inf in the run log";
    } else if (out.plot != kEarlierPlot) {
        return "run: a failed run changed the plot file";
    }
    if ((status == RunStatus::CurveTooLong || status == RunStatus::CurvePressure) && out.log != kEarlierLog) {
        return "run: a run ending with status 11 or 13 changed the run log";
    }
    return {};
}

// Runs `input` on `state` and checks the run. With `compareFresh`, runs it again on a
// fresh state and compares the outputs: no file a run writes may depend on what an earlier
// run left in the state (only the console echo of the layer depths may).
inline std::string checkInputFile(const Scratch& scratch, const std::string& input, LegacyState& state,
                                  bool compareFresh) {
    if (levelEvaluations(input) > kMaxLevelEvaluations) return {};
    const int descriptors = openDescriptorCount();
    const RunOutputs shared = runInScratch(scratch, input, state);
    if (openDescriptorCount() != descriptors) return "run: a file descriptor was left open";
    if (readFile(scratch.path() / "in.dat") != input) return "run: the input data file was changed";
    if (std::string failure = checkRun(shared); !failure.empty()) return failure;
    if (!compareFresh) return {};

    LegacyState fresh;
    const RunOutputs alone = runInScratch(scratch, input, fresh);
    if (alone.result.status != shared.result.status) return "run: the status depends on an earlier run";
    if (withoutDateLine(alone.report) != withoutDateLine(shared.report)) {
        return "run: the report depends on an earlier run";
    }
    if (alone.plot != shared.plot) return "run: the plot file depends on an earlier run";
    if (alone.log != shared.log) return "run: the run log depends on an earlier run";
    return {};
}

// ---------------------------------------------------------------------------------------
// The run manifest: readRunManifest on arbitrary bytes, then a whole run with those bytes
// as names.dat. The scratch directory holds a small valid problem in.dat and a file
// earlier.txt; the fuzzer finds their names in the seeds.
//
// Arbitrary bytes are arbitrary paths, and the run creates and overwrites what they name.
// So that nothing outside the scratch directory can be touched, a manifest whose path
// records are not plain file names (holding a '/' or '\', a "..", or starting with '~') is
// only parsed, never run.

inline const std::string kManifestInput =
    "FUZZ PROBLEM\n\n1\n1 1 1 1\n1 2.0 120.0 1 1.0\n1 1\nSLOPE\n5.0\n"
    "1 0.0 0.0 1\nA1\n1 0.0 0.0 2.0 2.0 0.0 1.0 0.0\n0\n1\n";
inline const std::string kEarlierFile = "earlier content\r\n";

inline bool plainFileName(const std::string& path) {
    return path.find_first_of("/\\") == std::string::npos && path.find("..") == std::string::npos &&
           !path.starts_with('~');
}

inline std::string checkManifest(const Scratch& scratch, const std::uint8_t* data, std::size_t size,
                                 LegacyState& state) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    RunManifest parsed;
    parsed.inputPath = "kept.dat";
    DiscardSink discard;
    StringSink console;
    RecordSource source(bytes);
    const bool complete = readRunManifest(source, parsed, console);
    if (!complete) {
        if (console.bytes() != "DATA ERRORS\r\n") return "manifest: a fault without DATA ERRORS on the console";
        if (parsed.inputPath != "kept.dat") return "manifest: a failed read changed the paths";
    } else {
        if (!console.bytes().empty()) return "manifest: a complete manifest wrote on the console";
        if (parsed.versionLabel.size() != 12) return "manifest: a version label not of 12 characters";
        if (parsed.reservedText1.size() != 256 || parsed.reservedText2.size() != 256) {
            return "manifest: a reserved record not of 256 characters";
        }
        for (const std::string* path : {&parsed.inputPath, &parsed.outputPath, &parsed.plotPath, &parsed.logPath}) {
            if (path->size() > 255) return "manifest: a path longer than 255 characters";
            if (!path->empty() && path->back() == ' ') return "manifest: a path with a trailing blank";
        }
        for (const std::string* path : {&parsed.inputPath, &parsed.outputPath, &parsed.plotPath, &parsed.logPath}) {
            if (!plainFileName(*path)) return {};
        }
    }

    scratch.empty();
    writeFile(scratch.path() / "names.dat", bytes);
    writeFile(scratch.path() / "in.dat", kManifestInput);
    writeFile(scratch.path() / "earlier.txt", kEarlierFile);
    const int descriptors = openDescriptorCount();
    LegacyRunOutcome result;
    {
        const Scratch::Entered entered(scratch);
        result = runLegacyAnalysis(state, discard, ManifestSource::NamesFile);
    }
    if (openDescriptorCount() != descriptors) return "manifest run: a file descriptor was left open";
    if (result.status == RunStatus::InternalFailure || result.status == RunStatus::RequestRefused ||
        result.status == RunStatus::WriteFailed) {
        return "manifest run: status " + std::to_string(toInt(result.status));
    }
    if (result.status != RunStatus::Done && result.message.empty()) return "manifest run: a failure without a message";
    if ((result.status == RunStatus::ManifestError) != !complete) {
        return "manifest run: status 20 does not match the manifest's own reading";
    }

    if (complete) {
        const std::string* paths[] = {&parsed.inputPath, &parsed.outputPath, &parsed.plotPath, &parsed.logPath};
        for (std::size_t a = 0; a < 4; ++a) {
            for (std::size_t b = a + 1; b < 4; ++b) {
                if (!paths[a]->empty() && *paths[a] == *paths[b] && result.status != RunStatus::SameFileTwice) {
                    return "manifest run: one file named twice was not refused";
                }
            }
        }
    }

    // Files the run was not asked to write keep their content; refused runs write nothing.
    const bool refused = result.status == RunStatus::ManifestError || result.status == RunStatus::SameFileTwice;
    const auto namedForOutput = [&](const std::string& name) {
        return !refused && (parsed.outputPath == name || parsed.plotPath == name || parsed.logPath == name);
    };
    if (!namedForOutput("in.dat") && readFile(scratch.path() / "in.dat") != kManifestInput) {
        return "manifest run: in.dat changed without being named as an output";
    }
    if (!namedForOutput("earlier.txt") && readFile(scratch.path() / "earlier.txt") != kEarlierFile) {
        return "manifest run: earlier.txt changed without being named as an output";
    }
    if (!namedForOutput("names.dat") && readFile(scratch.path() / "names.dat") != bytes) {
        return "manifest run: names.dat changed without being named as an output";
    }
    if (refused) {
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.path())) ++entries;
        if (entries != 3) return "manifest run: a refused run created a file";
    }
    if (result.status == RunStatus::InputMissing) {
        // An empty path or one with a NUL byte names no file: it cannot be opened (22), and
        // "does not exist" would be wrong. Any other missing input data file is not created.
        if (parsed.inputPath.empty() || parsed.inputPath.find('\0') != std::string::npos) {
            return "manifest run: a path that names no file reported as a missing input data file";
        }
        if (std::filesystem::exists(scratch.path() / parsed.inputPath)) {
            return "manifest run: a missing input data file was created";
        }
    }
    return {};
}

}  // namespace morvex::fuzz
