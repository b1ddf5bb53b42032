// What the judging of a file against its GEDCOM version says to people: the
// summary sentence, the totals behind it, a status and an allowed number per
// entry, and one line per breaking line as validators print them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Conformance.h"
#include "Stats.h"

namespace tagmetry {

struct TConformanceTotals {
  // Entries with lines of each status, and those lines.
  std::array<std::int64_t, kLineStatuses> Paths{}, Lines{};
  // Entries holding lines other programs may not understand, and their lines.
  std::int64_t NotUnderstoodPaths = 0, NotUnderstoodLines = 0;
  std::vector<std::string> NotUnderstood;  // their keys, sorted
  // Entries with parent lines holding too many or too few of them, with
  // required paths that never occur.
  std::int64_t CountBreaks = 0;
  std::int64_t ValueBreakPaths = 0, BadValues = 0;
};

TConformanceTotals SumConformance(const TConformance& c, const std::vector<TStats*>& sorted);

// "GEDCOM 5.5.1 (declared)", "GEDCOM 5.5.1 (none declared)", "GEDCOM 7.0
// (chosen; the file declares 5.5.1)".
std::string VersionText(const TConformance& c);
// "GEDCOM 5.5.1 (declared). 14 paths (1,210 lines) other programs may not
// understand: 9 extension, 2 extension-defined, 2 misplaced, 1 undefined. 3
// paths break their allowed number. 2 paths hold 37 values of the wrong form."
std::string ConformanceSummary(const TConformance& c, const TConformanceTotals& t);
// No line other than standard, extension or continuation, no number or value broken.
bool PassesCheck(const TConformanceTotals& t);

// "{0:1}", "{1:M}"; empty when the entry's parent allows it nowhere.
std::string AllowedText(const TEntryConformance& e);
// "standard", or where statuses mix "extension 12, standard 3" (most first).
std::string StatusCellText(const TEntryConformance& e);
// Why an entry stands out, in a sentence; empty when it does not. `key`, the
// entry's key, names the required children its lines lack.
std::string ConformanceTip(const TEntryConformance& e, const TConformance& c, std::string_view key = {});

// "line 39: INDI.NAME._SECG: not allowed under NAME" (`path`: the entry's key as shown).
std::string BreakText(const TBreak& b, const std::string& path);

}  // namespace tagmetry
