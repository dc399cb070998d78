// Hostile input: whatever the input data file or the manifest holds, a run returns a status
// with its message, writes only whole CR LF records, closes its files and keeps the files it
// was not asked to write. Each row states what the user sees.
#include "morvex/morvex.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/RunSequence.h"
#include "fuzz/FuzzHarness.h"
#include "support/ConsoleCapture.h"
#include "support/ScratchDirectory.h"

namespace morvex {
namespace {

using testing::ScratchDirectory;
using fuzz::mentionsNonFinite;
using fuzz::wholeRecords;

const std::string kEarlierPlot = "earlier plot\r\n";
const std::string kEarlierLog = "earlier log\r\n";

// The parts of a one-layer, one-curve, one-point, one-area problem, each a record of its own.
struct InputText {
    std::string title = "HOSTILE\n\n";
    std::string unitSystem = "1";
    std::string counts = "1 1 1 1";
    std::string layer = "1 2.0 120.0 1 1.0";
    std::string curve = "1 1\nSLOPE\n5.0";
    std::string point = "1 0.0 0.0 1";
    std::string area = "A1\n1 0.0 0.0 2.0 2.0 0.0 1.0 0.0";
    std::string piles = "0\n1";

    std::string text() const {
        return title + unitSystem + "\n" + counts + "\n" + layer + "\n" + curve + "\n" + point + "\n" + area + "\n" +
               piles + "\n";
    }
};

struct Outputs {
    LegacyRunOutcome result;
    std::string console, report, plot, log;
};

// Runs `input` as in.dat under a manifest naming out.txt, plot.txt and log.txt, whose plot
// file and run log hold an earlier run's content.
Outputs runInput(const std::string& input) {
    ScratchDirectory dir;
    dir.write("names.dat", testing::manifestText("in.dat", "out.txt", "plot.txt", "log.txt"));
    dir.write("in.dat", input);
    dir.write("plot.txt", kEarlierPlot);
    dir.write("log.txt", kEarlierLog);
    LegacyState state;
    StringSink console;
    Outputs out;
    out.result = runLegacyAnalysis(state, console, ManifestSource::NamesFile);
    out.console = console.bytes();
    out.report = dir.read("out.txt");
    out.plot = dir.read("plot.txt");
    out.log = dir.read("log.txt");
    EXPECT_EQ(dir.read("in.dat"), input) << "the input data file was changed";
    return out;
}

// What every run promises, whatever its status.
void expectWellFormed(const Outputs& out) {
    EXPECT_TRUE(wholeRecords(out.report)) << "report";
    EXPECT_TRUE(wholeRecords(out.plot)) << "plot file";
    EXPECT_TRUE(wholeRecords(out.log)) << "run log";
    EXPECT_TRUE(wholeRecords(out.console)) << "console";
    if (out.result.status == RunStatus::Done) {
        EXPECT_TRUE(out.result.message.empty());
        EXPECT_TRUE(out.report.ends_with("\r\n\f\r\n")) << "the report ends with its page eject";
        EXPECT_TRUE(out.plot.starts_with("LDS\r\n") && out.plot.ends_with("END\r\n"));
    } else {
        EXPECT_FALSE(out.result.message.empty());
        EXPECT_EQ(out.plot, kEarlierPlot) << "a failed run writes nothing to the plot file";
    }
}

std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

// Bytes 0x80 to 0xFF from a fixed linear congruential sequence: no line end, no blank.
std::string garbage(std::size_t size, unsigned seed) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(0x80u | ((seed >> 16) & 0x7Fu)));
    }
    return bytes;
}

InputText with(void (*change)(InputText&)) {
    InputText problem;
    change(problem);
    return problem;
}

struct InputCase {
    const char* name;
    std::string input;
    RunStatus status;
    std::string message;  // the run's message, whole
};

const std::string kMegabyte(1 << 20, '1');

