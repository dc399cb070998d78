/*
 * Checks the report's opening preamble byte for byte: writePreamble writes into a StringSink, and
 * the expected text is built from records joined by lines(). The first case shows the whole
 * preamble: the banner, the path and three file-name records, a one-blank record, and the date
 * block. Table cases show how the input path splits into a directory record and a name record. A
 * relative path resolves against the current directory. The date block is also driven alone
 * through writeDateBlock, for every month and for months outside 1 to 12. inputRecords cuts
 * records 10 and 11 out of a whole preamble by counting CRLF endings.
 */
#include "legacy/Preamble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

// Each rule is five blanks and 73 rule characters. The static_assert stops an edit from changing
// either length without notice.
constexpr std::string_view kEqualsRule = "     =========================================================================";
constexpr std::string_view kHyphenRule = "     -------------------------------------------------------------------------";
static_assert(kEqualsRule.size() == 5 + 73 && kHyphenRule.size() == 5 + 73);

// A fixed moment, so the date line is the same on every run: March 01, 2024 at 09:05:07.
constexpr LocalDateTime kFirstOfMarch{2024, 3, 1, 9, 5, 7};

// An absolute directory in the platform's own spelling.
#ifdef _WIN32
#define RUN_DIRECTORY "C:\\data\\run\\"
#else
// The trailing separator is part of the expected path record, because the directory is printed
// with its separator.
#define RUN_DIRECTORY "/data/run/"
#endif

// A five-character version label arrives padded to 12, and its seven blanks end record 3.
TEST(Preamble, WritesBannerFileNamesBlankRecordAndDateBlock) {
    StringSink out;
    // The output path's trailing blanks are trimmed from its name record. The plot path lies in
    // another directory, yet only its name, plot.plt, is printed; the path record comes from the
    // input path alone.
    writePreamble(out,
                  {.versionLabel = "1.0.0       ", .inputPath = RUN_DIRECTORY "input.dat",
                   .outputPath = RUN_DIRECTORY "report.out   ", .plotPath = "/data/plots/plot.plt"},
                  kFirstOfMarch);
    // Record 14 is a single blank, not an empty record, so its CRLF follows one space.
    EXPECT_EQ(out.bytes(), lines({
        kEqualsRule,
        "",
        "                      MORVEX for Windows, Version 1.0.0       ",
        "",
        "                       A Program for Analysis of Foundation Settlement ",
        "",
        kEqualsRule,
        "",
        "",
        "     Path to file locations      : " RUN_DIRECTORY,
        "     Name of input data file     : input.dat",
        "     Name of output file         : report.out",
        "     Name of plot output file    : plot.plt",
        " ",
        kHyphenRule,
        "                          Time and Date of Analysis",
        kHyphenRule,
        "",
        "               Date:  March 01, 2024     Time:  09:05:07",
    }));
}

// One input path, with the directory record and the name record expected for it.
struct InputPathCase { const char* path; const char* directoryRecord; const char* nameRecord; };
// Each part is printed trimmed, directly after its label; an unresolvable path leaves the
// labels alone (with the blank that ends them).
constexpr InputPathCase kInputPathCases[] = {
    { RUN_DIRECTORY "input",
      "     Path to file locations      : " RUN_DIRECTORY,
      "     Name of input data file     : input" },
    { RUN_DIRECTORY "input.abcdefg",
      "     Path to file locations      : " RUN_DIRECTORY,
      "     Name of input data file     : input.abcd" },
    { RUN_DIRECTORY "soft clay .dat",
      "     Path to file locations      : " RUN_DIRECTORY,
      "     Name of input data file     : soft clay.dat" },
    { "",
      "     Path to file locations      : ",
      "     Name of input data file     : " },
};

