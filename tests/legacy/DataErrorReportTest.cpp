#include "legacy/DataErrorReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ReportFixture.h"

namespace morvex {
namespace {

TEST(DataErrorReport, BannerThenTheMessageLine) {
    StringSink out;
    writeDataError(out, "SOIL LAYER 2: CURVE NUMBER = 0 IS OUTSIDE 1 TO 2");
    EXPECT_EQ(out.bytes(),
              "\r\n\r\n************ERROR**************\r\nSOIL LAYER 2: CURVE NUMBER = 0 IS OUTSIDE 1 TO 2\r\n\r\n\r\n");
}

Diagnostic areaError(DiagnosticKind kind, std::int32_t area) {
    Diagnostic error;
    error.kind = kind;
    error.place.area = area;
    return error;
}

// Eleven areas A1..A11: ten ids fill the first line, the eleventh starts the next one
// without the 10X indent (the format reverts to its group).
Problem elevenAreas() {
    Problem problem;
    for (std::int32_t a = 1; a <= 11; ++a) {
        LoadedArea area;
        area.id = std::string("A").append(std::to_string(a));
        problem.areas.push_back(area);
    }
    return problem;
}

const std::string kShapes =
    "\r\n\r\n\r\n\r\n            THE SHAPE IS INCORRECT FOR THESE LOADED AREAS:\r\n\r\n"
    "          A1    A2    A3    A4    A5    A6    A7    A8    A9    A10 \r\n"
    "A11 \r\n";
const std::string kBoundary =
    "\r\n\r\n\r\n\r\n            THE FOLLOWING LOADED AREAS ARE NOT LOCATED AT A BOUNDARY LAYER:\r\n\r\n"
    "          A2  \r\n";

TEST(DataErrorReport, AreaReportsListEveryAreaAndRevertToTheGroup) {
    const Problem problem = elevenAreas();
    std::vector<Diagnostic> errors;
    // The reader's order: each area's shape, then its boundary.
    for (std::int32_t a = 1; a <= 11; ++a) {
        errors.push_back(areaError(DiagnosticKind::BadShape, a));
        if (a == 2) errors.push_back(areaError(DiagnosticKind::OffBoundary, a));
    }
    StringSink output, log;
    writeAreaErrors(output, log, problem, errors);
    EXPECT_EQ(output.bytes(), kShapes + kBoundary + "1\r\n");
    EXPECT_EQ(log.bytes(), kShapes + kBoundary);
}

// A list without areas is left out; diagnostics of other kinds list nothing.
TEST(DataErrorReport, AreaReportsLeaveOutAnEmptyList) {
    const Problem problem = elevenAreas();
    const std::vector<Diagnostic> errors = {areaError(DiagnosticKind::BadReference, 1),
                                            areaError(DiagnosticKind::OffBoundary, 2)};
    StringSink output, log;
    writeAreaErrors(output, log, problem, errors);
    EXPECT_EQ(output.bytes(), kBoundary + "1\r\n");
    EXPECT_EQ(log.bytes(), kBoundary);
}

}  // namespace
}  // namespace morvex
