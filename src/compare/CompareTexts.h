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
// Every file but the reference, read or not, in the order of the status
// headings; none when no file could be read.
std::vector<std::size_t> StatusFiles(const TComparison& comparison);
// The Change column of the window for file `file` of a row: "+12" or "-3"
// (lines more or fewer than the reference), "gone", "new", "resized", "not
// read", or empty when the entry is the same.
std::string ChangeText(const TCompareRow& row, std::size_t reference, std::size_t file);

// Where some file's status is resized: each file's smallest-largest value
// size and total ("5-12, total 1,234", "-" for a file without the entry),
// joined by " / ", and "; every link kept" for links that all point to the
// same records as before (the labels alone changed); empty otherwise.
std::string SizesText(const TCompareRow& row);
// The classes of a row's values in one file with an example of each
// ('spacing 1,395: "1 JAN 1900 " -> "1 JAN 1900"'), joined by "; "; empty
// when every value was kept.
std::string ValueClassesText(const TValueClasses& values);
// One example: `kind` 0 from -> to, 1 the reference's value, 2 the other
// file's; a link's value with the name of the record it points to, then the
// record that holds the value, with its name: "\"@I3@\" Cy Lee -> \"@I4@\" Di Lee (F1)".
std::string ValueExampleText(const TValueExample& e, int kind);
// A value in double quotes, its line breaks as \n.
std::string QuotedText(const std::string& value);
// A name or title on one line: the breaks of its continuation lines as spaces.
std::string OneLineText(std::string text);
// The key of a row as a path without its flag ("INDI.BIRT.DATE").
std::string PathText(const TComparison& comparison, const TCompareRow& row);

// One line of the per-file summary, a cell per file.
struct TSummaryLine {
  std::string Name;
  bool Numeric = true;
  std::vector<std::int64_t> Numbers;  // numeric lines; 0 for a file not read
  std::vector<std::string> Cells;     // the numbers as plain decimal, or texts;
                                      // empty for a file not read
};
// When a file could not be read, why (first, so it is not missed); then bytes,
// lines, character set, the file's own warnings (when a file has any), counts
// of warnings and records per record type.
std::vector<TSummaryLine> SummaryLines(const TComparison& comparison);

// "I1 Ann Lee, I2 Bob Lee and 3 more" (labels with the record's name).
std::string RecordListText(const std::vector<TRecordRef>& records, std::int64_t all);

// What a record type's records became: "gone: I2 Bob Lee; new: P9 Bob
// Lea" and the ambiguous ones, each list as RecordListText gives it.
std::string RecordListsText(const TRecordMatch& match);
// The paths of rows, joined by ", "; past `most` of them "and N more". A
// path whose tags stand with another flag too says which ("SOUR.NOTE with a
// link").
std::string PathsText(const TComparison& comparison, const std::vector<std::size_t>& rows,
                      std::size_t most = static_cast<std::size_t>(-1));
// A paired record that lost something: "I4 Di Lee -> I0004".
std::string RecordChangeName(const TRecordChange& change);
// What it lost, changed and gained: "lost INDI.BIRT.DATE, INDI.RIN; gained
// INDI.FACT" (the entries' paths).
std::string RecordChangeText(const TComparison& comparison, const TRecordChange& change);

// "labels renumbered", or "gone: I2, I3; new: I9" (the first ones listed), or
// empty when nothing changed.
std::string LabelListText(const TLabelChange& change);

}  // namespace tagmetry
