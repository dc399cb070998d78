/*
 * Turns the argument list into a CommandLine with CLI11, under four subcommands: run, check,
 * convert and study. A study gives its arguments back untouched, and an argument list that does
 * not start with a subcommand or with help or version is taken as a run. CLI11 only stores the
 * run's option values as text. The parsers below then read them and check that they fit together,
 * once the whole line has been read. Every failure leaves its text in `error.message` and returns
 * nullopt.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <CLI/CLI.hpp>

#include "analysis/Analysis.h"

namespace morvex {

namespace {

constexpr const char* kDescription =
    "Computes the consolidation settlement of layered soil under loaded areas and pile groups.\n"
    "The input data file format is described in docs/input.md, the outputs in docs/outputs.md.";

constexpr const char* kFooter =
    "`morvex INPUT... [options]` is short for `morvex run INPUT... [options]`.\n"
    "`morvex run --help`, `morvex check --help`, `morvex convert --help` and `morvex study --help`\n"
    "describe each command; docs/cli.md has more.";

constexpr const char* kRunFooter =
    "Analyses each input data file (a folder stands for the *.dat files in it and its subfolders)\n"
    "and each JSON problem (named *.json; docs/problem-json.md), inputs in parallel, and writes\n"
    "beside each input (or into --outdir) its report (.out), plot file (.plt) and run log (.log),\n"
    "plus the outputs asked for (with a time analysis, also NAME.time.csv and NAME.time.svg); each\n"
    "under a temporary name until it is complete. Prints one summary row per input. The exit\n"
    "status is the worst (highest) run status met: 0 when every run completed; 2 for a command\n"
    "line it cannot take; 128 + the signal's number when interrupted (130 for Ctrl-C).";

constexpr const char* kCheckFooter =
    "Reads and checks each input data file without writing anything: every data error with the\n"
    "offending text quoted, and warnings for legal but suspicious input; each JSON problem\n"
    "(*.json) with every data error at its JSON pointer. The exit status is 0 when every input\n"
    "would run (warnings allowed), otherwise the worst data-error status.";

constexpr const char* kConvertFooter =
    "Reads the input data file as the run does and writes its problem in the JSON problem format\n"
    "(docs/problem-json.md), where data the input data file has no room for can be added.\n"
    "A JSON problem (*.json) goes the other way: it is written as an input data file for a host\n"
    "of the legacy engine, its soil parameters and water table as the curves and unit weights\n"
    "they make; a problem beyond the file's capacities is refused.\n"
    "An input with a data error writes nothing and exits with the run's status for it.";

std::string threadCountError(const std::string& value) {
    return "--threads needs a count from 0 (one per core) to " + std::to_string(kMaxThreads) + ", not '" + value +
           "'";
}

// from_chars into an unsigned count takes neither a sign nor blanks, so "-1" (let through by
// kOptionValue) and " 4" are refused. "8x" is refused because `end` stops at the x, and a count
// too large for 32 bits is refused through `fault`. The empty string means success.
std::string parseThreads(const std::string& value, std::uint32_t& count) {
    const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (value.empty() || fault != std::errc() || end != value.data() + value.size() || count > kMaxThreads) {
        return threadCountError(value);
    }
    return "";
}

// A size in bytes: a whole number with an optional K, M, G or T (thousand, million...; a
// trailing B allowed), such as 512M or 4G.
std::string parseMemorySize(const std::string& value, std::uint64_t& bytes) {
    // The units are decimal. "512MB" parses 512, leaves "MB", drops the B and scales by 1000000,
    // giving 512000000 bytes. A missing number ("G"), a zero count or a fraction such as "4.5G"
    // (its unit text ".5G" is longer than one letter) is refused.
    const std::string error = "--max-memory needs a size such as 512M or 4G (bytes, K, M, G, T), not '" + value + "'";
    std::uint64_t count = 0;
    const char* end = value.data() + value.size();
    const auto [rest, fault] = std::from_chars(value.data(), end, count);
    if (fault != std::errc() || rest == value.data() || count == 0) return error;
    std::string unit(rest, end);
    // Only one trailing B goes: "512BB" leaves "B", which the switch refuses, while a lone "B"
    // leaves no unit and scale 1.
    if (!unit.empty() && (unit.back() == 'B' || unit.back() == 'b')) unit.pop_back();
    std::uint64_t scale = 1;
    if (unit.size() == 1) {
        switch (unit[0]) {
            case 'K': case 'k': scale = 1000ull; break;
            case 'M': case 'm': scale = 1000000ull; break;
            case 'G': case 'g': scale = 1000000000ull; break;
            case 'T': case 't': scale = 1000000000000ull; break;
            default: return error;
        }
    } else if (!unit.empty()) {
        return error;
    }
    // Refuses a product that would wrap around. "20000000T" would need 2e19 bytes, more than
    // UINT64_MAX, so it is refused rather than wrapped to a small limit.
    if (count > UINT64_MAX / scale) return error;
    bytes = count * scale;
    return "";
}

// A number written whole, finite.
bool parseNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    // from_chars takes forms such as "1e3" but no leading '+' or blank. It reads "inf" and "nan"
    // as well, which the isfinite test then refuses.
    const auto [rest, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && rest == end && std::isfinite(value);
}

// A pure ratio between 0 and 1: 1/500, 1:500 or 0.002.
std::string parseLimit(const std::string& value, std::vector<double>& limits) {
    const std::string error = "--distortion-limit needs a ratio above 0 and below 1, such as 1/500 or 0.002, not '" +
                              value + "'";
    double ratio = 0.0;
    // The first slash or colon splits the value, so "1:500" gives 1 over 500, a ratio of 0.002. In
    // "1/2/3" the denominator text "2/3" fails parseNumber.
    const std::size_t slash = value.find_first_of("/:");
    if (slash != std::string::npos) {
        double numerator = 0.0;
        double denominator = 0.0;
        if (!parseNumber(std::string_view(value).substr(0, slash), numerator) ||
            !parseNumber(std::string_view(value).substr(slash + 1), denominator) || !(denominator > 0.0)) {
            return error;
        }
        ratio = numerator / denominator;
    } else if (!parseNumber(value, ratio)) {
        return error;
    }
    // The interval is open: 0, 1, 2/2 and a negative numerator are all refused.
    if (!(ratio > 0.0 && ratio < 1.0)) return error;
    limits.push_back(ratio);
    return "";
}

// Vertices "x,y" separated by blanks (or semicolons), two distinct ones at least.
std::string parseSection(const std::string& value, std::vector<std::vector<SectionVertex>>& sections) {
    const std::string error = "--section needs two or more vertices x,y apart from each other, separated by blanks, "
                              "such as \"0,0 30,0 30,60\", not '" + value + "'";
    std::vector<SectionVertex> vertices;
    std::size_t at = 0;
    while (true) {
        // Blanks, tabs and semicolons all separate vertices, and runs of them count as one. A
        // value of separators only leaves `vertices` empty.
        at = value.find_first_not_of(" \t;", at);
        if (at == std::string::npos) break;
        // `find_first_of` gives npos for the last vertex, and min turns that into the string's
        // end.
        const std::size_t end = std::min(value.find_first_of(" \t;", at), value.size());
        const std::string_view vertex = std::string_view(value).substr(at, end - at);
        const std::size_t comma = vertex.find(',');
        SectionVertex parsed;
        // A vertex needs a comma with one whole number on each side. "30,0,5" fails because its y
        // text "0,5" does not parse whole.
        if (comma == std::string_view::npos || !parseNumber(vertex.substr(0, comma), parsed.x) ||
            !parseNumber(vertex.substr(comma + 1), parsed.y)) {
            return error + ": '" + std::string(vertex) + "' is no vertex";
        }
        vertices.push_back(parsed);
        at = end;
    }
    // Each vertex parsed, but the line's length is not above 0. This error quotes only the whole
    // value.
    if (!(sectionLength(vertices) > 0.0)) return error;
    sections.push_back(std::move(vertices));
    return "";
}

std::string parseInstructionSet(const std::string& value, std::optional<InstructionSet>& set) {
    // `set` is assigned even when the processor cannot run it, but the caller returns nullopt on
    // any error text.
    set = instructionSetNamed(value);
    if (!set) return "--instruction-set needs scalar, sse2, avx2 or avx512, not '" + value + "'";
    if (!isSupported(*set)) return "this processor cannot run the instruction set " + value;
    return "";
}

// The value of an option that takes one: never empty, and never an option itself, so that
// `--outdir --help` or `--report --csv` cannot make a folder or a file of that name (a file
// whose name starts with - is written ./-name; - alone is standard output, and -1 a
// number that the option's own check judges).
const CLI::Validator kOptionValue(
    [](std::string& value) -> std::string {
        if (value.empty()) return "an empty value";
        // Only the second character is tested: "-5" and "-1x" pass as numbers, "-" alone passes as
        // standard output, and "-q" or "--help" are refused.
        const bool number = value.size() > 1 && value[1] >= '0' && value[1] <= '9';
        if (value.size() > 1 && value[0] == '-' && !number) return "'" + value + "' is an option, not a value";
        return "";
    },
    "", "OptionValue");

// The differential-settlement options' values, as given, parsed after the whole line is read.
struct DifferentialArguments {
    std::vector<std::string> limits;
    std::vector<std::string> sections;
    std::string step;
};

void addRunOptions(CLI::App& run, CommandLine& line, std::string& threads, std::string& instructionSet,
                   std::vector<std::uint32_t>& grid, std::string& maxMemory, DifferentialArguments& differential) {
    // Positional inputs and the flags are bound straight into `line`. The text options are bound
    // to the caller's strings and parsed after CLI11 returns.
    run.add_option("inputs", line.inputs, "input data files, JSON problems (*.json), or folders searched for *.dat files")
        ->required()
        ->type_name("INPUT");
    run.add_option("--outdir", line.outdir, "write every output into DIR (created when missing)")
        ->type_name("DIR")
        ->check(kOptionValue);
    run.add_option("--report", line.reportPath, "the report's name, or - for standard output (one input)")
        ->type_name("FILE")
        ->check(kOptionValue);
    run.add_option("--plot", line.plotPath, "the plot file's name, or - for standard output (one input)")
        ->type_name("FILE")
        ->check(kOptionValue);
    run.add_option("--log", line.logPath, "the run log's name, or - for standard output (one input)")
        ->type_name("FILE")
        ->check(kOptionValue);
    run.add_flag("--csv", line.csv, "also write NAME.points.csv and NAME.sublayers.csv (and NAME.time.csv)");
    run.add_flag("--json", line.json,
                 "also write NAME.json (NAME.results.json for a JSON problem): the problem and its results");
    run.add_flag("--svg", line.svg,
                 "also write NAME.svg: a plan view of the loads and points (and NAME.time.svg: settlement "
                 "against time)");
    // Exactly two counts. Their range and the need for --svg are checked in parseCommandLine.
    run.add_option("--grid", grid,
                   "with --svg: contours from an extra NX x NY grid over the loads, refined near their rims")
        ->expected(2)
        ->type_name("NX NY");
    run.add_flag("--label-points", line.labelPoints,
                 "with --svg: label every point that has room (by default beyond 60 points only the largest)");
    run.add_option("--threads", threads, "compute on N threads (0: one per core, the default)")
        ->type_name("N")
        ->check(kOptionValue);
    run.add_option("--instruction-set", instructionSet, "scalar, sse2, avx2 or avx512 (default: the widest)")
        ->type_name("NAME")
        ->check(kOptionValue);
    run.add_option("--max-memory", maxMemory,
                   "refuse analyses whose results would need more than SIZE (such as 4G; default: "
                   "three quarters of the machine's memory)")
        ->type_name("SIZE")
        ->check(kOptionValue);
    run.add_flag("--differential", line.differential,
                 "add differential settlement to the outputs asked for: NAME.distortion.csv and NAME.rigid.csv "
                 "(--csv), a differential item (--json), NAME.distortion.svg (--svg)");
    // Without extra arguments each --distortion-limit takes one value, so a following word is an
    // input, not a second limit.
    run.add_option("--distortion-limit", differential.limits,
                   "an angular distortion to mark, such as 1/500 (repeatable; implies --differential)")
        ->type_name("RATIO")
        ->check(kOptionValue)
        ->allow_extra_args(false);
    // As with the limits, each --section takes exactly one quoted value, and repeating the option
    // adds a section.
    run.add_option("--section", differential.sections,
                   "a line in plan whose settlement profile is analysed, its vertices \"X,Y X,Y ...\" in ft or m "
                   "(repeatable; implies --differential)")
        ->type_name("\"X,Y X,Y ...\"")
        ->check(kOptionValue)
        ->allow_extra_args(false);
    run.add_option("--section-step", differential.step,
                   "spacing of a section's samples, ft or m (default: a fiftieth of each section)")
        ->type_name("D")
        ->check(kOptionValue);
    run.add_flag("--diagonals", line.diagonals,
                 "count the diagonals of the grid's cells as neighbours too (implies --differential)");
    run.add_flag("--echo", line.echo, "show the console echo of each input on standard error");
    run.add_flag("-q,--quiet", line.quiet, "print errors only: no progress, no summary");
}

// The differential options, parsed; --differential implied by any of them.
std::string parseDifferential(const DifferentialArguments& given, CommandLine& line) {
    // Stops at the first bad limit. Limits already pushed stay in `line`, but the caller then
    // returns nullopt.
    for (const std::string& limit : given.limits) {
        if (std::string error = parseLimit(limit, line.distortionLimits); !error.empty()) return error;
    }
    // Sorting and removing duplicates merges equal ratios: "1/500" and "0.002" both parse to the
    // same double, so one limit is kept.
    std::sort(line.distortionLimits.begin(), line.distortionLimits.end());
    line.distortionLimits.erase(std::unique(line.distortionLimits.begin(), line.distortionLimits.end()),
                                line.distortionLimits.end());
    for (const std::string& section : given.sections) {
        if (std::string error = parseSection(section, line.sections); !error.empty()) return error;
    }
    if (!given.step.empty()) {
        if (!parseNumber(given.step, line.sectionStep) || !(line.sectionStep > 0.0)) {
            return "--section-step needs a length above 0, not '" + given.step + "'";
        }
        // A step without any section is refused, and so is a step that is not above 0.
        if (line.sections.empty()) return "--section-step spaces the samples of a --section: add one";
    }
    // Each section's sample count comes from the step actually used, so a section with the default
    // step is checked too.
    for (std::size_t s = 0; s < line.sections.size(); ++s) {
        const std::size_t count = sampleCount(line.sections[s], sectionStepOf(line, line.sections[s]));
        if (count > kMaxSectionSamples) {
            return "--section-step " + given.step + " samples section " + std::to_string(s + 1) + " at " +
                   std::to_string(count) + " points; at most " + std::to_string(kMaxSectionSamples);
        }
    }
    // Limits, sections or --diagonals each turn on --differential, so the output check below
    // applies to them as well.
    if (!line.distortionLimits.empty() || !line.sections.empty() || line.diagonals) line.differential = true;
    if (line.differential && !line.csv && !line.json && !line.svg) {
        return "differential settlement is written with the outputs asked for: add --csv, --json or --svg";
    }
    return "";
}

}  // namespace

double sectionStepOf(const CommandLine& line, const std::vector<SectionVertex>& vertices) {
    // With no --section-step, each section is sampled at a fiftieth of its own length: a section
    // 100 long gets a step of 2.
    return line.sectionStep > 0.0 ? line.sectionStep : sectionLength(vertices) / 50.0;
}

std::string withExtension(const std::string& path, const std::string& extension) {
    // Both separators count, so Windows and POSIX paths both work.
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t period = path.find_last_of('.');
    // a leading period names a hidden file, not an extension
    if (period != std::string::npos && period > nameStart) return path.substr(0, period) + extension;
    return path + extension;
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, CommandLineError& error) {
    CommandLine line;
    std::string threads;
    std::string instructionSet;
    std::vector<std::uint32_t> grid;
    std::string maxMemory;
    DifferentialArguments differential;

    CLI::App app(kDescription, "morvex");
    app.set_version_flag("--version", std::string("morvex ") + MORVEX_VERSION_TEXT);
    // No subcommand is allowed by CLI11 here: an empty line and the older form are handled below.
    app.require_subcommand(0, 1);
    app.footer(kFooter);
    CLI::App* run = app.add_subcommand("run", "analyse input data files and write their outputs");
    run->footer(kRunFooter);
    addRunOptions(*run, line, threads, instructionSet, grid, maxMemory, differential);
    CLI::App* check = app.add_subcommand("check", "check input data files without writing anything");
    check->footer(kCheckFooter);
    check->add_option("inputs", line.inputs, "input data files, JSON problems (*.json), or folders searched for *.dat files")
        ->required()
        ->type_name("INPUT");
    check->add_flag("-q,--quiet", line.quiet, "print errors and warnings only, no summary");
    CLI::App* convert = app.add_subcommand(
        "convert", "write an input data file's problem as a JSON problem file, or a JSON problem as an input data file");
    convert->footer(kConvertFooter);
    std::string convertInput;
    convert->add_option("input", convertInput, "the input data file (or JSON problem)")->required()->type_name("INPUT");
    convert->add_option("output", line.convertOutput,
                        "the JSON problem file (or input data file) to write (- for standard output)")
        ->required()
        ->type_name("OUTPUT");
    convert->add_flag("-q,--quiet", line.quiet, "print errors only");
    // Listed in the help; its arguments are the study module's, which parses them itself.
    app.add_subcommand("study", "run a study of uncertain soil items on a Dask cluster (docs/studies.md)");
    // Checked before parsing so that CLI11 never sees the study's arguments and cannot refuse
    // options it does not know.
    if (!args.empty() && args[0] == "study") {
        line.command = Command::Study;
        line.studyArguments.assign(args.begin() + 1, args.end());
        return line;
    }

    // The older form, `morvex INPUT [options]`, is a run.
    std::vector<std::string> given = args;
    const bool helpOrVersion = !given.empty() && (given[0] == "-h" || given[0] == "--help" || given[0] == "--version");
    // "morvex --csv a.dat" becomes "run --csv a.dat". A leading -h, --help or --version stays at
    // the top level, so it gives the general help or the version.
    if (!given.empty() && !helpOrVersion && given[0] != "run" && given[0] != "check" &&
        given[0] != "convert") {
        given.insert(given.begin(), "run");
    }

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(given.rbegin(), given.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        line.command = Command::Help;
        line.help = app.help();
        // When help is asked for after a subcommand, that subcommand's help replaces the general
        // one.
        for (CLI::App* sub : {run, check, convert}) {
            if (sub->parsed()) line.help = sub->help();
        }
        return line;
    } catch (const CLI::CallForVersion&) {
        line.command = Command::Version;
        return line;
    } catch (const CLI::ParseError& e) {
        error.message = std::string(e.what()) + " (try --help)";
        return std::nullopt;
    }
    // No arguments at all parses cleanly, since no subcommand is required, and shows the general
    // help.
    if (given.empty()) {
        line.command = Command::Help;
        line.help = app.help();
        return line;
    }
    // A run is what remains when neither check nor convert was parsed, which includes the implicit
    // run.
    line.command = check->parsed() ? Command::Check : convert->parsed() ? Command::Convert : Command::Run;
    // Convert's single input goes into `inputs`, so the later steps find it where they find the
    // other commands' inputs.
    if (line.command == Command::Convert) line.inputs = {convertInput};
    // The text options and cross-checks below belong to the run alone.
    if (line.command != Command::Run) return line;

    if (!threads.empty()) {
        error.message = parseThreads(threads, line.threads);
        if (!error.message.empty()) return std::nullopt;
    }
    if (!maxMemory.empty()) {
        error.message = parseMemorySize(maxMemory, line.maxMemory);
        if (!error.message.empty()) return std::nullopt;
    }
    if (!instructionSet.empty()) {
        error.message = parseInstructionSet(instructionSet, line.instructionSet);
        if (!error.message.empty()) return std::nullopt;
    }
    if (!grid.empty()) {
        // When `grid` is not empty it holds two counts, by `expected(2)`. Each must be from 2 to
        // 2000.
        if (grid[0] < 2 || grid[1] < 2 || grid[0] > 2000 || grid[1] > 2000) {
            error.message = "--grid needs two counts from 2 to 2000";
            return std::nullopt;
        }
        if (!line.svg) {
            error.message = "--grid draws contours in the plan view: add --svg";
            return std::nullopt;
        }
        line.gridColumns = grid[0];
        line.gridRows = grid[1];
    }
    error.message = parseDifferential(differential, line);
    if (!error.message.empty()) return std::nullopt;
    if (line.labelPoints && !line.svg) {
        error.message = "--label-points labels the points of the plan view: add --svg";
        return std::nullopt;
    }
    // Explicit names fit one input only. With two or more inputs their outputs would share one
    // name.
    const bool named = !line.reportPath.empty() || !line.plotPath.empty() || !line.logPath.empty();
    if (named && line.inputs.size() > 1) {
        error.message = "--report, --plot and --log name the outputs of one input; use --outdir for many";
        return std::nullopt;
    }
    for (const std::string* path : {&line.reportPath, &line.plotPath, &line.logPath}) {
        // "-" is allowed with --outdir: it names standard output, not a file in the folder.
        if (!path->empty() && *path != "-" && !line.outdir.empty()) {
            error.message = "--outdir and a named output (" + *path + ") cannot be combined";
            return std::nullopt;
        }
    }
    // Each comparison adds 1 when true, so "--report - --log -" counts 2 and is refused.
    const int toStandardOutput = (line.reportPath == "-") + (line.plotPath == "-") + (line.logPath == "-");
    if (toStandardOutput > 1) {
        error.message = "only one output can go to standard output";
        return std::nullopt;
    }
    return line;
}

}  // namespace morvex
