#include "platform/FullPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace morvex {
namespace {

#ifndef _WIN32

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
        EXPECT_EQ(fullPath(c.path), std::optional<std::string>(c.expected));
    }
}

TEST(FullPath, TakesRelativePathsFromTheCurrentDirectory) {
    const std::string cwd = std::filesystem::current_path().string();
    const std::string prefix = cwd == "/" ? cwd : cwd + "/";
    EXPECT_EQ(fullPath("input.dat"), prefix + "input.dat");
    EXPECT_EQ(fullPath("./sub/../input.dat"), prefix + "input.dat");
}

TEST(FullPath, FailsForAnEmptyPathAndAboveTheLengthLimit) {
    EXPECT_EQ(fullPath(""), std::nullopt);
    const std::string atLimit = "/" + std::string(kMaxFullPathLength - 1, 'a');
    EXPECT_EQ(fullPath(atLimit), atLimit);
    EXPECT_EQ(fullPath(atLimit + "a"), std::nullopt);
    // The limit applies to the result, after collapsing.
    EXPECT_EQ(fullPath("/b/../" + atLimit.substr(1)), atLimit);
}

#endif

}  // namespace
}  // namespace morvex
