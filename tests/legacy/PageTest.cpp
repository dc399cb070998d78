#include "legacy/Page.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

using reportfixture::lines;

constexpr std::string_view kFullLine = "SETTLEMENT OF A TANK FARM ON SOFT CLAY - EAST SITE, STAGE 2 LOADING.";
static_assert(kFullLine.size() == 68);
constexpr std::string_view kEmptyLine = "                                                                            ";
static_assert(kEmptyLine.size() == 8 + 68 && kEmptyLine.find_first_not_of(' ') == std::string_view::npos);

// A title whose first line fills its 68 columns and whose second line is empty: the
// second title record is still written, 8 blanks and 68 blanks.
TEST(Page, StartsWithEjectBannerAndBothTitleLines) {
    auto problem = reportfixture::makeProblem(kUnitSystemUS);
    problem.title = {std::string(kFullLine), ""};
    const std::string banner = lines({
        "                  ******************************************",
        "                  *                                        *",
        "                  *     FOUNDATION SETTLEMENT ANALYSIS     *",
        "                  *                                        *",
        "                  ******************************************",
        "",
        "",
        "      SETTLEMENT OF A TANK FARM ON SOFT CLAY - EAST SITE, STAGE 2 LOADING.",
        kEmptyLine,
        "",
        "",
    });

    StringSink plain;
    startPage(plain, problem, PageKind::Plain);
    EXPECT_EQ(plain.bytes(), "\f\r\n" + banner);

    StringSink table5Or6;
    startPage(table5Or6, problem, PageKind::Table5Or6);
    EXPECT_EQ(table5Or6.bytes(), "\f\r\n1\r\n" + banner);
}

TEST(Page, EjectIsTheFormFeedAlone) {
    StringSink out;
    writePageEject(out);
    EXPECT_EQ(out.bytes(), "\f\r\n");
}

TEST(Page, ContinuationLabelIsBlankOnTheFirstPageOnly) {
    EXPECT_EQ(continuationLabel(false), "      ");
    EXPECT_EQ(continuationLabel(true), "(CONT)");
}

}  // namespace
}  // namespace morvex
