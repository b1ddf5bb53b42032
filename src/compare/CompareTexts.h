// Headings and cell texts a comparison shows wherever it is shown: the report,
// the workbook and the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Comparison.h"

namespace tagmetry {

// The names headings show: each file's name without its folder, or the paths
// as given when two names are alike; as text (FileNameText).
std::vector<std::string> FileNames(const TComparison& comparison);
// "Count NAME" per file, then "Status" (two files) or "Status NAME" per file
// compared with the reference (more files).
std::vector<std::string> CompareHeadings(const TComparison& comparison);
// The files whose status is shown, in the order of the status headings.
std::vector<std::size_t> StatusFiles(const TComparison& comparison);
// The Change column of the window for file `file` of a row: "+12" or "-3"
// (lines more or fewer than the reference), "gone", "new", "resized", or
// empty when the entry is the same.
std::string ChangeText(const TCompareRow& row, std::size_t reference, std::size_t file);

// One line of the per-file summary, a cell per file.
struct TSummaryLine {
  std::string Name;
  bool Numeric = true;
  std::vector<std::int64_t> Numbers;  // numeric lines; 0 for a file not read
  std::vector<std::string> Cells;     // the numbers as plain decimal, or texts;
                                      // empty for a file not read
};
// Bytes, lines, character set, warnings, records per record type and, when a
// file could not be read, why.
std::vector<TSummaryLine> SummaryLines(const TComparison& comparison);

// "labels renumbered", or "gone: I2, I3; new: I9" (the first ones listed), or
// empty when nothing changed.
std::string LabelListText(const TLabelChange& change);

}  // namespace tagmetry