// The messages are the run's own: statuses 23 to 27 write them on the report and the run log
// as well, and IMORVEX's caller gets the status.
const InputCase kInputCases[] = {
    {"empty file", "", RunStatus::InputReadError, "THE INPUT DATA FILE ENDS AFTER LINE 0 BEFORE THE TITLE"},
    {"NUL bytes, no line end", std::string(4096, '\0'), RunStatus::InputReadError,
     "THE INPUT DATA FILE ENDS AFTER LINE 1 BEFORE THE TITLE"},
    {"NUL bytes on lines", repeated(std::string(8, '\0') + "\n", 8), RunStatus::InputReadError,
     "LINE 3 OF THE INPUT DATA FILE: THE CODE OF THE UNIT SYSTEM IS NOT A VALID INTEGER"},
    {"binary garbage on lines", garbage(300, 1) + "\n" + garbage(300, 2) + "\n" + garbage(300, 3) + "\n",
     RunStatus::InputReadError, "LINE 3 OF THE INPUT DATA FILE: THE CODE OF THE UNIT SYSTEM IS NOT A VALID INTEGER"},
    {"binary garbage after the counts", with([](InputText& p) { p.layer = garbage(1000, 4); }).text(),
     RunStatus::InputReadError, "LINE 5 OF THE INPUT DATA FILE: THE NUMBER OF SOIL LAYER 1 IS NOT A VALID INTEGER"},
    {"title line of a megabyte", with([](InputText& p) { p.title = std::string(1 << 20, 'T') + "\n\n"; }).text(),
     RunStatus::Done, ""},
    {"a megabyte of blanks before a value", with([](InputText& p) { p.unitSystem = std::string(1 << 20, ' ') + "1"; }).text(),
     RunStatus::Done, ""},
    {"an integer of a million digits", with([](InputText& p) { p.unitSystem = kMegabyte; }).text(),
     RunStatus::InputReadError, "LINE 3 OF THE INPUT DATA FILE: THE CODE OF THE UNIT SYSTEM IS NOT A VALID INTEGER"},
    {"a real of a million digits", with([](InputText& p) { p.layer = "1 2.0 " + kMegabyte + " 1 1.0"; }).text(),
     RunStatus::InputReadError, "LINE 5 OF THE INPUT DATA FILE: THE UNIT WEIGHT OF SOIL LAYER 1 IS NOT A VALID NUMBER"},
    {"a real of a million decimals reads as zero",
     with([](InputText& p) { p.layer = "1 2.0 0." + std::string(1 << 20, '0') + "1 1 1.0"; }).text(), RunStatus::Done, ""},
    {"1e999", with([](InputText& p) { p.layer = "1 2.0 1e999 1 1.0"; }).text(), RunStatus::InputReadError,
     "LINE 5 OF THE INPUT DATA FILE: THE UNIT WEIGHT OF SOIL LAYER 1 IS NOT A VALID NUMBER"},
    {"-1e999", with([](InputText& p) { p.point = "1 -1e999 0.0 1"; }).text(), RunStatus::InputReadError,
     "LINE 9 OF THE INPUT DATA FILE: THE X COORDINATE OF SETTLEMENT POINT 1 IS NOT A VALID NUMBER"},
    {"nan", with([](InputText& p) { p.area = "A1\n1 0.0 0.0 nan 2.0 0.0 1.0 0.0"; }).text(), RunStatus::InputReadError,
     "LINE 11 OF THE INPUT DATA FILE: XLEN OF LOADED AREA 1 IS NOT A VALID NUMBER"},
    {"inf", with([](InputText& p) { p.curve = "1 1\nSLOPE\ninf"; }).text(), RunStatus::InputReadError,
     "LINE 8 OF THE INPUT DATA FILE: THE SLOPE OF COMPRESSIBILITY CURVE 1 IS NOT A VALID NUMBER"},
    {"2147483648 for an integer", with([](InputText& p) { p.point = "2147483648 0.0 0.0 1"; }).text(),
     RunStatus::InputReadError, "LINE 9 OF THE INPUT DATA FILE: THE NUMBER OF SETTLEMENT POINT 1 IS NOT A VALID INTEGER"},
    {"-2147483648 is an integer", with([](InputText& p) { p.point = "-2147483648 0.0 0.0 1"; }).text(), RunStatus::Done,
     ""},
    {"a layer count of -1", with([](InputText& p) { p.counts = "-1 1 1 1"; }).text(), RunStatus::CountOutOfRange,
     "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SOIL LAYERS = -1 IS OUTSIDE 0 TO 100"},
    {"a point count of 10^9", with([](InputText& p) { p.counts = "1 1 1000000000 1"; }).text(),
     RunStatus::CountOutOfRange, "LINE 4 OF THE INPUT DATA FILE: NUMBER OF SETTLEMENT POINTS = 1000000000 IS OUTSIDE 0 TO 250"},
    {"a pile group count of -1", with([](InputText& p) { p.piles = "-1\n1"; }).text(), RunStatus::CountOutOfRange,
     "LINE 12 OF THE INPUT DATA FILE: NUMBER OF PILE GROUPS = -1 IS OUTSIDE 0 TO 255 (LOADED AREAS AND PILE GROUPS "
     "TOGETHER AT MOST 256)"},
    {"a pile group count of 10^9", with([](InputText& p) { p.piles = "1000000000\n1"; }).text(),
     RunStatus::CountOutOfRange,
     "LINE 12 OF THE INPUT DATA FILE: NUMBER OF PILE GROUPS = 1000000000 IS OUTSIDE 0 TO 255 (LOADED AREAS AND PILE "
     "GROUPS TOGETHER AT MOST 256)"},
    {"a curve table of 48 points",
     with([](InputText& p) {
         p.curve = "1 48\nTABLE";
         for (int j = 1; j <= 48; ++j) p.curve.append("\n").append(std::to_string(j)).append(" ").append(std::to_string(j * 0.25));
     }).text(),
     RunStatus::Done, ""},
    {"a curve table of 49 points", with([](InputText& p) { p.curve = "1 49\nTABLE\n1 1"; }).text(),
     RunStatus::CurveTooLong, "A COMPRESSIBILITY CURVE DECLARES MORE THAN 48 POINTS"},
    {"a layer 1e30 deep", with([](InputText& p) { p.layer = "1 1e30 120.0 1 1.0"; }).text(), RunStatus::CountOutOfRange,
     "THE SOIL LAYERS NEED MORE THAN 775 SUBLAYERS (A PROFILE DEEPER THAN 387.5 LENGTH UNITS)"},
    {"a layer 387.5 deep: 775 sublayers", with([](InputText& p) { p.layer = "1 387.5 120.0 1 1.0"; }).text(),
     RunStatus::Done, ""},
    {"a layer 388 deep: 776 sublayers", with([](InputText& p) { p.layer = "1 388 120.0 1 1.0"; }).text(),
     RunStatus::CountOutOfRange, "THE SOIL LAYERS NEED MORE THAN 775 SUBLAYERS (A PROFILE DEEPER THAN 387.5 LENGTH UNITS)"},
    {"a layer bottom at -1e30 gets no sublayer", with([](InputText& p) { p.layer = "1 -1e30 120.0 1 1.0"; }).text(),
     RunStatus::Done, ""},
    {"an area 1e30 deep is off every boundary", with([](InputText& p) { p.area = "A1\n1 0 0 2 2 0 1 1e30"; }).text(),
     RunStatus::AreaErrors, "LOADED AREAS WITH A BAD SHAPE OR OFF A LAYER BOUNDARY (SEE THE REPORT)"},
    {"a rectangle of zero size", with([](InputText& p) { p.area = "R0\n1 0 0 0 0 0 1 0"; }).text(), RunStatus::Done, ""},
    // A negative diameter makes the elliptic modulus negative: values without meaning, but a
    // run that ends, without tripping the elliptic integrals' assertion.
    {"a circle of negative diameter", with([](InputText& p) { p.area = "C1\n2 0 0 -2 0 0 1 0"; p.point = "1 3 0 1"; }).text(),
     RunStatus::Done, ""},
    {"pile type 0", with([](InputText& p) { p.piles = "1\n0\n1 0 0 2 2 0.0 1.0 2.0 50"; }).text(), RunStatus::BadPileType,
     "LINE 13 OF THE INPUT DATA FILE: PILE TYPE = 0 IS NOT 1, 2 OR 3"},
    {"pile type 4", with([](InputText& p) { p.piles = "1\n4\n1 0 0 2 2 0.0 1.0 2.0 50"; }).text(), RunStatus::BadPileType,
     "LINE 13 OF THE INPUT DATA FILE: PILE TYPE = 4 IS NOT 1, 2 OR 3"},
    {"pile type 4 without pile groups", with([](InputText& p) { p.piles = "0\n4"; }).text(), RunStatus::Done, ""},
    {"a curve number naming no curve", with([](InputText& p) { p.layer = "1 2.0 120.0 2 1.0"; }).text(),
     RunStatus::BadReference, "SOIL LAYER 1: CURVE NUMBER = 2 IS OUTSIDE 1 TO 1"},
    {"a table strain of 100 percent", with([](InputText& p) { p.curve = "1 2\nTABLE\n1 1\n100 10"; }).text(),
     RunStatus::StrainTooLarge, "COMPRESSIBILITY CURVE 1, POINT 2: A STRAIN OF 100 PERCENT OR MORE"},
    {"the file ends inside the area block", with([](InputText& p) { p.area = "A1\n1 0.0 0.0"; p.piles = ""; }).text(),
     RunStatus::InputReadError, "THE INPUT DATA FILE ENDS AFTER LINE 12 BEFORE XLEN OF LOADED AREA 1"},
};

