/*
 * Turns a comparison, or one piece of it, into the headings, summary lines and short texts that
 * describe it. The functions keep no state and build on each other: RecordChangeText goes through
 * PathsText to PathText, and ValueClassesText through ValueExampleText to QuotedText. Files and
 * rows are named by their index in the comparison, so names, counts and statuses must stay in the
 * same order. Lists of examples can be shorter than the count that comes with them; the difference
 * is written as "and N more".
 */
#include "CompareTexts.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "ColumnText.h"
#include "FileNameText.h"

namespace tagmetry {

// Gives bare file names while they differ. With "a/x.ged" and "b/x.ged" the second insert fails,
// and then every file gets its full path, also one whose own name is unique.
std::vector<std::string> FileNames(const TComparison& comparison) {
  std::vector<std::string> names, paths;
  std::set<std::string> seen;
  bool alike = false;
  for (const auto& f : comparison.Files()) {
    std::string name = FileNameText(std::filesystem::path(f->Path()).filename().string());
    if (name.empty()) name = FileNameText(f->Path());
    // Must come before the move below, which empties the name.
    alike = alike || !seen.insert(name).second;
    names.push_back(std::move(name));
    paths.push_back(FileNameText(f->Path()));
  }
  return alike ? paths : names;
}

std::vector<std::size_t> StatusFiles(const TComparison& comparison) {
  std::vector<std::size_t> files;
  const std::size_t n = comparison.Files().size();
  // A reference outside the files means there is nothing to compare with, so no file has a status.
  if (comparison.Reference() >= n) return files;
  for (std::size_t i = 0; i < n; ++i)
    if (i != comparison.Reference()) files.push_back(i);
  return files;
}

std::vector<std::string> CompareHeadings(const TComparison& comparison) {
  std::vector<std::string> headings;
  const std::vector<std::string> names = FileNames(comparison);
  for (const std::string& name : names) headings.push_back("Count " + name);
  // Two files need one status column, and it needs no name. Files A, B and C with A as reference
  // give Count A, Count B, Count C, Status B, Status C.
  if (names.size() == 2) {
    headings.emplace_back("Status");
  } else {
    for (std::size_t i : StatusFiles(comparison)) headings.push_back("Status " + names[i]);
  }
  return headings;
}

std::string ChangeText(const TCompareRow& row, std::size_t reference, std::size_t file) {
  if (file >= row.Statuses.size() || reference >= row.Files.size()) return "";
  const TEntryStatus s = row.Statuses[file];
  if (s == TEntryStatus::Fewer || s == TEntryStatus::More) {
    // Fewer and More must be set only where both files hold the row, since both pointers are
    // followed here. A count of 5 in the reference and 8 in the file gives "+3"; a negative number
    // brings its own sign.
    const std::int64_t d = row.Files[file]->Count - row.Files[reference]->Count;
    std::string text = std::to_string(d);
    if (d > 0) text.insert(text.begin(), '+');
    return text;
  }
  return s == TEntryStatus::Same ? "" : StatusName(s);
}

std::vector<TSummaryLine> SummaryLines(const TComparison& comparison) {
  const auto& files = comparison.Files();
  std::vector<TSummaryLine> lines;
  // Adds one number and one cell per file. An unreadable file gets 0 as its number but an empty
  // cell, so it does not look like a real count of zero.
  const auto numeric = [&](std::string name, auto value) {
    TSummaryLine line;
    line.Name = std::move(name);
    for (const auto& f : files) {
      const std::int64_t v = f->Readable() ? value(*f) : 0;
      line.Numbers.push_back(v);
      line.Cells.push_back(f->Readable() ? std::to_string(v) : std::string());
    }
    lines.push_back(std::move(line));
  };
  const auto text = [&](std::string name, auto value) {
    TSummaryLine line;
    line.Name = std::move(name);
    line.Numeric = false;
    for (const auto& f : files) {
      // Zeros keep Numbers as long as Cells, one entry per file.
      line.Numbers.push_back(0);
      line.Cells.push_back(value(*f));
    }
    lines.push_back(std::move(line));
  };
  if (!comparison.AllRead())
    text("Could not be read", [](const TComparedFile& f) { return f.Error(); });
  numeric("Bytes", [](const TComparedFile& f) { return f.Bytes(); });
  numeric("Lines in the file", [](const TComparedFile& f) { return f.PhysicalLines(); });
  numeric("Lines, CONT and CONC joined", [](const TComparedFile& f) { return f.Lines(); });
  text("Character set", [](const TComparedFile& f) { return f.Encoding(); });
  text("Conformance", [](const TComparedFile& f) { return f.ConformanceSummary(); });
  // As one file's report warns: no header, empty, lines too deep.
  if (std::any_of(files.begin(), files.end(), [](const auto& f) { return f->FileWarnings().Count > 0; }))
    text("Warnings", [](const TComparedFile& f) {
      // Joins only the warnings kept in First, which may be fewer than Count.
      std::string all;
      for (const std::string& w : f.FileWarnings().First) all += (all.empty() ? "" : "; ") + w;
      return all;
    });
  numeric("Level gaps omitted", [](const TComparedFile& f) { return f.LevelGaps().Count; });
  numeric("Duplicate labels", [](const TComparedFile& f) { return f.DuplicateLabels().Count; });
  numeric("Links without target", [](const TComparedFile& f) { return f.MissingTargets().Count; });
  // The lambda refers to the loop's tab, which is fine because numeric calls it before returning.
  for (const TCompareTab& tab : comparison.Tabs())
    numeric("Records " + comparison.TabText(tab).Text(tab.Name),
            [&](const TComparedFile& f) { return f.Records(tab.Name); });
  return lines;
}

// Empty unless some file has the status Resized; then every file is listed in order, with "-" for
// one that lacks the row, as in "3-12, total 40 / -".
std::string SizesText(const TCompareRow& row) {
  if (std::none_of(row.Statuses.begin(), row.Statuses.end(),
                   [](TEntryStatus s) { return s == TEntryStatus::Resized; }))
    return "";
  std::string text;
  for (std::size_t i = 0; i < row.Files.size(); ++i) {
    if (i) text += " / ";
    const TStats* e = row.Files[i];
    text += e ? IntWithCommas(e->MinSize) + "-" + IntWithCommas(e->MaxSize) + ", total " + IntWithCommas(e->TotalSize)
              : std::string("-");
  }
  // Renumbered labels resize links that still point to the same records.
  const bool linksCompared = std::any_of(row.Values.begin(), row.Values.end(),
                                         [](const TValueClasses& v) { return v.Compared; });
  // The check for compared values is needed because none_of is also true when there is nothing to
  // look at, and that would claim kept links without a comparison.
  if (row.Shown->Flag == 'L' && linksCompared &&
      std::none_of(row.Values.begin(), row.Values.end(), [](const TValueClasses& v) { return v.Differs(); }))
    text += "; every link kept";
  return text;
}

// Replaces character by character, so a CR LF pair becomes two spaces.
std::string OneLineText(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// Only the line feed is rewritten, as a backslash and "n". Quotation marks and backslashes are
// copied as they are, so the result is for reading, not for parsing back.
std::string QuotedText(const std::string& s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  for (const char c : s) {
    if (c == '\n')
      q += "\\n";
    else
      q += c;
  }
  q += '"';
  return q;
}

// Classes with a count of zero are left out, and each other one shows its first example if it has
// one. The last argument of add is the kind for ValueExampleText: 0 shows both sides, 1 only the
// old value, 2 only the new one.
std::string ValueClassesText(const TValueClasses& v) {
  std::string text;
  const auto add = [&](const char* name, std::int64_t count, const std::vector<TValueExample>& first, int kind) {
    if (count == 0) return;
    if (!text.empty()) text += "; ";
    text += std::string(name) + " " + IntWithCommas(count);
    if (first.empty()) return;
    text += ": " + ValueExampleText(first.front(), kind);
  };
  add("spacing", v.Spacing, v.SpacingFirst, 0);
  add("case", v.Case, v.CaseFirst, 0);
  add("changed", v.Changed, v.ChangedFirst, 0);
  add("gone", v.Gone, v.GoneFirst, 1);
  add("new", v.New, v.NewFirst, 2);
  return text;
}

// Kind 0 gives text such as "Rome" -> "ROME" (I1), with the quotation marks. A target follows its
// value on the same line. Without a record the text ends after the values, even if a name is set.
std::string ValueExampleText(const TValueExample& e, int kind) {
  std::string text;
  const auto value = [&](const std::string& v, const std::string& target) {
    text += QuotedText(v);
    if (target.empty()) return;
    text += ' ';
    text += OneLineText(target);
  };
  if (kind != 2) value(e.From, e.FromTarget);
  if (kind == 0) text += " -> ";
  if (kind != 1) value(e.To, e.ToTarget);
  if (e.Record.empty()) return text;
  text += " (";
  text += e.Record;
  if (!e.Name.empty()) {
    text += ' ';
    text += OneLineText(e.Name);
  }
  text += ')';
  return text;
}

std::string PathText(const TComparison& comparison, const TCompareRow& row) {
  std::string_view path = row.Shown->Path();
  // Below level 0 a last part of one character is cut off with its comma, so "INDI,NAME,V" is
  // shown as "INDI,NAME". Rows that differ only in that part then read alike, which PathsText
  // makes up for.
  if (row.Shown->Level > 0 && path.size() >= 2 && path[path.size() - 2] == ',') path.remove_suffix(2);
  return comparison.ShownText(row).Text(path);
}

// The second argument is the full count, of which the list may hold only the first few: two
// records and a count of 5 end in " and 3 more".
std::string RecordListText(const std::vector<TRecordRef>& records, std::int64_t all) {
  std::string text;
  for (const TRecordRef& r : records) {
    if (!text.empty()) text += ", ";
    text += r.Label;
    if (!r.Name.empty()) (text += ' ') += OneLineText(r.Name);
  }
  if (all > static_cast<std::int64_t>(records.size()))
    text += " and " + IntWithCommas(all - static_cast<std::int64_t>(records.size())) + " more";
  return text;
}

std::string RecordListsText(const TRecordMatch& m) {
  std::string lists;
  const auto add = [&](const char* what, const std::vector<TRecordRef>& first, std::int64_t count) {
    if (count == 0) return;
    lists += (lists.empty() ? "" : "; ") + std::string(what) + ": " + RecordListText(first, count);
  };
  add("gone", m.GoneFirst, m.Gone);
  add("new", m.NewFirst, m.New);
  add("ambiguous", m.AmbiguousFirst, m.Ambiguous);
  return lists;
}

std::string PathsText(const TComparison& comparison, const std::vector<std::size_t>& rows, std::size_t most) {
  const auto& all = comparison.Rows();
  // Where the same tags stand with another flag too, which of them.
  const auto named = [&](std::size_t r) {
    std::string path = PathText(comparison, all[r]);
    const auto alike = [&](std::size_t k) {
      return k < all.size() && k != r && all[k].Shown->Level == all[r].Shown->Level &&
             PathText(comparison, all[k]) == path;
    };
    // Three wordings exist for the flag, so the rows alike are looked for up to two places away on
    // either side. For the first rows r - 1 or r - 2 wraps round to a huge unsigned number, which
    // the size check in alike rejects before it is used as an index.
    if (alike(r - 1) || alike(r + 1) || alike(r - 2) || alike(r + 2)) {
      const char flag = all[r].Shown->Flag;
      path += flag == 'V' ? " with a value" : flag == 'L' ? " with a link" : " without a value";
    }
    return path;
  };
  std::string text;
  for (std::size_t k = 0; k < rows.size() && k < most; ++k) text += (text.empty() ? "" : ", ") + named(rows[k]);
  // Counts the rows left out: 5 rows with a limit of 3 end in " and 2 more".
  if (rows.size() > most) text += " and " + IntWithCommas(static_cast<std::int64_t>(rows.size() - most)) + " more";
  return text;
}

std::string RecordChangeName(const TRecordChange& change) {
  std::string text = change.Label;
  if (!change.Name.empty()) (text += ' ') += OneLineText(change.Name);
  // The new label is added only when it differs, as in "I1 -> I7".
  if (change.To != change.Label) text += " -> " + change.To;
  return text;
}

std::string RecordChangeText(const TComparison& comparison, const TRecordChange& change) {
  std::string text;
  const auto add = [&](const char* what, const std::vector<std::size_t>& rows) {
    // Passes no limit, so the default of PathsText applies to each of the three lists separately.
    if (!rows.empty()) text += (text.empty() ? "" : "; ") + std::string(what) + " " + PathsText(comparison, rows);
  };
  add("lost", change.Lost);
  add("changed", change.Changed);
  add("gained", change.Gained);
  return text;
}

std::string LabelListText(const TLabelChange& change) {
  // Renumbering replaces both lists, whatever counts are set.
  if (change.Renumbered) return "labels renumbered";
  const auto list = [](const char* what, const std::vector<std::string>& labels, std::int64_t all) {
    std::string s = what;
    for (std::size_t i = 0; i < labels.size(); ++i) s += (i ? ", " : " ") + labels[i];
    if (all > static_cast<std::int64_t>(labels.size()))
      s += " and " + std::to_string(all - static_cast<std::int64_t>(labels.size())) + " more";
    return s;
  };
  std::string text;
  // With a count of 3 and the labels I1 and I2 this gives "gone: I1, I2 and 1 more"; the new
  // labels follow after "; ".
  if (change.Gone > 0) text = list("gone:", change.GoneFirst, change.Gone);
  if (change.New > 0) text += (text.empty() ? "" : "; ") + list("new:", change.NewFirst, change.New);
  return text;
}

}  // namespace tagmetry
