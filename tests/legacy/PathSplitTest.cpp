/*
 * Checks the path split into drive, directory, name and extension. splitAbsolutePath takes an
 * explicit Windows flag and is tested on a fixed table. splitPath trims the field and resolves it
 * against the current directory, so its expectations depend on the platform and are guarded by
 * _WIN32. A field that cannot be resolved gives four empty parts.
 */
#include "legacy/PathSplit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FullPath.h"

namespace morvex {
namespace {

// Each case gives a path, whether Windows rules apply, and the four parts expected.
struct SplitCase { const char* path; bool windows; const char* drive; const char* directory; const char* name; const char* extension; };
// Drive, directory up to the last separator, name up to the last period of the last
// component, extension cut to a period and four characters.
constexpr SplitCase kSplitCases[] = {
    // path                              windows  drive  directory             name            extension
    { "/data/run/input.dat",             false,   "",    "/data/run/",         "input",        ".dat"  },
    { "/data/run/input",                 false,   "",    "/data/run/",         "input",        ""      },
    { "/data/run/input.abcdefg",         false,   "",    "/data/run/",         "input",        ".abcd" },
    { "/data/run/input.",                false,   "",    "/data/run/",         "input",        "."     },
    { "/data/v1.2/input",                false,   "",    "/data/v1.2/",        "input",        ""      },
    { "/data/archive.tar.gz",            false,   "",    "/data/",             "archive.tar",  ".gz"   },
    { "/",                               false,   "",    "/",                  "",             ""      },
    { "C:\\dir\\name.ext",               false,   "",    "",                   "C:\\dir\\name", ".ext"  },
    { "C:\\dir\\name.ext",               true,    "C:",  "\\dir\\",            "name",         ".ext"  },
    { "C:/dir/sub/name.ext",             true,    "C:",  "/dir/sub/",          "name",         ".ext"  },
    { "d:\\mixed/sep\\name",             true,    "d:",  "\\mixed/sep\\",      "name",         ""      },
    { "\\\\server\\share\\name.ext",     true,    "",    "\\\\server\\share\\", "name",        ".ext"  },
    { "/no/drive/name.longext",          true,    "",    "/no/drive/",         "name",         ".long" },
};

TEST(PathSplit, SplitsIntoDriveDirectoryNameAndExtension) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.path);
        // Without the Windows flag, colons and backslashes are ordinary characters. The case
        // "C:\\dir\\name.ext" therefore has no separator and yields the whole prefix as its name.
        // A period inside "v1.2" belongs to the directory, and "archive.tar.gz" splits at its last
        // period. A UNC path keeps its server and share in the directory and has no drive.
        const PathParts parts = splitAbsolutePath(c.path, c.windows);
        EXPECT_EQ(parts.drive, c.drive);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.extension, c.extension);
    }
}

TEST(PathSplit, CutsDirectoryAndNameTo256Characters) {
    const std::string directory = "/" + std::string(300, 'd') + "/";
    const std::string name(300, 'n');
    // The directory is 302 characters: a slash, 300 d's and a slash. It is cut to its first 256,
    // which loses the trailing separator. The 300-character name is cut to 256, and the extension
    // is kept whole.
    const PathParts parts = splitAbsolutePath(directory + name + ".dat", false);
    EXPECT_EQ(parts.directory, directory.substr(0, 256));
    EXPECT_EQ(parts.name, std::string(256, 'n'));
    EXPECT_EQ(parts.extension, ".dat");
}

#ifndef _WIN32

TEST(PathSplit, TrimsTheFieldAndResolvesARelativePath) {
    const std::string cwd = std::filesystem::current_path().string();
    // The trailing blanks of the fixed-width field are trimmed before the relative name is
    // resolved against the current directory.
    const PathParts parts = splitPath("input.dat      ");
    EXPECT_EQ(parts.drive, "");
    // When the current directory is the root "/", no second separator is added.
    EXPECT_EQ(parts.directory, cwd == "/" ? cwd : cwd + "/");
    EXPECT_EQ(parts.name, "input");
    EXPECT_EQ(parts.extension, ".dat");
}

#else

TEST(PathSplit, TrimsTheFieldAndResolvesARelativePathWithItsDrive) {
    const std::string cwd = std::filesystem::current_path().string();  // e.g. C:\\users\\me\\Temp
    const PathParts parts = splitPath("input.dat      ");
    // The drive is the first two characters of the current directory, such as "C:". The rest is
    // the directory, with a backslash appended when it lacks one.
    EXPECT_EQ(parts.drive, cwd.substr(0, 2));
    EXPECT_EQ(parts.directory, cwd.back() == '\\' ? cwd.substr(2) : cwd.substr(2) + "\\");
    EXPECT_EQ(parts.name, "input");
    EXPECT_EQ(parts.extension, ".dat");
}

TEST(PathSplit, SplitsAForwardSlashPathWithWindowsSemantics) {
    const PathParts parts = splitPath("C:/data/run/input.dat");
    EXPECT_EQ(parts.drive, "C:");
    // Windows rules turn the forward slashes into backslashes in the directory.
    EXPECT_EQ(parts.directory, "\\data\\run\\");
    EXPECT_EQ(parts.name, "input");
    EXPECT_EQ(parts.extension, ".dat");
}

#endif

TEST(PathSplit, GivesEmptyPartsWhenThePathCannotBeResolved) {
#ifdef _WIN32
    const std::string root = "C:\\";
#else
    const std::string root = "/";
#endif
    // The root plus kMaxFullPathLength characters is longer than the limit by the root's length.
    const std::string tooLong = root + std::string(kMaxFullPathLength, 'a');
    // An all-blank field trims to nothing. Both this field and the too-long path give four empty
    // parts.
    for (const std::string& field : {std::string(256, ' '), tooLong}) {
        const PathParts parts = splitPath(field);
        EXPECT_EQ(parts.drive, "");
        EXPECT_EQ(parts.directory, "");
        EXPECT_EQ(parts.name, "");
        EXPECT_EQ(parts.extension, "");
    }
}

}  // namespace
}  // namespace morvex
