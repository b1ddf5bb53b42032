#include "RecordChanges.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "EntryComparison.h"
#include "FileValues.h"
#include "LinkClasses.h"
#include "LowerBoundFrom.h"
#include "RecordPairing.h"
#include "ValueMoves.h"

namespace tagmetry {

namespace {

using TValues = TFileValues::TValues;

enum : std::uint8_t { kLost = 1, kGained = 2, kChanged = 4 };

// The values of `record`: an entry's values stand in file order, so in the
// order of their records. The search starts at `hint`, where the last one
// ended: records asked for in order (a file against its re-export) are found
// a step or two on.
std::pair<std::size_t, std::size_t> Group(const TValues* values, std::uint32_t record, std::size_t& hint) {
  if (!values) return {0, 0};
  const std::size_t n = values->size();
  const std::size_t begin = LowerBoundFrom(n, hint, [&](std::size_t i) { return values->Record(i) < record; });
  std::size_t end = begin;
  while (end < n && values->Record(end) == record) ++end;
  hint = end;
  return {begin, end};
}

}  // namespace

TRecordChanges::TRecordChanges(TRecordPairs& pairs, const std::vector<TCompareRow>& rows, std::size_t reference,
                               std::size_t file, const TFileValues& from, const TFileValues& to,
                               const TLinkTargets& fromTargets, const TLinkTargets& toTargets)
    : FPairs(pairs),
      FRows(rows),
      FReference(reference),
      FFile(file),
      FFrom(from),
      FTo(to),
      FFromTargets(fromTargets),
      FToTargets(toTargets),
      FToReference(to.RecordCount(), kNoRecord),
      FKinds(from.RecordCount(), 0),
      FLostCount(from.RecordCount(), 0),
      FLostRows(2 * std::size_t{from.RecordCount()}, 0) {
  for (std::uint32_t r = 0; r < pairs.OfReference.size(); ++r)
    if (pairs.OfReference[r] < FToReference.size()) FToReference[pairs.OfReference[r]] = r;
}

TRecordChanges::~TRecordChanges() = default;

template <class Emit>
void TRecordChanges::EachChange(std::size_t r, const std::vector<std::uint32_t>* only, Emit emit) const {
  const TCompareRow& row = FRows[r];
  const char flag = row.Shown->Flag;
  if (row.Shown->Level == 0 || (flag != 'V' && flag != 'L')) return;
  if (!row.Files[FReference] && !row.Files[FFile]) return;
  const bool link = flag == 'L';
  const std::vector<std::uint32_t>& pairs = FPairs.OfReference;
  const TRecordPairing paired = [&](std::uint32_t x) { return x < pairs.size() ? pairs[x] : kNoRecord; };
  const TValues* a = row.Files[FReference] ? FFrom.Find(row.Shown->Path()) : nullptr;
  const TValues* b = row.Files[FFile] ? FTo.Find(row.Shown->Path()) : nullptr;
  std::vector<std::uint64_t> keysA, keysB;
  std::size_t hintA = 0, hintB = 0;

  // Lost or changed: a record's values against its counterpart's.
  const auto lostOrChanged = [&](std::uint32_t record, std::size_t i, std::size_t j) {
    const std::uint32_t counterpart = paired(record);
    if (counterpart == kNoRecord) return;
    const auto [bi, bj] = Group(b, counterpart, hintB);
    if (bi == bj) {
      emit(record, kLost);
      return;
    }
    keysA.clear();
    keysB.clear();
    for (std::size_t k = i; k < j; ++k)
      keysA.push_back(link ? LinkKeyOfReference(LinkOf(*a, k), FFromTargets, paired) : a->Folded(k));
    for (std::size_t k = bi; k < bj; ++k) keysB.push_back(link ? LinkKeyOfOther(LinkOf(*b, k), FToTargets) : b->Folded(k));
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
    if (common < keysA.size()) emit(record, keysB.size() < keysA.size() ? kLost : kChanged);
  };

  if (only) {
    for (const std::uint32_t record : *only) {
      const auto [i, j] = Group(a, record, hintA);
      if (i < j) lostOrChanged(record, i, j);
      const std::uint32_t counterpart = paired(record);
      if (counterpart != kNoRecord && i == j) {
        const auto [bi, bj] = Group(b, counterpart, hintB);
        if (bi < bj) emit(record, kGained);
      }
    }
    return;
  }
  if (a)
    for (std::size_t i = 0; i < a->size();) {
      const std::uint32_t record = a->Record(i);
      std::size_t j = i;
      while (j < a->size() && a->Record(j) == record) ++j;
      lostOrChanged(record, i, j);
      i = j;
    }
  // Gained: a record of the other file with values where its counterpart has none.
  hintA = 0;
  if (b)
    for (std::size_t i = 0; i < b->size();) {
      const std::uint32_t record = b->Record(i);
      while (i < b->size() && b->Record(i) == record) ++i;
      const std::uint32_t original = record < FToReference.size() ? FToReference[record] : kNoRecord;
      if (original == kNoRecord) continue;
      const auto [ai, aj] = Group(a, original, hintA);
      if (ai == aj) emit(original, kGained);
    }
}

void TRecordChanges::Row(std::size_t row) {
  EachChange(row, nullptr, [this, row](std::uint32_t record, std::uint8_t kind) {
    std::atomic_ref<std::uint8_t> kinds(FKinds[record]);
    if ((kinds.load(std::memory_order_relaxed) & kind) != kind) kinds.fetch_or(kind, std::memory_order_relaxed);
    if (kind != kLost) return;
    // A row reports a record once: each count is a slot of its own.
    const std::uint32_t n = std::atomic_ref<std::uint32_t>(FLostCount[record]).fetch_add(1, std::memory_order_relaxed);
    if (n < 2) FLostRows[2 * std::size_t{record} + n] = static_cast<std::uint32_t>(row);
  });
}

void TRecordChanges::Finish(const TTextDecoder& fromText, const TTextDecoder& toText,
                            const std::vector<TValueMove>& moves, const std::vector<std::uint32_t>& covered) {
  const TFileValues& from = FFrom;
  const TFileValues& to = FTo;
  std::unordered_set<std::uint32_t> moved;
  for (const TValueMove& m : moves) moved.insert(static_cast<std::uint32_t>(m.From));
  for (std::uint32_t r = 0; r < from.RecordCount(); ++r) {
    const std::uint32_t lost = FLostCount[r];
    if (lost > 0 && r < covered.size() && covered[r] >= lost) {
      FKinds[r] = static_cast<std::uint8_t>((FKinds[r] & ~kLost) | kChanged);
      continue;
    }
    if (lost == 0 || lost > 2) continue;
    if (moved.count(FLostRows[2 * std::size_t{r}]) && (lost == 1 || moved.count(FLostRows[2 * std::size_t{r} + 1])))
      FKinds[r] = static_cast<std::uint8_t>((FKinds[r] & ~kLost) | kChanged);
  }
  // The reference's record types as the pairs name them.
  std::unordered_map<std::string_view, TRecordMatch*> named;
  for (TRecordMatch& m : FPairs.Types) named.emplace(m.Type, &m);
  std::vector<TRecordMatch*> types(from.TypeCount(), nullptr);
  for (std::uint32_t t = 0; t < from.TypeCount(); ++t)
    if (auto it = named.find(from.TypeName(t)); it != named.end()) types[t] = it->second;
  // The few records listed, with the entries they lost, gained and changed.
  std::vector<std::uint32_t> listed;
  std::unordered_map<std::uint32_t, TRecordChange*> changes;
  for (std::uint32_t r = 0; r < from.RecordCount(); ++r) {
    if (!FKinds[r] || from.RecordLabel(r).empty()) continue;
    TRecordMatch* type = types[from.RecordTypeIndex(r)];
    if (!type) continue;
    TRecordMatch& m = *type;
    m.Lost += (FKinds[r] & kLost) != 0;
    m.Gained += (FKinds[r] & kGained) != 0;
    m.Changed += (FKinds[r] & kChanged) != 0;
    if (!(FKinds[r] & kLost) || m.ChangedFirst.size() >= kFirstRecords) continue;
    TRecordChange c;
    c.Label = fromText.Text(from.RecordLabel(r));
    c.To = toText.Text(to.RecordLabel(FPairs.OfReference[r]));
    c.FromRecord = r;
    c.ToRecord = FPairs.OfReference[r];
    c.Name = r < from.Content().Count() ? from.Content().Name(r) : std::string();
    // A note's text on one line: its continuation breaks as spaces.
    std::replace_if(c.Name.begin(), c.Name.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    m.ChangedFirst.push_back(std::move(c));
    listed.push_back(r);
  }
  if (listed.empty()) return;
  // Pointers into ChangedFirst once no list grows any more.
  std::unordered_map<TRecordMatch*, std::size_t> next;
  for (const std::uint32_t r : listed) {
    TRecordMatch* m = types[from.RecordTypeIndex(r)];
    changes.emplace(r, &m->ChangedFirst[next[m]++]);
  }
  for (std::size_t row = 0; row < FRows.size(); ++row)
    EachChange(row, &listed, [&](std::uint32_t record, std::uint8_t kind) {
      TRecordChange& c = *changes.at(record);
      (kind == kLost ? c.Lost : kind == kGained ? c.Gained : c.Changed).push_back(row);
    });
}

}  // namespace tagmetry
