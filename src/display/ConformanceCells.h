// The two conformance columns the record tabs and sheets set beside Occur:
// Allowed ({min:max}, marked where a parent line breaks it) and Status (the
// lines' statuses, marked where some would fail a check).
#pragma once

#include <string>

#include "Conformance.h"

namespace tagmetry {

// The grid's columns: the six of the statistics with Allowed and Status
// after Occur.
constexpr int kGridColumns = 8;
constexpr int kAllowedColumn = 3, kStatusColumn = 4;
// The statistics column (TabCell's) a grid column shows; -1 for Allowed and Status.
int StatsColumnOf(int gridColumn);

// "{0:1}", "{0:1} !" where a parent line holds too many or too few.
std::string AllowedCell(const TEntryConformance& e);
// "standard", "misplaced !", "extension 12, standard 3": marked where lines
// are neither standard, extension nor continuation, or values are of the
// wrong form.
std::string StatusCell(const TEntryConformance& e);
// AllowedCell or StatusCell by grid column; empty for any other column.
std::string ConformanceCell(const TEntryConformance& e, int gridColumn);

// The status that says most about the entry: the least understood of its
// lines' statuses.
TLineStatus WorstStatus(const TEntryConformance& e);

}  // namespace tagmetry
