/*
 * studyPackageFolder checks each candidate folder for morvex/study/__main__.py. runStudyCommand
 * takes the first that has it, puts it in front of PYTHONPATH, and execs the interpreter with -m
 * morvex.study and the user's arguments. Each return gives kCannotStart after a message on
 * standard error; on Windows the command only says what to run.
 */
#include "cli/StudyCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace morvex {

namespace {

constexpr int kCannotStart = 1;

}  // namespace

std::string studyPackageFolder(const StudyHost& host) {
    for (const std::string& folder : host.packageFolders) {
        std::error_code error;
        // The error_code form makes an unreadable folder a miss rather than an exception.
        if (!folder.empty() && std::filesystem::is_regular_file(
                                   std::filesystem::path(folder) / "morvex" / "study" / "__main__.py", error)) {
            return folder;
        }
    }
    return {};
}

int runStudyCommand(const std::vector<std::string>& arguments, const StudyHost& host) {
    if (host.interpreter.empty()) {
        std::fputs("morvex study: this morvex was built without its Python package, which runs studies "
                   "(build it with Python's development headers and pybind11: docs/studies.md)\n",
                   stderr);
        return kCannotStart;
    }
#if defined(_WIN32)
    (void)arguments;
    std::fprintf(stderr, "morvex study: run `%s -m morvex.study` on this system\n", host.interpreter.c_str());
    return kCannotStart;
#else
    const std::string folder = studyPackageFolder(host);
    if (folder.empty()) {
        std::fputs("morvex study: the Python package is not where this morvex was built or installed to put it "
                   "(build it, or `make install`)\n",
                   stderr);
        return kCannotStart;
    }
    const char* given = std::getenv("PYTHONPATH");
    // A folder "/opt/m" and a given "/x" make "/opt/m:/x". An empty given value is dropped, so no
    // empty entry is added.
    const std::string path = given != nullptr && *given != '\0' ? folder + ":" + given : folder;
    if (setenv("PYTHONPATH", path.c_str(), 1) != 0) {
        std::fprintf(stderr, "morvex study: cannot set PYTHONPATH: %s\n", std::strerror(errno));
        return kCannotStart;
    }
    std::vector<std::string> words = {host.interpreter, "-m", "morvex.study"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into words, which must stay alive until execv.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Buffered output would be lost when exec replaces the process.
    std::fflush(nullptr);
    execv(host.interpreter.c_str(), argv.data());
    // execv returns only when it failed, with errno set.
    std::fprintf(stderr, "morvex study: cannot start the Python interpreter %s: %s\n", host.interpreter.c_str(),
                 std::strerror(errno));
    return kCannotStart;
#endif
}

}  // namespace morvex
