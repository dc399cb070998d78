/*
 * Checks fullPath, which makes a path absolute by collapsing ".", ".." and repeated separators,
 * and returns an empty optional when it fails. On POSIX a relative name is prefixed with the
 * current directory. On Windows either separator is accepted, backslashes come out, the drive is
 * kept, and a name starting with one backslash takes the current drive. Both platforms refuse an
 * empty path and any result longer than kMaxFullPathLength, measured after collapsing.
 */
#include "platform/FullPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace morvex {
namespace {

#ifndef _WIN32

// Each row holds an input path and the exact string fullPath must return for it.
struct AbsoluteCase { const char* path; const char* expected; };
// Lexical collapse only: none of these directories has to exist.
constexpr AbsoluteCase kAbsoluteCases[] = {
    // path                                   expected
    { "/data/run/input.dat",                  "/data/run/input.dat" },
    { "/data/./run/../run/input.dat",         "/data/run/input.dat" },
    { "/data//run///input.dat",               "/data/run/input.dat" },
    { "/data/run/",                           "/data/run/"          },
    { "/../../x",                             "/x"                  },
    { "/",                                    "/"                   },
};

TEST(FullPath, CollapsesAbsolutePathsLexically) {
    for (const AbsoluteCase& c : kAbsoluteCases) {
        SCOPED_TRACE(c.path);
        // SCOPED_TRACE tags any failure with the row's input, so one failing row does not hide the
        // others.
        EXPECT_EQ(fullPath(c.path), std::optional<std::string>(c.expected));
    }
}

TEST(FullPath, TakesRelativePathsFromTheCurrentDirectory) {
    const std::string cwd = std::filesystem::current_path().string();
    // When the current directory is the root, appending "/" would give "//input.dat", so the root
    // itself is the prefix.
    const std::string prefix = cwd == "/" ? cwd : cwd + "/";
    EXPECT_EQ(fullPath("input.dat"), prefix + "input.dat");
    EXPECT_EQ(fullPath("./sub/../input.dat"), prefix + "input.dat");
}

TEST(FullPath, FailsForAnEmptyPathAndAboveTheLengthLimit) {
    EXPECT_EQ(fullPath(""), std::nullopt);
    // One "/" plus kMaxFullPathLength - 1 letters is exactly at the limit and must succeed. One
    // more letter must fail.
    const std::string atLimit = "/" + std::string(kMaxFullPathLength - 1, 'a');
    EXPECT_EQ(fullPath(atLimit), atLimit);
    EXPECT_EQ(fullPath(atLimit + "a"), std::nullopt);
    // The limit applies to the result, after collapsing.
    EXPECT_EQ(fullPath("/b/../" + atLimit.substr(1)), atLimit);
}

#else

struct AbsoluteCase { const char* path; const char* expected; };
// The system's full-path service: either separator, "." and ".." collapsed, the drive kept.
constexpr AbsoluteCase kAbsoluteCases[] = {
    // path                                  expected
    { "C:\\data\\run\\input.dat",              "C:\\data\\run\\input.dat"    },
    { "C:/data/./run/../run/input.dat",      "C:\\data\\run\\input.dat"    },
    { "d:\\data/run\\",                      "d:\\data\\run\\"             },
    { "C:\\..\\..\\x",                       "C:\\x"                       },
    { "\\\\server\\share\\a\\..\\b.dat",         "\\\\server\\share\\b.dat" },
};

TEST(FullPath, CollapsesAbsolutePaths) {
    for (const AbsoluteCase& c : kAbsoluteCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fullPath(c.path), std::optional<std::string>(c.expected));
    }
}

TEST(FullPath, TakesRelativeAndRootedPathsFromTheCurrentDirectoryAndDrive) {
    const std::string cwd = std::filesystem::current_path().string();
    // A drive root already ends in a backslash, and any other directory needs one added before the
    // name.
    const std::string prefix = cwd.back() == '\\' ? cwd : cwd + "\\";
    EXPECT_EQ(fullPath("input.dat"), prefix + "input.dat");
    EXPECT_EQ(fullPath(".\\sub/..\\input.dat"), prefix + "input.dat");
    // cwd.substr(0, 2) is the drive letter and colon, for example "C:" from "C:\work", so only the
    // drive comes from the current directory.
    EXPECT_EQ(fullPath("\\data\\input.dat"), cwd.substr(0, 2) + "\\data\\input.dat");
}

TEST(FullPath, FailsForAnEmptyPathAndAboveTheLengthLimit) {
    EXPECT_EQ(fullPath(""), std::nullopt);
    // The "C:\" prefix takes three characters, so this path is exactly kMaxFullPathLength long.
    const std::string atLimit = "C:\\" + std::string(kMaxFullPathLength - 3, 'a');
    EXPECT_EQ(fullPath(atLimit), atLimit);
    EXPECT_EQ(fullPath(atLimit + "a"), std::nullopt);
    // The limit applies to the result: a short relative name can make it too long.
    const std::string cwd = std::filesystem::current_path().string();
    const std::string prefix = cwd.back() == '\\' ? cwd : cwd + "\\";
    // At least one name character must fit after the prefix, or the relative-name check below
    // would mean nothing.
    ASSERT_LT(prefix.size(), kMaxFullPathLength);
    // The name fills prefix + name to exactly the limit. One more character fails even though the
    // input is only a bare relative name.
    const std::string name(kMaxFullPathLength - prefix.size(), 'a');
    EXPECT_EQ(fullPath(name), prefix + name);
    EXPECT_EQ(fullPath(name + "a"), std::nullopt);
}

#endif

}  // namespace
}  // namespace morvex
