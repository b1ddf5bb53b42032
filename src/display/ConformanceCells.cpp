/*
 * Fills the conformance columns that stand among the grid's statistics columns, and picks one
 * status to speak for a whole entry. The wording comes from AllowedText and StatusCellText; here
 * it only gains kMark where something breaks.
 */
#include "ConformanceCells.h"

#include "ColumnText.h"
#include "ConformanceText.h"

namespace tagmetry {

int StatsColumnOf(int gridColumn) {
  if (gridColumn < kAllowedColumn) return gridColumn;
  if (gridColumn <= kStatusColumn) return -1;
  // The 2 is the number of conformance columns skipped, so it must change with kAllowedColumn and
  // kStatusColumn.
  return gridColumn - 2;
}

std::string AllowedCell(const TEntryConformance& e) {
  std::string text = AllowedText(e);
  if (!text.empty() && e.BreaksCount()) text += kMark;
  return text;
}

std::string StatusCell(const TEntryConformance& e) {
  std::string text = StatusCellText(e);
  // Leaves before the mark is added, so an empty cell never shows a lone mark.
  if (text.empty()) return text;
  bool fails = e.BadValues > 0 || e.LacksRequired > 0;
  for (int k = 0; k < kLineStatuses; ++k) {
    const auto s = static_cast<TLineStatus>(k);
    // Extension lines do not count as failing, even where NotUnderstood holds for them.
    if (e.Lines[static_cast<std::size_t>(k)] && NotUnderstood(s) && !IsExtension(s)) fails = true;
  }
  if (fails) text += kMark;
  return text;
}

std::string ConformanceCell(const TEntryConformance& e, int gridColumn) {
  if (gridColumn == kAllowedColumn) return AllowedCell(e);
  if (gridColumn == kStatusColumn) return StatusCell(e);
  return {};
}

// The first status in kOrder with a line wins, however few: one Undefined line outweighs 500
// Extension lines. An entry without lines gives Standard.
TLineStatus WorstStatus(const TEntryConformance& e) {
  // From the least understood down.
  static constexpr TLineStatus kOrder[] = {TLineStatus::Misplaced,        TLineStatus::Undefined,
                                           TLineStatus::Unresolved,       TLineStatus::ExtensionDefined,
                                           TLineStatus::UndocumentedExtension, TLineStatus::Extension};
  for (const TLineStatus s : kOrder)
    if (e.Lines[static_cast<std::size_t>(s)]) return s;
  // Continuation lines are allowed where they stand: they colour only a path
  // that has no lines of its own.
  const bool onlyContinued = e.Lines[static_cast<std::size_t>(TLineStatus::Standard)] == 0 &&
                             e.Lines[static_cast<std::size_t>(TLineStatus::Continuation)] != 0;
  return onlyContinued ? TLineStatus::Continuation : TLineStatus::Standard;
}

}  // namespace tagmetry
