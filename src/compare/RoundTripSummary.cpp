#include "RoundTripSummary.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "ColumnText.h"
#include "CompareTexts.h"
#include "Comparison.h"
#include "Conformance.h"
#include "FlagChanges.h"
#include "ValueMoves.h"

namespace tagmetry {

namespace {

std::string Count(std::int64_t n) { return IntWithCommas(n, 4); }

// The row of the nearest parent path, or npos.
std::size_t ParentRow(const TComparison& cmp, const std::map<std::string, std::size_t>& rowOfTags,
                      const TCompareRow& row) {
  const std::string tags = PathText(cmp, row);
  const std::size_t dot = tags.rfind('.');
  if (dot == std::string::npos) return static_cast<std::size_t>(-1);
  auto it = rowOfTags.find(tags.substr(0, dot));
  return it == rowOfTags.end() ? static_cast<std::size_t>(-1) : it->second;
}

// The path of a row, and which kind of line it counts where the same tags
// stand with another flag too ("FAM.DIV with a value" against "FAM.DIV
// without").
std::string Named(const TComparison& cmp, const std::map<std::string, int>& flagsOfTags, const TCompareRow& row) {
  std::string tags = PathText(cmp, row);
  auto it = flagsOfTags.find(tags);
  if (it == flagsOfTags.end() || it->second < 2) return tags;
  switch (row.Shown->Flag) {
    case 'V': return tags + " with a value";
    case 'L': return tags + " with a link";
    default: return tags + " without a value";
  }
}

// "QUAY under INDI.BIRT.SOUR, INDI.DEAT.SOUR: 1,206 lines" per last tag, the
// most lines first.
template <class Records>
std::vector<std::string> ByTag(const TComparison& cmp, const std::map<std::string, int>& flagsOfTags,
                               const std::vector<std::size_t>& rows, std::size_t file, const char* what, bool all,
                               Records records) {
  struct TGroup {
    std::vector<std::string> Parents;
    std::vector<std::size_t> Rows;
    std::int64_t Lines = 0;
  };
  std::map<std::string, TGroup> groups;
  for (std::size_t r : rows) {
    const TCompareRow& row = cmp.Rows()[r];
    const std::string tags = PathText(cmp, row);
    const std::string named = Named(cmp, flagsOfTags, row);
    const std::size_t dot = tags.rfind('.');
    TGroup& g = groups[dot == std::string::npos ? named : named.substr(dot + 1)];
    if (dot != std::string::npos) g.Parents.push_back(tags.substr(0, dot));
    g.Rows.push_back(r);
    const TStats* e = row.Files[all ? cmp.Reference() : file];
    // Lost lines whose values were kept elsewhere are not lost.
    g.Lines += (e ? e->Count : 0) - (all ? row.Values[file].Elsewhere : 0);
  }
  std::erase_if(groups, [](const auto& g) { return g.second.Lines <= 0; });
  std::vector<std::pair<std::string, TGroup>> sorted(groups.begin(), groups.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second.Lines > b.second.Lines; });
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    if (k == kSummaryItems) {
      lines.push_back(std::string(what) + " and " + Count(static_cast<std::int64_t>(sorted.size() - k)) +
                      " more tags");
      break;
    }
    const auto& [tag, g] = sorted[k];
    std::string line = std::string(what) + " " + tag;
    if (!g.Parents.empty()) {
      line += " under ";
      for (std::size_t p = 0; p < g.Parents.size() && p < 4; ++p) line += (p ? ", " : "") + g.Parents[p];
      if (g.Parents.size() > 4) line += " and " + Count(static_cast<std::int64_t>(g.Parents.size() - 4)) + " more";
    }
    line += ": " + Count(g.Lines) + (g.Lines == 1 ? " line" : " lines") + records(g.Rows);
    lines.push_back(line);
  }
  return lines;
}