TEST(HostileInput, EveryInputGivesItsStatusAndMessage) {
    for (const InputCase& c : kInputCases) {
        SCOPED_TRACE(c.name);
        const Outputs out = runInput(c.input);
        EXPECT_EQ(out.result.status, c.status);
        EXPECT_EQ(out.result.message, c.message);
        expectWellFormed(out);
        const std::int32_t status = toInt(c.status);
        if (status >= 23 && status <= 27) {
            EXPECT_NE(out.report.find(c.message), std::string::npos) << "the report names the fault";
            EXPECT_NE(out.log.find(c.message), std::string::npos) << "the run log names the fault";
        }
        if (c.status == RunStatus::CurveTooLong) {
            EXPECT_EQ(out.log, kEarlierLog);
        }
    }
}

TEST(HostileInput, WholeGarbageFilesEndWithAReadError) {
    // Garbage with line ends anywhere: the message depends on where the first bad value
    // falls, the status does not.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::string bytes = garbage(2000, seed);
        for (std::size_t i = 0; i < bytes.size(); i += 37 + seed) bytes[i] = "\n\r\0 ,/*'"[seed % 8];
        const Outputs out = runInput(bytes);
        EXPECT_EQ(out.result.status, RunStatus::InputReadError) << out.result.message;
        EXPECT_TRUE(out.result.message.starts_with("LINE ") ||
                    out.result.message.starts_with("THE INPUT DATA FILE ENDS AFTER LINE "))
            << out.result.message;
        expectWellFormed(out);
    }
}