// The two file-name records of the input path: records 10 and 11 of the preamble.
std::string inputRecords(std::string_view inputPath) {
    // The output and plot paths are short fixed names, so only the input path changes records 10
    // and 11.
    StringSink out;
    writePreamble(out,
                  {.versionLabel = "1.0.0       ", .inputPath = inputPath, .outputPath = "r.out", .plotPath = "p.plt"},
                  kFirstOfMarch);
    const std::string& bytes = out.bytes();
    std::size_t start = 0;
    // Records 1 to 9 are the rule, blank, banner, blank, subtitle, blank, rule, blank and blank.
    // Each pass steps past one CRLF, so after nine passes start is the first byte of record 10,
    // the path record.
    for (int record = 1; record < 10; ++record) start = bytes.find("\r\n", start) + 2;
    // The inner find ends record 10 and the outer find ends record 11. Adding 2 keeps record 11's
    // CRLF in the slice, so it compares with lines() of two records.
    const std::size_t end = bytes.find("\r\n", bytes.find("\r\n", start) + 2) + 2;
    return bytes.substr(start, end - start);
}

TEST(Preamble, PrintsTheInputPathPartsTrimmed) {
    // The same writer runs once per path; SCOPED_TRACE names the failing path.
    for (const InputPathCase& c : kInputPathCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(inputRecords(c.path), lines({c.directoryRecord, c.nameRecord}));
    }
}

TEST(Preamble, PrintsTheCurrentDirectoryForARelativeInputPath) {
    // The expected directory is the process's current directory, so the test follows wherever it
    // is run from.
    const std::string cwd = std::filesystem::current_path().string();
#ifdef _WIN32
    const std::string directory = cwd.back() == '\\' ? cwd : cwd + "\\";
#else
    // Only the POSIX root ends in a slash; any other directory gets one appended.
    const std::string directory = cwd == "/" ? cwd : cwd + "/";
#endif
    EXPECT_EQ(inputRecords("input.dat"), lines({"     Path to file locations      : " + directory,
                                                "     Name of input data file     : input.dat"}));
}

// A month number and the whole date line expected for it at day 1, 09:05:07.
struct MonthCase { int month; const char* dateLine; };
// One format per month, exactly one blank after the name.
constexpr MonthCase kMonthCases[] = {
    {  1, "               Date:  January 01, 2024     Time:  09:05:07"   },
    {  2, "               Date:  February 01, 2024     Time:  09:05:07"  },
    {  3, "               Date:  March 01, 2024     Time:  09:05:07"     },
    {  4, "               Date:  April 01, 2024     Time:  09:05:07"     },
    {  5, "               Date:  May 01, 2024     Time:  09:05:07"       },
    {  6, "               Date:  June 01, 2024     Time:  09:05:07"      },
    {  7, "               Date:  July 01, 2024     Time:  09:05:07"      },
    {  8, "               Date:  August 01, 2024     Time:  09:05:07"    },
    {  9, "               Date:  September 01, 2024     Time:  09:05:07" },
    { 10, "               Date:  October 01, 2024     Time:  09:05:07"   },
    { 11, "               Date:  November 01, 2024     Time:  09:05:07"  },
    { 12, "               Date:  December 01, 2024     Time:  09:05:07"  },
};

// The heading writeDateBlock writes before any date line: a hyphen rule, the title, a hyphen rule
// and an empty record.
const std::string kDateHeading = lines({kHyphenRule, "                          Time and Date of Analysis", kHyphenRule, ""});

TEST(Preamble, NamesEveryMonthWithTwoDigitDayAndTime) {
    for (const MonthCase& c : kMonthCases) {
        SCOPED_TRACE(c.month);
        StringSink out;
        // Only the month changes, so a failure points to that month's name.
        writeDateBlock(out, {2024, c.month, 1, 9, 5, 7});
        EXPECT_EQ(out.bytes(), kDateHeading + lines({c.dateLine}));
    }
    StringSink out;
    // The last day of a year at 23:59:00 shows a two-digit day other than 01 and seconds padded to
    // two digits.
    writeDateBlock(out, {1999, 12, 31, 23, 59, 0});
    EXPECT_EQ(out.bytes(), kDateHeading + lines({"               Date:  December 31, 1999     Time:  23:59:00"}));
}

TEST(Preamble, WritesNoDateLineForAMonthOutsideTheYear) {
    // Zero, 13 and a negative month all fall outside 1 to 12, and each leaves only the heading.
    for (const int month : {0, 13, -1}) {
        SCOPED_TRACE(month);
        StringSink out;
        writeDateBlock(out, {2024, month, 1, 9, 5, 7});
        EXPECT_EQ(out.bytes(), kDateHeading);
    }
}

}  // namespace
}  // namespace morvex
