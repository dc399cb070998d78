#include "export/SvgMarkup.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace morvex {
namespace {

constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct NumberCase { double value; int decimals; const char* plain; const char* fixed; };
// Zeros after the point go in plain text, never those before it; no negative zero either way.
const NumberCase kNumberCases[] = {
    //  value      decimals  plain        fixed
    {  100.0,       2,      "100",       "100.00"  },
    {   12.5,       2,      "12.5",      "12.50"   },
    {    0.0,       2,      "0",         "0.00"    },
    {   -0.0,       2,      "0",         "0.00"    },
    {   -0.004,     2,      "0",         "0.00"    },
    {   -1.25,      1,      "-1.2",      "-1.2"    },   // -1.25 is exact: ties to even
    {   -7.0,       0,      "-7",        "-7"      },
    {  250.0,       0,      "250",       "250"     },
    { 1e300,        2,      "0",         "n/a"     },   // too long to write
};

TEST(SvgMarkup, NumbersArePlainOrOfFixedDecimals) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(plainNumber(c.value, c.decimals), c.plain);
        EXPECT_EQ(fixedNumber(c.value, c.decimals), c.fixed);
    }
    EXPECT_EQ(fixedNumber(kNoNumber, 2), "n/a");
    EXPECT_EQ(fixedNumber(-kInfinity, 2), "n/a");
    EXPECT_EQ(attribute("x", 76.005), " x=\"76\"");  // to a hundredth: 76.005 lies below the midpoint
    EXPECT_EQ(attribute("cy", -3.5), " cy=\"-3.5\"");
    EXPECT_EQ(attribute("fill", "url(#pileHatch)"), " fill=\"url(#pileHatch)\"");
}

// Problem texts come from files of any code page: Latin-1 bytes become UTF-8, the markup
// characters entities, and of the control characters only the tab (allowed in XML 1.0) stays.
TEST(SvgMarkup, XmlTextEscapesMarkupAndDropsForbiddenCharacters) {
    EXPECT_EQ(xmlText("A<B> & \"C\" 'D'"), "A&lt;B&gt; &amp; &quot;C&quot; &apos;D&apos;");
    EXPECT_EQ(xmlText("a\tb\nc\rd\x01" "e\x1F" "f"), "a\tbcdef");
    EXPECT_EQ(xmlText("CAF\xC9"), "CAF\xC3\x89");
    EXPECT_EQ(xmlText("CAF\xC3\x89"), "CAF\xC3\x89");
    EXPECT_EQ(xmlText("&amp;"), "&amp;amp;");
    EXPECT_EQ(xmlText(""), "");
}

}  // namespace
}  // namespace morvex
