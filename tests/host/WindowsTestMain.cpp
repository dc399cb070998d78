// The test program's entry on Windows. Standard output is switched to binary mode so the
// test list that ctest reads ends its lines with LF alone: in text mode each line would
// end with CR LF and every discovered test name with a CR. Only this program's own
// standard output changes; the engine's files and its console handle are untouched.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
