#include "RecordChanges.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "EntryComparison.h"
#include "FileValues.h"
#include "LinkClasses.h"
#include "RecordPairing.h"

namespace tagmetry {

namespace {

using TValue = TFileValues::TValue;

enum : std::uint8_t { kLost = 1, kGained = 2, kChanged = 4 };

// A row's values grouped by record: the values sorted by record, file order kept.
std::vector<const TValue*> ByRecord(const std::vector<TValue>* values) {
  std::vector<const TValue*> out;
  if (!values) return out;
  out.reserve(values->size());
  for (const TValue& v : *values) out.push_back(&v);
  // Values come in file order, so mostly sorted already.
  const auto less = [](const TValue* a, const TValue* b) { return a->Record < b->Record; };
  if (!std::is_sorted(out.begin(), out.end(), less)) std::stable_sort(out.begin(), out.end(), less);
  return out;
}

// The values of `record` in a list ByRecord made.
std::pair<std::size_t, std::size_t> Group(const std::vector<const TValue*>& values, std::uint32_t record) {
  const auto less = [](const TValue* v, std::uint32_t r) { return v->Record < r; };
  const auto begin = std::lower_bound(values.begin(), values.end(), record, less);
  auto end = begin;
  while (end != values.end() && (*end)->Record == record) ++end;
  return {static_cast<std::size_t>(begin - values.begin()), static_cast<std::size_t>(end - values.begin())};
}

using TEmit = std::function<void(std::uint32_t record, std::uint8_t kind, std::size_t row)>;

// Calls `emit` for every paired reference record and row where it lost,
// gained or changed something.
void EachChange(const std::vector<TCompareRow>& rows, std::size_t ref, std::size_t file, const TFileValues& from,
                const TFileValues& to, const std::vector<std::uint32_t>& pairs,
                const std::vector<std::uint32_t>& toReference, const TLinkTargets& fromTargets,
                const TLinkTargets& toTargets, const TEmit& emit) {
  const TRecordPairing paired = [&](std::uint32_t r) { return r < pairs.size() ? pairs[r] : kNoRecord; };
  std::vector<std::uint64_t> keysA, keysB;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TCompareRow& row = rows[r];
    const char flag = row.Shown->Flag;
    if (row.Shown->Level == 0 || (flag != 'V' && flag != 'L')) continue;
    if (!row.Files[ref] && !row.Files[file]) continue;
    const bool link = flag == 'L';
    const auto a = ByRecord(row.Files[ref] ? from.Find(row.Shown->Path()) : nullptr);
    const auto b = ByRecord(row.Files[file] ? to.Find(row.Shown->Path()) : nullptr);
    for (std::size_t i = 0; i < a.size();) {
      const std::uint32_t record = a[i]->Record;
      std::size_t j = i;
      while (j < a.size() && a[j]->Record == record) ++j;
      const std::uint32_t counterpart = paired(record);
      if (counterpart != kNoRecord) {
        const auto [bi, bj] = Group(b, counterpart);
        if (bi == bj) {
          emit(record, kLost, r);
        } else {
          keysA.clear();
          keysB.clear();
          for (std::size_t k = i; k < j; ++k)
            keysA.push_back(link ? LinkKeyOfReference(*a[k], fromTargets, paired) : a[k]->Folded);
          for (std::size_t k = bi; k < bj; ++k)
            keysB.push_back(link ? LinkKeyOfOther(*b[k], toTargets) : b[k]->Folded);
          std::sort(keysA.begin(), keysA.end());
          std::sort(keysB.begin(), keysB.end());
          // Found again: the multisets' common part.
          std::size_t common = 0;
          for (std::size_t x = 0, y = 0; x < keysA.size() && y < keysB.size();) {
            if (keysA[x] < keysB[y]) {
              ++x;
            } else if (keysB[y] < keysA[x]) {
              ++y;
            } else {
              ++common;
              ++x;
              ++y;
            }
          }
          if (common < keysA.size()) emit(record, keysB.size() < keysA.size() ? kLost : kChanged, r);
        }
      }
      i = j;
    }
    for (std::size_t i = 0; i < b.size();) {
      const std::uint32_t record = b[i]->Record;
      while (i < b.size() && b[i]->Record == record) ++i;
      const std::uint32_t original = record < toReference.size() ? toReference[record] : kNoRecord;
      if (original == kNoRecord) continue;
      const auto [ai, aj] = Group(a, original);
      if (ai == aj) emit(original, kGained, r);
    }
  }
}

}  // namespace

void AddRecordChanges(TRecordPairs& pairs, const std::vector<TCompareRow>& rows, std::size_t reference,
                      std::size_t file, const TFileValues& from, const TFileValues& to,
                      const TLinkTargets& fromTargets, const TLinkTargets& toTargets,
                      const TTextDecoder& fromText, const TTextDecoder& toText) {
  std::vector<std::uint32_t> toReference(to.RecordCount(), kNoRecord);
  for (std::uint32_t r = 0; r < pairs.OfReference.size(); ++r)
    if (pairs.OfReference[r] < toReference.size()) toReference[pairs.OfReference[r]] = r;

  // First what each record did, a byte per record; then, for the few records
  // listed, which entries.
  std::vector<std::uint8_t> kinds(from.RecordCount(), 0);
  EachChange(rows, reference, file, from, to, pairs.OfReference, toReference, fromTargets, toTargets,
             [&](std::uint32_t record, std::uint8_t kind, std::size_t) { kinds[record] |= kind; });

  std::unordered_map<std::string, TRecordMatch*> types;
  for (TRecordMatch& m : pairs.Types) types.emplace(m.Type, &m);
  std::vector<std::int32_t> listed(from.RecordCount(), -1);
  std::vector<std::pair<TRecordMatch*, std::size_t>> changes;
  for (std::uint32_t r = 0; r < from.RecordCount(); ++r) {
    if (!kinds[r] || from.RecordLabel(r).empty()) continue;
    auto it = types.find(std::string(from.RecordType(r)));
    if (it == types.end()) continue;
    TRecordMatch& m = *it->second;
    m.Lost += (kinds[r] & kLost) != 0;
    m.Gained += (kinds[r] & kGained) != 0;
    m.Changed += (kinds[r] & kChanged) != 0;
    if (!(kinds[r] & kLost) || m.ChangedFirst.size() >= kFirstRecords) continue;
    TRecordChange c;
    c.Label = fromText.Text(from.RecordLabel(r));
    c.To = toText.Text(to.RecordLabel(pairs.OfReference[r]));
    c.Name = r < from.Content().Count() ? from.Content().Name(r) : std::string();
    // A note's text on one line: its continuation breaks as spaces.
    std::replace_if(c.Name.begin(), c.Name.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    listed[r] = static_cast<std::int32_t>(changes.size());
    changes.emplace_back(&m, m.ChangedFirst.size());
    m.ChangedFirst.push_back(std::move(c));
  }
  if (changes.empty()) return;
  EachChange(rows, reference, file, from, to, pairs.OfReference, toReference, fromTargets, toTargets,
             [&](std::uint32_t record, std::uint8_t kind, std::size_t row) {
               if (listed[record] < 0) return;
               const auto& [m, k] = changes[static_cast<std::size_t>(listed[record])];
               TRecordChange& c = m->ChangedFirst[k];
               (kind == kLost ? c.Lost : kind == kGained ? c.Gained : c.Changed).push_back(row);
             });
}

}  // namespace tagmetry
