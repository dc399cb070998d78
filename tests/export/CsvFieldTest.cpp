#include "export/CsvField.h"

#include <gtest/gtest.h>

namespace morvex {
namespace {

struct FieldCase { const char* text; const char* field; };
// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
constexpr FieldCase kFieldCases[] = {
    { "total settlement [in]", "total settlement [in]"     },
    { "",                      ""                          },
    { "a,b",                   "\"a,b\""                   },
    { "6\" slab",              "\"6\"\" slab\""            },
    { "\"",                    "\"\"\"\""                  },
    { "line\nbreak",           "\"line\nbreak\""           },
    { "cr\r",                  "\"cr\r\""                  },
    { "x;y\t'z'",              "x;y\t'z'"                  },
};

TEST(CsvField, QuotesOnlyWhatWouldEndAFieldOrRecord) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csvField(c.text), c.field);
    }
}

}  // namespace
}  // namespace morvex
