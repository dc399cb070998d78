/*
 * Checks readRunManifest, which fills a RunManifest from the first eight records of a RecordSource
 * and writes to the console only when it fails. The tests pin the fixed widths: the label is
 * padded or cut to 12, the reserved texts to 256, and the paths lose trailing blanks and are cut
 * to 255. A short or malformed manifest changes no field.
 */
#include "engine/RunManifest.h"

#include <gtest/gtest.h>

namespace morvex {
namespace {

TEST(RunManifest, ReadsEightRecordsWithTheirWidths) {
    // The fourth record, " 42 , 7", yields 42, the first of its values; the ninth record lies past
    // the eight read.
    RecordSource source("V1.2\n" + std::string(300, 'r') + "\nsecond\n 42 , 7\n"
                        "in.dat   \nout.txt\n" + std::string(300, 'p') + "\nlog.txt\nignored\n");
    RunManifest manifest;
    StringSink console;
    ASSERT_TRUE(readRunManifest(source, manifest, console));
    EXPECT_EQ(manifest.versionLabel, "V1.2        ");
    EXPECT_EQ(manifest.reservedText1, std::string(256, 'r'));
    // "second" has six characters, so 250 blanks pad it to 256.
    EXPECT_EQ(manifest.reservedText2, "second" + std::string(250, ' '));
    EXPECT_EQ(manifest.reservedNumber, 42);
    EXPECT_EQ(manifest.inputPath, "in.dat");                 // trailing blanks removed
    EXPECT_EQ(manifest.plotPath, std::string(255, 'p'));     // cut to 255 characters
    EXPECT_EQ(manifest.logPath, "log.txt");
    EXPECT_EQ(console.bytes(), "");
}

TEST(RunManifest, LabelLongerThanTwelveIsCut) {
    RecordSource source("ABCDEFGHIJKLMNOP\n\n\n0\na\nb\nc\nd\n");
    RunManifest manifest;
    StringSink console;
    ASSERT_TRUE(readRunManifest(source, manifest, console));
    EXPECT_EQ(manifest.versionLabel, "ABCDEFGHIJKL");
}

TEST(RunManifest, IncompleteManifestIsADataErrorAndKeepsNothing) {
    const char* texts[] = {
        "",
        "V\n\n\n",
        "V\n\n\nnot a number\na\nb\nc\nd\n",
        "V\n\n\n0\nin\nout\nplot\n",  // ends before the log path
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        RecordSource source(text);
        RunManifest manifest;
        // A value set before the call shows that a failed read leaves the manifest as it was, not
        // half-filled.
        manifest.inputPath = "earlier.dat";
        StringSink console;
        EXPECT_FALSE(readRunManifest(source, manifest, console));
        EXPECT_EQ(console.bytes(), "DATA ERRORS\r\n");
        EXPECT_EQ(manifest.inputPath, "earlier.dat");
    }
}

}  // namespace
}  // namespace morvex
