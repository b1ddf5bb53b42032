// The text of each result column of a statistics entry, with the " !" marks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Stats.h"

namespace tagmetry {

// Decimal text with "," between groups of three digits when it has at least
// `fromDigits` digits (the sign not counted): the grid groups from five digits
// on, a spreadsheet's "#,##0" from four.
std::string IntWithCommas(std::int64_t value, int fromDigits = 5);

// The mark after a cell's text that asks for a look.
inline constexpr std::string_view kMark = " !";
bool HasMark(std::string_view cell);

// Columns: 0 indented tag (marked from level 3), 1 flag, 2 occurrence range
// (marked for repeats at level 2 and deeper), 3 count, 4 size range (marked
// above 4096), 5 total, 6 size range without mark, 7 indented tag without mark.
// Any other column gives the empty string.
std::string ColumnText(const TStats& e, int column);

}  // namespace tagmetry