TEST(HostileInput, EveryShapeCodeOtherThanOneOrTwoIsListedAsIncorrect) {
    for (int shape = -5; shape <= 9; ++shape) {
        SCOPED_TRACE(shape);
        InputText problem;
        std::string id = "Q";
        id.append(std::to_string(shape + 5)).resize(4, ' ');
        problem.area = id + "\n" + std::to_string(shape) + " 0 0 2 2 0 1 0";
        const Outputs out = runInput(problem.text());
        expectWellFormed(out);
        // The heading, an empty record, then 10 blanks and the id in four columns.
        const std::string listed = "THE SHAPE IS INCORRECT FOR THESE LOADED AREAS:\r\n\r\n" + std::string(10, ' ') + id + "\r\n";
        if (shape == 1 || shape == 2) {
            EXPECT_EQ(out.result.status, RunStatus::Done);
            continue;
        }
        EXPECT_EQ(out.result.status, RunStatus::AreaErrors);
        EXPECT_NE(out.report.find(listed), std::string::npos);
        EXPECT_NE(out.log.find(listed), std::string::npos);
    }
}

// The report without its date line and its directory line, which depend on when and where
// the run took place.
std::string withoutRunSpecific(const std::string& report) {
    std::string kept = fuzz::withoutDateLine(report);
    const std::size_t at = kept.find("     Path to file locations      : ");
    if (at != std::string::npos) kept.erase(at, kept.find("\r\n", at) - at);
    return kept;
}

