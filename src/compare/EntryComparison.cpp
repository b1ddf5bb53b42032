/*
 * Lines up the statistics entries of several files in rows and sums up how each file differs from
 * the reference. CompareEntries pools the entries, sorts them by path and turns each run of equal
 * paths into a row with a status per file. CompareTabs then groups those rows by record type. Rows
 * hold pointers to the entries, so the statistics must outlive them.
 */
#include "EntryComparison.h"

#include <algorithm>
#include <unordered_map>

#include "ByteText.h"
#include "GridContents.h"

namespace tagmetry {

const char* StatusName(TEntryStatus status) {
  switch (status) {
    case TEntryStatus::Same: return "same";
    case TEntryStatus::Gone: return "gone";
    case TEntryStatus::New: return "new";
    case TEntryStatus::Fewer: return "fewer";
    case TEntryStatus::More: return "more";
    case TEntryStatus::Resized: return "resized";
    case TEntryStatus::Unread: return "not read";
    case TEntryStatus::Varies: return "varies";
  }
  return "";
}

TEntryStatus EntryStatus(const TStats* reference, const TStats* other) {
  if (!reference) return other ? TEntryStatus::New : TEntryStatus::Same;
  if (!other) return TEntryStatus::Gone;
  // The count decides before the sizes: an entry with fewer lines and another total size is Fewer,
  // not Resized.
  if (other->Count < reference->Count) return TEntryStatus::Fewer;
  if (other->Count > reference->Count) return TEntryStatus::More;
  if (other->TotalSize != reference->TotalSize || other->MinSize != reference->MinSize ||
      other->MaxSize != reference->MaxSize)
    return TEntryStatus::Resized;
  return TEntryStatus::Same;
}

bool TCompareRow::Differs() const {
  return std::any_of(Statuses.begin(), Statuses.end(),
                     [](TEntryStatus s) { return s != TEntryStatus::Same && s != TEntryStatus::Unread; });
}

std::vector<TCompareRow> CompareEntries(const std::vector<const std::vector<TStats*>*>& files,
                                        std::size_t reference) {
  // Every entry of every file, ordered by key and then by file: entries alike
  // but for letter case stand together, the reference's spelling first.
  struct TItem {
    const TStats* Entry;
    std::size_t File;
  };
  std::vector<TItem> items;
  std::size_t total = 0;
  for (const auto* f : files) total += f ? f->size() : 0;
  items.reserve(total);
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i])
      for (const TStats* e : *files[i]) items.push_back({e, i});
  // Ranks the reference before the others, which keep their order: with reference 2, files 0, 1
  // and 2 rank 1, 2 and 0. The first item of a run thus gives the spelling shown.
  const auto rank = [&](std::size_t file) { return file == reference ? 0 : file + 1; };
  std::sort(items.begin(), items.end(), [&](const TItem& a, const TItem& b) {
    const int c = PathCompareNoCase(a.Entry->Path(), b.Entry->Path());
    return c != 0 ? c < 0 : rank(a.File) < rank(b.File);
  });

  std::vector<TCompareRow> rows;
  for (std::size_t k = 0; k < items.size();) {
    TCompareRow row;
    row.Shown = items[k].Entry;
    row.Files.assign(files.size(), nullptr);
    std::size_t m = k;
    for (; m < items.size() && EqualNoCase(items[m].Entry->Path(), row.Shown->Path()); ++m)
      row.Files[items[m].File] = items[m].Entry;
    k = m;
    row.Statuses.assign(files.size(), TEntryStatus::Same);
    row.Values.assign(files.size(), {});
    // Unread means no file has been compared yet. Fewer and Fewer give Fewer; a More after them
    // gives Varies, which stays, as EntryStatus never returns Varies.
    row.Status = TEntryStatus::Unread;
    // Without a readable reference its index equals the number of files, and nothing is compared.
    if (reference < files.size())
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (i == reference) continue;
        if (!files[i]) {
          row.Statuses[i] = TEntryStatus::Unread;
          continue;
        }
        const TEntryStatus s = EntryStatus(row.Files[reference], row.Files[i]);
        row.Statuses[i] = s;
        row.Status = row.Status == TEntryStatus::Unread || row.Status == s ? s : TEntryStatus::Varies;
      }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TCompareTab> CompareTabs(const std::vector<TCompareRow>& rows) {
  // The statistics' own grouping, run over the entries shown.
  std::vector<TStats*> shown;
  shown.reserve(rows.size());
  std::unordered_map<const TStats*, std::size_t> rowOf;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The tab functions take pointers to non-const entries; the cast only fits their parameter
    // type.
    shown.push_back(const_cast<TStats*>(rows[r].Shown));
    rowOf.emplace(rows[r].Shown, r);
  }
  std::vector<TCompareTab> tabs;
  for (const std::string& name : MakeTabNames(shown)) {
    TCompareTab tab;
    tab.Name = name;
    for (const TStats* e : TabEntries(shown, name)) tab.Rows.push_back(rowOf.at(e));
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

}  // namespace tagmetry