// "Lost: 13 extension paths, 2 standard paths": every path the file lost
// entirely (the tops of the lost branches, `under` marks them and their
// branches), by its status in the reference, the most first.
std::string LostByStatus(const TComparison& cmp, std::size_t file, const std::vector<bool>& under) {
  const TComparedFile& reference = *cmp.Files()[cmp.Reference()];
  const TConformance& c = reference.Analysis().Conformance();
  if (!c.Judged()) return {};
  std::array<std::int64_t, kLineStatuses> paths{};
  for (std::size_t r = 0; r < cmp.Rows().size(); ++r) {
    const TCompareRow& row = cmp.Rows()[r];
    const TStats* e = row.Files[cmp.Reference()];
    // A path whose every line was kept elsewhere lost nothing.
    if (under[r] && row.Statuses[file] == TEntryStatus::Gone && e && e->Count > row.Values[file].Elsewhere)
      ++paths[static_cast<std::size_t>(c.Entry(e->Index).MainStatus())];
  }
  std::vector<TLineStatus> order(std::begin(kStatusOrder), std::end(kStatusOrder));
  std::stable_sort(order.begin(), order.end(), [&](TLineStatus a, TLineStatus b) {
    return paths[static_cast<std::size_t>(a)] > paths[static_cast<std::size_t>(b)];
  });
  std::string line;
  for (const TLineStatus s : order) {
    const std::int64_t n = paths[static_cast<std::size_t>(s)];
    if (n == 0) continue;
    line += (line.empty() ? "Lost: " : ", ") + Count(n) + " " + std::string(StatusText(s)) + (n == 1 ? " path" : " paths");
  }
  return line;
}

}  // namespace

