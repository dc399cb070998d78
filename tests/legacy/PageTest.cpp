#include "legacy/Page.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

constexpr std::string_view kFullLine = "SETTLEMENT OF A TANK FARM ON SOFT CLAY - EAST SITE, STAGE 2 LOADING.";

// A title whose first line fills its 68 columns and whose second line is empty: the
// second title record is still written, 8 blanks and 68 blanks. One character more on the
// first line is cut off; had the line not filled its field, that character would show.
TEST(Page, StartsWithEjectBannerAndBothTitleLines) {
    const std::string banner = lines({
        "                  ******************************************",
        "                  *                                        *",
        "                  *     FOUNDATION SETTLEMENT ANALYSIS     *",
        "                  *                                        *",
        "                  ******************************************",
        "",
        "",
        "      SETTLEMENT OF A TANK FARM ON SOFT CLAY - EAST SITE, STAGE 2 LOADING.",
        std::string(8 + 68, ' '),
        "",
        "",
    });
    for (const std::string& first : {std::string(kFullLine), std::string(kFullLine) + "X"}) {
        SCOPED_TRACE(first);
        auto problem = reportfixture::makeProblem(kUnitSystemUS);
        problem.title = {first, ""};

        StringSink plain;
        startPage(plain, problem, PageKind::Plain);
        EXPECT_EQ(plain.bytes(), "\f\r\n" + banner);

        StringSink table5Or6;
        startPage(table5Or6, problem, PageKind::Table5Or6);
        EXPECT_EQ(table5Or6.bytes(), "\f\r\n1\r\n" + banner);
    }
}

TEST(Page, EjectIsTheFormFeedAlone) {
    StringSink out;
    writePageEject(out);
    EXPECT_EQ(out.bytes(), "\f\r\n");
}

}  // namespace
}  // namespace morvex
