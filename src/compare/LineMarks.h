// Which lines of a record differ from its partner's, for showing the two side
// by side: the lines are matched in order (their longest common
// subsequence), each link as "@@" so that labels a file renumbered do not
// count; a link line at a path where the comparison found the record's links
// changed counts with its label, for there the label is the difference.
#pragma once

#include <string>
#include <vector>

namespace tagmetry {

struct TLineMarks {
  std::vector<bool> From, To;  // per line, true where it differs
};

// `from` and `to` as RecordLinesAt gives them ("0 @I1@ INDI", "1 NAME Ann");
// `linkPaths` the paths ("FAM.CHIL", any letter case) of the record's changed
// links.
TLineMarks MarkDifferingLines(const std::vector<std::string>& from, const std::vector<std::string>& to,
                              const std::vector<std::string>& linkPaths);

}  // namespace tagmetry