// The same problem with LF, CR LF, lone CR and mixed line ends (the last record without
// one): every output is the same, but for the date line of the report.
TEST(HostileInput, LineEndsDoNotChangeTheOutputs) {
    InputText problem;
    problem.counts = "1 1 2 1";
    problem.point = "1 0.0 0.0 1\n2 3.0 1.0 1";
    const std::string lf = problem.text();
    const Outputs expected = runInput(lf);
    ASSERT_EQ(expected.result.status, RunStatus::Done);
    std::string crlf, cr, mixed;
    for (std::size_t i = 0; i < lf.size(); ++i) {
        const bool end = lf[i] == '\n';
        crlf += end ? std::string("\r\n") : std::string(1, lf[i]);
        cr += end ? '\r' : lf[i];
        if (!end) {
            mixed += lf[i];
            continue;
        }
        // CR LF, LF and lone CR in turn; a lone CR before an LF would make one CR LF of two.
        const bool crBeforeLf = i + 1 < lf.size() && lf[i + 1] == '\n';
        mixed += i % 3 == 0 || (i % 3 == 2 && crBeforeLf) ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    mixed.pop_back();
    for (const std::string* input : {&crlf, &cr, &mixed}) {
        const Outputs out = runInput(*input);
        EXPECT_EQ(out.result.status, RunStatus::Done);
        EXPECT_EQ(withoutRunSpecific(out.report), withoutRunSpecific(expected.report));
        EXPECT_EQ(out.plot, expected.plot);
        EXPECT_EQ(out.log, expected.log);
        EXPECT_EQ(out.console, expected.console);
    }
}

// Values that come out of the computation infinite or NaN. Every writer shows them as a
// field of asterisks, like a value too wide for its field (F fields w asterisks, list-directed
// reals 15), so every file stays in its columns, and the run ends with status 0. The titles
// hold no word nan or inf, so none may appear in any output.
struct NonFiniteCase {
    const char* name;
    std::string input;
    const char* file;     // "report", "plot", "log" or "console"
    std::string record;   // a whole record of that file, without its CR LF
};

const NonFiniteCase kNonFiniteCases[] = {
    // OB = 0 on a logarithmic slope curve: log10(SF / 0) is infinite.
    {"zero overburden, settlement", with([](InputText& p) { p.layer = "1 2.0 0.0 1 1.0"; }).text(), "report",
     "          TOTAL(In.)********"},
    {"zero overburden, plot file", with([](InputText& p) { p.layer = "1 2.0 0.0 1 1.0"; }).text(), "plot",
     "  0.0000000E+00  0.0000000E+00***************"},
    // The corner factor overflows to inf / inf for a point this far from a rectangle.
    {"point 1e30 away, stress", with([](InputText& p) { p.point = "1 1e30 0.0 1"; }).text(), "report",
     "           0.25     ********"},
    {"point 1e8 away from a rotated rectangle",
     with([](InputText& p) { p.point = "1 1e8 1e8 1"; p.area = "A1\n1 0 0 2 2 0.5 1 0"; }).text(), "plot",
     "  1.0000000E+08  1.0000000E+08***************"},
    // A circle 1e30 away: its distance squared overflows, and the NaN modulus must not trip the
    // elliptic integrals' assertion, which would end a host built with assertions.
    {"circle 1e30 away", with([](InputText& p) { p.area = "C1\n2 1e30 0 2 0 0 1 0"; }).text(), "report",
     "          TOTAL(In.)********"},
    // A circle of diameter 0 at the point: 0 / 0 on its axis at its base.
    {"zero-diameter circle at the point", with([](InputText& p) { p.area = "C0\n2 0 0 0 0 0 1 0"; }).text(), "report",
     "          0.250     ********"},
    // A NaN final stress passes every comparison with the table: the lookup takes the last
    // point and warns, with the stress as asterisks, on the report and the run log.
    {"NaN stress on a table curve, report",
     with([](InputText& p) { p.curve = "1 2\nTABLE\n1 0.01\n2 100"; p.point = "1 1e30 0.0 1"; }).text(), "report",
     " THE CALCULATED STRESS **********"},
    {"NaN stress on a table curve, run log",
     with([](InputText& p) { p.curve = "1 2\nTABLE\n1 0.01\n2 100"; p.point = "1 1e30 0.0 1"; }).text(), "log",
     " THE CALCULATED STRESS **********"},
    // An S.I. unit weight of 1e37 becomes infinite when converted to a mass density.
    {"S.I. unit weight overflow, echo", with([](InputText& p) { p.unitSystem = "2"; p.layer = "1 2.0 1e37 1 1.0"; }).text(),
     "console", "           1***************           1   1.000000    "},
    {"S.I. unit weight overflow, Table 2",
     with([](InputText& p) { p.unitSystem = "2"; p.layer = "1 2.0 1e37 1 1.0"; }).text(), "report",
     "        1      0.25      0.50   1.00**********   1**********       0.000"},
};

TEST(HostileInput, ValuesThatAreNotFiniteShowAsAsterisks) {
    for (const NonFiniteCase& c : kNonFiniteCases) {
        SCOPED_TRACE(c.name);
        const Outputs out = runInput(c.input);
        EXPECT_EQ(out.result.status, RunStatus::Done) << out.result.message;
        expectWellFormed(out);
        const std::string& file = std::string(c.file) == "report" ? out.report
                                  : std::string(c.file) == "plot" ? out.plot
                                  : std::string(c.file) == "log"  ? out.log
                                                                  : out.console;
        EXPECT_NE(("\r\n" + file).find("\r\n" + c.record + "\r\n"), std::string::npos) << c.file;
        for (const std::string* any : {&out.report, &out.plot, &out.log, &out.console}) {
            EXPECT_FALSE(mentionsNonFinite(*any));
        }
    }
}

// ---------------------------------------------------------------------------------------
// The manifest. The scratch directory holds a valid in.dat, a file earlier.txt and a folder
// adir; names.dat is the row's.

const std::string kEarlierFile = "earlier content\r\n";

struct ManifestOutputs {
    LegacyRunOutcome result;
    std::string console;
};

ManifestOutputs runManifest(const ScratchDirectory& dir, const std::string& names) {
    dir.write("in.dat", InputText().text());
    dir.write("earlier.txt", kEarlierFile);
    std::filesystem::create_directory(dir.path() / "adir");
    if (!std::filesystem::is_directory(dir.path() / "names.dat")) dir.write("names.dat", names);
    LegacyState state;
    StringSink console;
    ManifestOutputs out;
    out.result = runLegacyAnalysis(state, console, ManifestSource::NamesFile);
    out.console = console.bytes();
    EXPECT_EQ(dir.read("in.dat"), InputText().text());
    return out;
}

std::string names(const std::string& input, const std::string& output, const std::string& plot,
                  const std::string& log) {
    return testing::manifestText(input, output, plot, log);
}

struct ManifestCase {
    const char* name;
    std::string names;
    RunStatus status;
    std::string console;  // a line the console shows, without its CR LF
    const char* created;  // a file the run must have written, or nullptr
};

const std::string k255(255, 'o');
const std::string k300 = std::string(255, 'p') + std::string(45, 'q');
const std::string k300Cut = k300.substr(0, 255);
const std::string k250(250, 'n');

const ManifestCase kManifestCases[] = {
    {"empty names.dat", "", RunStatus::ManifestError,
     " THE RUN MANIFEST names.dat ENDS BEFORE ITS EIGHTH RECORD OR CANNOT BE READ", nullptr},
    {"names.dat of NUL bytes", std::string(512, '\0'), RunStatus::ManifestError,
     " THE RUN MANIFEST names.dat ENDS BEFORE ITS EIGHTH RECORD OR CANNOT BE READ", nullptr},
    {"names.dat of garbage", garbage(2000, 9), RunStatus::ManifestError,
     " THE RUN MANIFEST names.dat ENDS BEFORE ITS EIGHTH RECORD OR CANNOT BE READ", nullptr},
    {"record 4 not an integer", "V\n\n\n1e999\nin.dat\nout.txt\nplot.txt\nlog.txt\n", RunStatus::ManifestError,
     " THE RUN MANIFEST names.dat ENDS BEFORE ITS EIGHTH RECORD OR CANNOT BE READ", nullptr},
#ifndef _WIN32  // the whole path is limited to 260 characters there
    {"an output path of 255 characters", names("in.dat", k255, "plot.txt", "log.txt"), RunStatus::Done, "",
     k255.c_str()},
    {"an output path of 300 characters opens its first 255", names("in.dat", k300, "plot.txt", "log.txt"),
     RunStatus::Done, "", k300Cut.c_str()},
    // Names whose full path passes 260 characters are compared too: otherwise the plot file
    // would overwrite the report.
    {"one new file named twice beyond 260 characters", names("in.dat", k250, "./" + k250, "log.txt"),
     RunStatus::SameFileTwice, " THE RUN NAMES ONE FILE FOR TWO PURPOSES: './" + k250 + "'", nullptr},
#endif
    {"an output path naming a folder", names("in.dat", "adir", "plot.txt", "log.txt"), RunStatus::FileOpenFailed,
     " CANNOT OPEN OR CREATE THE OUTPUT FILE: 'adir'", nullptr},
    {"an input path naming a folder", names("adir", "out.txt", "plot.txt", "log.txt"), RunStatus::FileOpenFailed,
     " CANNOT OPEN OR CREATE THE INPUT DATA FILE: 'adir'", "out.txt"},
    // An empty input path cannot be opened (22), like an empty output path; it is not a missing file.
    {"an empty input path", names("", "out.txt", "plot.txt", "log.txt"), RunStatus::FileOpenFailed,
     " CANNOT OPEN OR CREATE THE INPUT DATA FILE: ''", "out.txt"},
    // An input path with a NUL byte must not read the file named by the part before it.
    {"an input path holding a NUL byte", names(std::string("in.dat\0x", 8), "out.txt", "plot.txt", "log.txt"),
     RunStatus::FileOpenFailed, " CANNOT OPEN OR CREATE THE INPUT DATA FILE: '" + std::string("in.dat\0x", 8) + "'",
     "out.txt"},
    {"a plot path in a folder that is a file", names("in.dat", "out.txt", "earlier.txt/plot.txt", "log.txt"),
     RunStatus::FileOpenFailed, " CANNOT OPEN OR CREATE THE PLOT OUTPUT FILE: 'earlier.txt/plot.txt'", "out.txt"},
    {"the plot file and the run log one file", names("in.dat", "out.txt", "same.txt", "same.txt"),
     RunStatus::SameFileTwice, " THE RUN NAMES ONE FILE FOR TWO PURPOSES: 'same.txt'", nullptr},
    {"the report over the input data file", names("in.dat", "./in.dat", "plot.txt", "log.txt"),
     RunStatus::SameFileTwice, " THE RUN NAMES ONE FILE FOR TWO PURPOSES: './in.dat'", nullptr},
#ifndef _WIN32
    // A full disk: every write to /dev/full fails.
    {"a run log on a full disk", names("in.dat", "out.txt", "plot.txt", "/dev/full"), RunStatus::WriteFailed, "",
     "plot.txt"},
    {"a report on a full disk", names("in.dat", "/dev/full", "plot.txt", "log.txt"), RunStatus::WriteFailed, "",
     "log.txt"},
    // A device cannot be cut to length, and is not asked to be: a run log sent to /dev/null is
    // no write failure.
    {"a run log sent to /dev/null", names("in.dat", "out.txt", "plot.txt", "/dev/null"), RunStatus::Done, "",
     "plot.txt"},
#endif
};

TEST(HostileManifest, EveryManifestGivesItsStatusAndMessage) {
    for (const ManifestCase& c : kManifestCases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        const ManifestOutputs out = runManifest(dir, c.names);
        EXPECT_EQ(out.result.status, c.status) << out.result.message;
        if (!c.console.empty()) {
            EXPECT_NE(("\r\n" + out.console).find("\r\n" + c.console + "\r\n"), std::string::npos) << out.console;
            EXPECT_EQ(" " + out.result.message, c.console);
        }
        if (c.created != nullptr) {
            EXPECT_TRUE(wholeRecords(dir.read(c.created)));
            EXPECT_FALSE(dir.read(c.created).empty()) << c.created;
        }
        EXPECT_EQ(dir.read("earlier.txt"), kEarlierFile);
        if (c.status == RunStatus::ManifestError || c.status == RunStatus::SameFileTwice) {
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
            EXPECT_EQ(entries, 4u) << "names.dat, in.dat, earlier.txt and adir only";
        }
    }
}

TEST(HostileManifest, NamesDatAsAFolderIsAManifestError) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.path() / "names.dat");
    const ManifestOutputs out = runManifest(dir, "");
    EXPECT_EQ(out.result.status, RunStatus::ManifestError);
    EXPECT_EQ(out.console, "DATA ERRORS\r\n THE RUN MANIFEST names.dat IS MISSING OR CANNOT BE READ\r\n");
}

