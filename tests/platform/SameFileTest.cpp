#include "platform/SameFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "support/ScratchDirectory.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace morvex {
namespace {

using testing::ScratchDirectory;

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// a.txt, b.txt, dir/old.txt and hard.txt (a hard link to a.txt) exist, dir/sub is an empty
// directory; no name holding "new" exists.
void makeFiles(const ScratchDirectory& dir) {
    std::filesystem::create_directories(dir.path() / "dir" / "sub");
    dir.write("a.txt", "a");
    dir.write("b.txt", "b");
    dir.write("dir/old.txt", "old");
    std::filesystem::create_hard_link(dir.path() / "a.txt", dir.path() / "hard.txt");
}

enum class LinkKind : bool { File, Directory };

// A symbolic link `link` to `target`. libstdc++ for mingw-w64 makes none (ENOSYS); the system
// makes them for privileged accounts and, with the second flag, in developer mode.
std::error_code makeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link,
                                 LinkKind kind) {
    std::error_code error;
#ifdef _WIN32
    const DWORD flags = kind == LinkKind::Directory ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        CreateSymbolicLinkW(link.c_str(), target.c_str(), flags)) {  // before Windows 10 1703
        // Wine reports success and makes nothing.
        if (GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) return error;
        SetLastError(ERROR_NOT_SUPPORTED);
    }
    error.assign(static_cast<int>(GetLastError()), std::system_category());
#else
    if (kind == LinkKind::Directory) {
        std::filesystem::create_directory_symlink(target, link, error);
    } else {
        std::filesystem::create_symlink(target, link, error);
    }
#endif
    return error;
}

struct SameFileCase {
    const char* first;
    const char* second;
    bool oneOnPosix;
    bool oneOnWindows;
};

// Windows file systems match names without regard to case and its API collapses "." and ".."
// (either separator) before any lookup; POSIX names are bytes, '\' an ordinary one.
constexpr SameFileCase kNameCases[] = {
    // first                second              POSIX   Windows
    { "new.txt",            "new.txt",          true,   true  },
    { "./new.txt",          "new.txt",          true,   true  },
    { "dir/../new.txt",     "new.txt",          true,   true  },
    { "dir/./old.txt",      "dir/old.txt",      true,   true  },
    { "hard.txt",           "a.txt",            true,   true  },
    { "nodir/new.txt",      "nodir/./new.txt",  true,   true  },  // no directory to compare
    { "a.txt",              "A.TXT",            false,  true  },
    { "new.txt",            "NEW.TXT",          false,  true  },
    { "dir/new.txt",        "DIR/new.txt",      false,  true  },
    { "dir/old.txt",        "Dir/OLD.txt",      false,  true  },
    { "nodir/new.txt",      "NODIR/new.txt",    false,  true  },
    { "dir\\..\\new.txt",   "new.txt",          false,  true  },
    { "a.txt",              "b.txt",            false,  false },
    { "a.txt",              "new.txt",          false,  false },
    { "new.txt",            "dir/new.txt",      false,  false },
    { "dir/old.txt",        "old.txt",          false,  false },
    { "new.txt",            "new.txt.bak",      false,  false },
};

TEST(SameFile, NamesAreOneFileByIdentityDirectoryAndSpelling) {
    ScratchDirectory dir;
    makeFiles(dir);
    for (const SameFileCase& c : kNameCases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        const bool expected = kWindows ? c.oneOnWindows : c.oneOnPosix;
        EXPECT_EQ(namesOneFile(c.first, c.second), expected);
        EXPECT_EQ(namesOneFile(c.second, c.first), expected);
    }
    EXPECT_FALSE(dir.exists("new.txt"));  // the check creates nothing
}

TEST(SameFile, AbsoluteAndRelativeNamesAndNamesHoldingANul) {
    ScratchDirectory dir;
    makeFiles(dir);
    EXPECT_TRUE(namesOneFile((dir.path() / "new.txt").string(), "new.txt"));
    EXPECT_TRUE(namesOneFile((dir.path() / "a.txt").string(), "hard.txt"));
    // The system would cut the name at the NUL and reach a.txt, but such a name is never
    // opened; written twice it is still refused as one name.
    const std::string withNul("a.txt\0x", 7);
    EXPECT_FALSE(namesOneFile(withNul, "a.txt"));
    EXPECT_FALSE(namesOneFile(withNul, "./a.txt"));
    EXPECT_TRUE(namesOneFile(withNul, withNul));
}

// linkdir points to dir, deep to dir/sub, soft.txt to a.txt. On POSIX ".." after a link goes
// up from where the link leads; on Windows it removes the link's name before any lookup.
constexpr SameFileCase kLinkCases[] = {
    // first                 second             POSIX   Windows
    { "linkdir/new.txt",     "dir/new.txt",     true,   true  },
    { "linkdir/old.txt",     "dir/old.txt",     true,   true  },
    { "soft.txt",            "a.txt",           true,   true  },
    { "soft.txt",            "hard.txt",        true,   true  },
    { "LINKDIR/new.txt",     "dir/NEW.txt",     false,  true  },
    { "deep/../new.txt",     "dir/new.txt",     true,   false },
    { "linkdir/new.txt",     "new.txt",         false,  false },
#ifndef _WIN32
    // Writing through a dangling link creates its target.
    { "dangling.txt",        "dir/target.txt",  true,   false },
    { "dangling.txt",        "linkdir/target.txt", true, false },
    { "dangling.txt",        "target.txt",      false,  false },
#endif
};

TEST(SameFile, LinksAreOneFileWithWhatTheyReach) {
    ScratchDirectory dir;
    makeFiles(dir);
    std::error_code error = makeSymbolicLink("dir", "linkdir", LinkKind::Directory);
    if (!error) error = makeSymbolicLink(std::filesystem::path("dir") / "sub", "deep", LinkKind::Directory);
    if (!error) error = makeSymbolicLink("a.txt", "soft.txt", LinkKind::File);
#ifndef _WIN32
    if (!error) error = makeSymbolicLink("dir/target.txt", "dangling.txt", LinkKind::File);
#endif
    // Only these rows need links; the hard link's row runs with the others everywhere.
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    for (const SameFileCase& c : kLinkCases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        const bool expected = kWindows ? c.oneOnWindows : c.oneOnPosix;
        EXPECT_EQ(namesOneFile(c.first, c.second), expected);
        EXPECT_EQ(namesOneFile(c.second, c.first), expected);
    }
}

#ifdef _WIN32

// A directory's 8.3 short name reaches it as a link would: the full names differ, so only
// the directory's identity shows that a new file in it is one file.
TEST(SameFile, ADirectoryShortNameAndLongNameHoldOneNewFile) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.path() / "a long directory name");
    wchar_t shortName[MAX_PATH];
    const DWORD length = GetShortPathNameW(L"a long directory name", shortName, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    const std::string shortDirectory = std::filesystem::path(shortName).string();
    if (shortDirectory == "a long directory name") GTEST_SKIP() << "this volume keeps no short names";
    EXPECT_TRUE(namesOneFile(shortDirectory + "\\new.txt", "a long directory name\\NEW.TXT"));
    EXPECT_FALSE(namesOneFile(shortDirectory + "\\new.txt", "a long directory name\\other.txt"));
}

#endif

}  // namespace
}  // namespace morvex