std::vector<std::string> RoundTripSummary(const TComparison& cmp, std::size_t file) {
  std::vector<std::string> lines;
  const auto& files = cmp.Files();
  const std::size_t ref = cmp.Reference();
  if (file >= files.size()) return lines;
  const std::vector<std::string> names = FileNames(cmp);
  if (!files[file]->Readable()) {
    std::string line = "Could not be read: " + files[file]->Error() + "; nothing of it is compared.";
    // The first file is the reference only when it can be read.
    if (file == 0 && ref < files.size()) {
      const std::vector<std::size_t> compared = StatusFiles(cmp);
      const bool others = std::any_of(compared.begin(), compared.end(),
                                      [&](std::size_t f) { return f != 0 && files[f]->Readable(); });
      line += others ? " The others were compared with " + names[ref] + "."
                     : " " + names[ref] + " was compared with no file.";
    }
    lines.push_back(line);
    return lines;
  }
  if (ref >= files.size() || file == ref) return lines;
  if (ref > 0 && !files[0]->Readable())
    lines.push_back("Compared with " + names[ref] + ": " + names[0] + " could not be read.");

  std::map<std::string, std::size_t> rowOfTags;
  std::map<std::string, int> flagsOfTags;
  for (std::size_t r = 0; r < cmp.Rows().size(); ++r) {
    const std::string tags = PathText(cmp, cmp.Rows()[r]);
    rowOfTags.emplace(tags, r);
    ++flagsOfTags[tags];
  }
  const std::vector<TValueMove>& moves = cmp.Moves(file);
  // Rows whose every value went to another entry lost nothing.
  std::set<std::size_t> movedAll;
  for (const TValueMove& m : moves)
    if (m.Values == m.Lost) movedAll.insert(m.From);
  // The top of each lost or added branch: its parent is still there.
  std::vector<std::size_t> gone, added, parents(cmp.Rows().size(), static_cast<std::size_t>(-1));
  std::vector<std::pair<std::int64_t, std::size_t>> fewer;
  for (std::size_t r = 0; r < cmp.Rows().size(); ++r) {
    const TCompareRow& row = cmp.Rows()[r];
    const std::size_t parent = parents[r] = ParentRow(cmp, rowOfTags, row);
    const TEntryStatus s = row.Statuses[file];
    const bool parentToo = parent < cmp.Rows().size() && cmp.Rows()[parent].Statuses[file] == s;
    if (s == TEntryStatus::Gone && !parentToo && !movedAll.count(r)) gone.push_back(r);
    if (s == TEntryStatus::New && !parentToo) added.push_back(r);
    if (s == TEntryStatus::Fewer) {
      const std::int64_t lost = row.Files[ref]->Count - row.Files[file]->Count - row.Values[file].Elsewhere;
      if (lost > 0) fewer.push_back({lost, r});
    }
  }
  // " in N records": the paired records that lost values at these rows or
  // below them; nothing when no value says which.
  // The rows at or below `tops`.
  const auto branches = [&](const std::vector<std::size_t>& tops) {
    std::vector<bool> under(cmp.Rows().size(), false);
    for (std::size_t r : tops) under[r] = true;
    for (std::size_t r = 0; r < under.size(); ++r)
      if (parents[r] < r && under[parents[r]]) under[r] = true;
    return under;
  };
  const auto lostIn = [&](const std::vector<std::size_t>& tops) {
    const std::vector<bool> under = branches(tops);
    std::int64_t records = 0;
    for (const TRecordMatch& m : cmp.Records(file))
      for (const TRecordDiff& d : m.Differing)
        records += std::any_of(d.Rows.begin(), d.Rows.end(),
                               [&](const TRowChange& c) { return c.Kind == kRecordLost && under[c.Row]; });
    return records ? " in " + Count(records) + (records == 1 ? " record" : " records") : std::string();
  };
  const auto none = [](const std::vector<std::size_t>&) { return std::string(); };

  // Values: each class summed over the entries, with its first example.
  // The example comes from the entry with the most values of the class.
  struct TClass {
    const char* Name;
    std::int64_t Count = 0;
    std::int64_t Most = 0;
    std::string Example;
  };
  TClass classes[] = {{"spacing", 0, 0, {}}, {"case", 0, 0, {}}, {"changed", 0, 0, {}}, {"gone", 0, 0, {}},
                      {"new", 0, 0, {}}};
  for (const TCompareRow& row : cmp.Rows()) {
    const TValueClasses& v = row.Values[file];
    if (!v.Compared) continue;
    const std::int64_t counts[] = {v.Spacing, v.Case, v.Changed, v.Gone, v.New};
    const std::vector<TValueExample>* firsts[] = {&v.SpacingFirst, &v.CaseFirst, &v.ChangedFirst, &v.GoneFirst,
                                                  &v.NewFirst};
    for (std::size_t c = 0; c < 5; ++c) {
      classes[c].Count += counts[c];
      if (counts[c] > classes[c].Most && !firsts[c]->empty()) {
        classes[c].Most = counts[c];
        const TValueExample& e = firsts[c]->front();
        classes[c].Example = PathText(cmp, row) + " " + ValueExampleText(e, c < 3 ? 0 : c == 3 ? 1 : 2);
      }
    }
  }
  const auto valueClass = [&](std::size_t c) {
    if (classes[c].Count > 0)
      lines.push_back(std::string("Values ") + classes[c].Name + ": " + Count(classes[c].Count) + ", e.g. " +
                      classes[c].Example);
  };

  // What was really lost first: whole entries, entries in part, values.
  if (std::string lost = LostByStatus(cmp, file, branches(gone)); !lost.empty()) lines.push_back(std::move(lost));
  for (std::string& l : ByTag(cmp, flagsOfTags, gone, file, "Lost entirely:", true, lostIn))
    lines.push_back(std::move(l));
  std::stable_sort(fewer.begin(), fewer.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t k = 0; k < fewer.size() && k < kSummaryItems; ++k) {
    const TCompareRow& row = cmp.Rows()[fewer[k].second];
    lines.push_back("Lost in part: " + Named(cmp, flagsOfTags, row) + ": " + Count(fewer[k].first) + " of " +
                    Count(row.Files[ref]->Count) + " lines" + lostIn({fewer[k].second}));
  }
  if (fewer.size() > kSummaryItems)
    lines.push_back("Lost in part: and " + Count(static_cast<std::int64_t>(fewer.size() - kSummaryItems)) + " more");
  valueClass(3);
  // A tag written without its values: which values went.
  for (const TFlagChange& f : FindFlagChanges(cmp, file, moves)) {
    const TCompareRow& from = cmp.Rows()[f.From];
    std::string values;
    for (const TValueExample& e : from.Values[file].DroppedFirst) values += (values.empty() ? "" : ", ") + e.From;
    const std::int64_t count = from.Files[ref]->Count;
    lines.push_back("Flag changed: " + PathText(cmp, from) + " " + from.Shown->Flag + " -> " +
                    cmp.Rows()[f.To].Shown->Flag + " (" + Count(count) + (count == 1 ? " line" : " lines") +
                    "), values dropped: " + values);
  }

  // Then what changed, the real changes before spacing and case.
  for (const std::size_t c : {std::size_t{2}, std::size_t{0}, std::size_t{1}}) valueClass(c);

  // Then what was kept elsewhere.
  for (std::size_t k = 0; k < moves.size() && k < kSummaryItems; ++k)
    lines.push_back("Moved: " + Named(cmp, flagsOfTags, cmp.Rows()[moves[k].From]) + " to " +
                    Named(cmp, flagsOfTags, cmp.Rows()[moves[k].To]) + " (" + Count(moves[k].Values) + " of " +
                    Count(moves[k].Lost) + " values)");
  // Kept in records the counterparts link to.
  const std::vector<TKeptElsewhere>& elsewhere = cmp.KeptElsewhere(file);
  for (std::size_t k = 0; k < elsewhere.size() && k < kSummaryItems; ++k) {
    const TKeptElsewhere& e = elsewhere[k];
    const TCompareRow& to = cmp.Rows()[e.To];
    lines.push_back("Kept elsewhere: " + Named(cmp, flagsOfTags, cmp.Rows()[e.From]) + " in " +
                    (to.Shown->Level == 0 ? PathText(cmp, to) + " records" : PathText(cmp, to)) + " (" +
                    Count(e.Values) + " of " + Count(e.Lost) + " values)");
  }
  if (elsewhere.size() > kSummaryItems)
    lines.push_back("Kept elsewhere: and " + Count(static_cast<std::int64_t>(elsewhere.size() - kSummaryItems)) +
                    " more");


  // Then what the program added.
  for (std::string& l : ByTag(cmp, flagsOfTags, added, file, "Added:", false, none)) lines.push_back(std::move(l));
  valueClass(4);
  // Lines written into every record of a type where the entry was there
  // before (a new entry is an "Added" line already).
  for (const TRecordMatch& m : cmp.Records(file)) {
    std::vector<std::size_t> rows;
    for (const std::size_t r : m.GainedByAll)
      if (cmp.Rows()[r].Statuses[file] != TEntryStatus::New) rows.push_back(r);
    if (!rows.empty())
      lines.push_back("Added to every " + m.Type + " record: " + PathsText(cmp, rows, kSummaryItems));
  }

  // Records paired by content: what was lost or gained among them.
  for (const TRecordMatch& m : cmp.Records(file)) {
    if (m.Gone + m.New + m.Ambiguous + m.Lost == 0 && m.Relabelled == 0) continue;
    std::string line = "Records " + m.Type + ": " + Count(m.Matched) + " matched";
    if (m.Relabelled) line += " (" + Count(m.Relabelled) + " relabelled)";
    if (m.Gone) line += ", " + Count(m.Gone) + " gone";
    if (m.New) line += ", " + Count(m.New) + " new";
    if (m.Ambiguous) line += ", " + Count(m.Ambiguous) + " ambiguous";
    // Of the matched, those that lost something, with the first of them.
    if (m.Lost) {
      line += "; " + Count(m.Lost) + " lost something";
      if (!m.ChangedFirst.empty())
        line += ", e.g. " + RecordChangeName(m.ChangedFirst.front()) + " lost " +
                PathsText(cmp, m.ChangedFirst.front().Lost, 4);
    }
    lines.push_back(line);
  }
  std::string records;
  for (const TCompareTab& tab : cmp.Tabs()) {
    const std::int64_t a = files[ref]->Records(tab.Name), b = files[file]->Records(tab.Name);
    if (a != b) records += (records.empty() ? "" : ", ") + tab.Name + " " + Count(a) + " -> " + Count(b);
  }
  if (!records.empty()) lines.push_back("Records: " + records);
  if (files[ref]->Encoding() != files[file]->Encoding())
    lines.push_back("Character set: " + files[ref]->Encoding() + " -> " + files[file]->Encoding());
  if (lines.empty() || (lines.size() == 1 && ref > 0 && !files[0]->Readable())) lines.push_back("No entry differs.");
  return lines;
}

}  // namespace tagmetry