#ifndef _WIN32
// A report file without write permission. Root may write any file, so as root the run goes
// to a child process that gives root up first (and the test is skipped where it cannot).
TEST(HostileManifest, AReportWithoutWritePermissionIsAnOpenFailureAndKeepsItsContent) {
    ScratchDirectory dir;
    dir.write("locked.txt", kEarlierFile);
    ASSERT_EQ(::chmod((dir.path() / "locked.txt").c_str(), 0444), 0);
    const std::string manifest = names("in.dat", "locked.txt", "plot.txt", "log.txt");
    if (::geteuid() != 0) {
        const ManifestOutputs out = runManifest(dir, manifest);
        EXPECT_EQ(out.result.status, RunStatus::FileOpenFailed);
        EXPECT_EQ(out.result.message, "CANNOT OPEN OR CREATE THE OUTPUT FILE: 'locked.txt'");
    } else {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
        dir.write("in.dat", InputText().text());
        dir.write("names.dat", manifest);
        constexpr int kCannotDropRoot = 100;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() == 0) ::_exit(kCannotDropRoot);
            LegacyState state;
            StringSink console;
            const LegacyRunOutcome result = runLegacyAnalysis(state, console, ManifestSource::NamesFile);
            const bool named = result.message == "CANNOT OPEN OR CREATE THE OUTPUT FILE: 'locked.txt'";
            ::_exit(named ? toInt(result.status) : 1);
        }
        int waitStatus = 0;
        ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
        ASSERT_TRUE(WIFEXITED(waitStatus));
        if (WEXITSTATUS(waitStatus) == kCannotDropRoot) GTEST_SKIP() << "this process cannot give up root";
        EXPECT_EQ(WEXITSTATUS(waitStatus), toInt(RunStatus::FileOpenFailed));
    }
    EXPECT_EQ(dir.read("locked.txt"), kEarlierFile);
    EXPECT_FALSE(dir.exists("plot.txt") || dir.exists("log.txt"));
}
#endif

