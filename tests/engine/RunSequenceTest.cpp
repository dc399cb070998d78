#include "engine/RunSequence.h"

#include <cstddef>

#include <gtest/gtest.h>

namespace morvex {
namespace {

// Every kind of data error ends a run with a data-error status of its own; a warning and the
// check's advice end none. runStatusOf lists the data errors alone, so a kind added to the
// list without a status shows here.
TEST(RunSequence, EveryDataErrorAndOnlyADataErrorHasARunStatus) {
    for (std::size_t k = 0; k < kDiagnosticKindCount; ++k) {
        const auto kind = static_cast<DiagnosticKind>(k);
        SCOPED_TRACE(kindName(kind));
        EXPECT_EQ(runStatusOf(kind) != RunStatus::InternalFailure, severityOf(kind) == Severity::DataError);
    }
}

}  // namespace
}  // namespace morvex
