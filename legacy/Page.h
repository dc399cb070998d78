// The start of every report page: the page-eject record, on Table 5 and Table 6 pages the
// record "1", then the boxed banner and the problem's two title lines.
#pragma once

#include <string_view>

#include "morvex/problem.hpp"
#include "textio/RecordSink.h"

namespace morvex {

enum class PageKind { Plain, Table5Or6 };

// The record holding the form-feed character alone; it also ends the report.
void writePageEject(RecordSink& out);

// Page eject, the "1" record for Table 5 and Table 6 pages, then eleven banner records.
void startPage(RecordSink& out, const Problem& problem, PageKind kind);

// Six characters in a table title: blanks on the table's first page, "(CONT)" after it.
std::string_view continuationLabel(bool continued);

}  // namespace morvex