// Through the exported entry, with its console on the process's standard error.
TEST(HostileManifest, ImorvexReturnsTheStatusAndWritesTheMessageOnStandardError) {
    const struct {
        const char* name;
        std::string names;
        std::string input;
        std::int32_t status;
        const char* console;
    } cases[] = {
        {"names.dat of NUL bytes", std::string(64, '\0'), InputText().text(), 20, "DATA ERRORS\r\n"},
        {"an input of garbage", names("in.dat", "out.txt", "plot.txt", "log.txt"), garbage(100, 5), 23,
         "          EXECUTION IN PROGRESS\r\n"},
        {"an output folder", names("in.dat", "adir", "plot.txt", "log.txt"), InputText().text(), 22,
         " CANNOT OPEN OR CREATE THE OUTPUT FILE: 'adir'\r\n"},
        {"one file twice", names("in.dat", "out.txt", "out.txt", "log.txt"), InputText().text(), 29,
         " THE RUN NAMES ONE FILE FOR TWO PURPOSES: 'out.txt'\r\n"},
        {"a valid run after them", names("in.dat", "out.txt", "plot.txt", "log.txt"), InputText().text(), 0,
         "          EXECUTION IN PROGRESS\r\n"},
    };
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.path() / "adir");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("names.dat", c.names);
        dir.write("in.dat", c.input);
        std::string console;
        EXPECT_EQ(testing::imorvexWithConsole(console), c.status);
        EXPECT_NE(console.find(c.console), std::string::npos) << console;
    }
}

#ifndef _WIN32
// A standard error that is a pipe without a reader must not end the host with SIGPIPE on the
// "EXECUTION IN PROGRESS" line. The echo is lost; the run and the host go on.
TEST(HostileManifest, AConsolePipeWithoutReaderDoesNotEndTheHost) {
    ScratchDirectory dir;
    dir.write("names.dat", names("in.dat", "out.txt", "plot.txt", "log.txt"));
    dir.write("in.dat", InputText().text());
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const int savedError = ::dup(STDERR_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[1]);
    const std::int32_t status = IMORVEX(4, 0);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    EXPECT_EQ(status, 0);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

// A FIFO named as an output would block the run once its buffer fills: refused.
TEST(HostileManifest, AFifoIsNotOpenedAsAnOutput) {
    ScratchDirectory dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    const ManifestOutputs out = runManifest(dir, names("in.dat", "out.txt", "fifo", "log.txt"));
    EXPECT_EQ(out.result.status, RunStatus::FileOpenFailed);
    EXPECT_NE(out.console.find(" CANNOT OPEN OR CREATE THE PLOT OUTPUT FILE: 'fifo'"), std::string::npos);
}
#endif

}  // namespace
}  // namespace morvex
