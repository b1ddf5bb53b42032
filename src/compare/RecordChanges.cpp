#include "RecordChanges.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "EntryComparison.h"
#include "FileValues.h"
#include "LineAlignment.h"
#include "LinkClasses.h"
#include "LowerBoundFrom.h"
#include "ValuePairing.h"
#include "RecordPairing.h"
#include "ValueMoves.h"

namespace tagmetry {

namespace {

using TValues = TFileValues::TValues;

constexpr std::uint8_t kLost = kRecordLost, kGained = kRecordGained, kChanged = kRecordChanged;

// The records an entry's values stand in, each with where its values begin:
// the values stand in file order, so in the order of their records, and a
// record is looked up in this short list, not among all the values.
class TGroups {
 public:
  explicit TGroups(const TValues* values) {
    const std::size_t n = values ? values->size() : 0;
    for (std::size_t i = 0; i < n; ++i)
      if (FRecords.empty() || values->Record(i) != FRecords.back()) {
        FRecords.push_back(values->Record(i));
        FBegins.push_back(i);
      }
    FBegins.push_back(n);
  }
  // The values of `record`. The search starts at `hint`, where the last one
  // ended: records asked for in order (a file against its re-export) are
  // found a step or two on.
  std::pair<std::size_t, std::size_t> Of(std::uint32_t record, std::size_t& hint) const {
    const std::size_t g = LowerBoundFrom(FRecords.size(), hint, [&](std::size_t k) { return FRecords[k] < record; });
    hint = g;
    if (g == FRecords.size() || FRecords[g] != record) return {FBegins[g], FBegins[g]};
    ++hint;
    return {FBegins[g], FBegins[g + 1]};
  }

 private:
  std::vector<std::uint32_t> FRecords;
  std::vector<std::size_t> FBegins;  // and one past the last
};

}  // namespace

TRecordChanges::TRecordChanges(TRecordPairs& pairs, const std::vector<TCompareRow>& rows, std::size_t reference,
                               std::size_t file, const TFileValues& from, const TFileValues& to,
                               const TLinkTargets& fromTargets, const TLinkTargets& toTargets,
                               const TLineAlignment* aligned)
    : FPairs(pairs),
      FRows(rows),
      FReference(reference),
      FFile(file),
      FFrom(from),
      FTo(to),
      FFromTargets(fromTargets),
      FToTargets(toTargets),
      FAligned(aligned),
      FChanges(rows.size()),
      FToReference(to.RecordCount(), kNoRecord),
      FKinds(from.RecordCount(), 0),
      FLostCount(from.RecordCount(), 0),
      FLostRows(2 * std::size_t{from.RecordCount()}, 0) {
  for (std::uint32_t r = 0; r < pairs.OfReference.size(); ++r)
    if (pairs.OfReference[r] < FToReference.size()) FToReference[pairs.OfReference[r]] = r;
}

TRecordChanges::~TRecordChanges() = default;

template <class Emit>
void TRecordChanges::EachChange(std::size_t r, Emit emit) const {
  const TCompareRow& row = FRows[r];
  const char flag = row.Shown->Flag;
  if (row.Shown->Level == 0 || (flag != 'V' && flag != 'L')) return;
  if (!row.Files[FReference] && !row.Files[FFile]) return;
  const bool link = flag == 'L';
  const std::vector<std::uint32_t>& pairs = FPairs.OfReference;
  const TRecordPairing paired = [&](std::uint32_t x) { return x < pairs.size() ? pairs[x] : kNoRecord; };
  const TValues* a = row.Files[FReference] ? FFrom.Find(row.Shown->Path()) : nullptr;
  const TValues* b = row.Files[FFile] ? FTo.Find(row.Shown->Path()) : nullptr;
  const std::vector<TSlot> sa = FAligned && a ? FAligned->ReferenceSlots(*a) : std::vector<TSlot>();
  const std::vector<TSlot> sb = FAligned && b ? FAligned->OtherSlots(*b) : std::vector<TSlot>();
  const std::vector<std::uint8_t> da = FAligned && a ? FAligned->ReferenceDistinct(*a) : std::vector<std::uint8_t>();
  const std::vector<std::uint8_t> db = FAligned && b ? FAligned->OtherDistinct(*b) : std::vector<std::uint8_t>();
  const auto inSlot = [](std::uint64_t key, const std::vector<TSlot>& slots, std::size_t k) {
    return slots.empty() || !slots[k] ? key : InSlot(key, slots[k]);
  };
  const TGroups groupsA(a), groupsB(b);
  // Keys with their value's index, so that the first value apart can be named.
  std::vector<std::pair<std::uint64_t, std::size_t>> keysA, keysB;
  std::size_t hintA = 0, hintB = 0;

  // Lost or changed: a record's values against its counterpart's.
  const auto lostOrChanged = [&](std::uint32_t record, std::size_t i, std::size_t j) {
    const std::uint32_t counterpart = paired(record);
    if (counterpart == kNoRecord) return;
    const auto [bi, bj] = groupsB.Of(counterpart, hintB);
    if (bi == bj) {
      emit(record, kLost, a->At(i), std::int64_t{0});
      return;
    }
    keysA.clear();
    keysB.clear();
    for (std::size_t k = i; k < j; ++k)
      keysA.emplace_back(inSlot(link ? LinkKeyOfReference(LinkOf(*a, k), FFromTargets, paired) : Confirmed(a->Folded(k), da, k, 4, 1), sa, k), k);
    for (std::size_t k = bi; k < bj; ++k)
      keysB.emplace_back(inSlot(link ? LinkKeyOfOther(LinkOf(*b, k), FToTargets) : Confirmed(b->Folded(k), db, k, 4, 2), sb, k), k);
    std::sort(keysA.begin(), keysA.end());
    std::sort(keysB.begin(), keysB.end());
    // Found again: the multisets' common part. The first value of each side
    // (in file order) outside it is what the record lost or changed.
    std::size_t common = 0, apartA = j, apartB = bj;
    for (std::size_t x = 0, y = 0; x < keysA.size() || y < keysB.size();) {
      if (y == keysB.size() || (x < keysA.size() && keysA[x].first < keysB[y].first)) {
        apartA = std::min(apartA, keysA[x++].second);
      } else if (x == keysA.size() || keysB[y].first < keysA[x].first) {
        apartB = std::min(apartB, keysB[y++].second);
      } else {
        ++common;
        ++x;
        ++y;
      }
    }
    if (common < keysA.size())
      emit(record, keysB.size() < keysA.size() ? kLost : kChanged, a->At(apartA),
           apartB < bj ? b->At(apartB) : std::int64_t{0});
  };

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
      const std::size_t first = i;
      while (i < b->size() && b->Record(i) == record) ++i;
      const std::uint32_t original = record < FToReference.size() ? FToReference[record] : kNoRecord;
      if (original == kNoRecord) continue;
      const auto [ai, aj] = groupsA.Of(original, hintA);
      if (ai == aj) emit(original, kGained, std::int64_t{0}, b->At(first));
    }
}

void TRecordChanges::Row(std::size_t row) {
  std::vector<TChange>& changes = FChanges[row];
  EachChange(row, [&](std::uint32_t record, std::uint8_t kind, std::int64_t fromAt, std::int64_t toAt) {
    changes.push_back({record, kind, fromAt, toAt});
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
  // The reference's record types as the pairs name them, and the other's.
  std::unordered_map<std::string_view, TRecordMatch*> named;
  for (TRecordMatch& m : FPairs.Types) named.emplace(m.Type, &m);
  const auto typesOf = [&](const TFileValues& f) {
    std::vector<TRecordMatch*> types(f.TypeCount(), nullptr);
    for (std::uint32_t t = 0; t < f.TypeCount(); ++t)
      if (auto it = named.find(f.TypeName(t)); it != named.end()) types[t] = it->second;
    return types;
  };
  const std::vector<TRecordMatch*> types = typesOf(from), otherTypes = typesOf(to);
  const auto typeOf = [&](std::uint32_t r) { return from.RecordLabel(r).empty() ? nullptr : types[from.RecordTypeIndex(r)]; };

  // Every paired record with a difference, and at which rows.
  std::vector<std::uint32_t> listed;
  for (std::uint32_t r = 0; r < from.RecordCount(); ++r)
    if (FKinds[r] && typeOf(r)) listed.push_back(r);
  std::vector<std::uint32_t> slot(from.RecordCount(), kNoRecord);
  for (std::uint32_t k = 0; k < listed.size(); ++k) slot[listed[k]] = k;
  std::vector<std::vector<TRowChange>> rows(listed.size());
  std::vector<std::pair<TRecordMatch*, std::int64_t>> gains(FRows.size(), {nullptr, 0});
  for (std::size_t row = 0; row < FRows.size(); ++row) {
    for (const TChange& c : FChanges[row]) {
      if (slot[c.Record] == kNoRecord) continue;
      rows[slot[c.Record]].push_back({static_cast<std::uint32_t>(row), c.Kind, c.FromAt, c.ToAt});
      if (c.Kind != kGained) continue;
      gains[row].first = typeOf(c.Record);
      ++gains[row].second;
    }
    std::vector<TChange>().swap(FChanges[row]);
  }
  // A line every paired record of its type gained is one finding of the
  // type, not a gain of each record.
  std::vector<bool> byAll(FRows.size(), false);
  for (std::size_t row = 0; row < FRows.size(); ++row) {
    TRecordMatch* m = gains[row].first;
    if (!m || m->Matched < 2 || gains[row].second < m->Matched) continue;
    byAll[row] = true;
    m->GainedByAll.push_back(row);
  }
  for (std::size_t k = 0; k < listed.size(); ++k) {
    std::vector<TRowChange>& changes = rows[k];
    std::uint8_t& kinds = FKinds[listed[k]];
    std::erase_if(changes, [&](const TRowChange& c) { return c.Kind == kGained && byAll[c.Row]; });
    if (std::none_of(changes.begin(), changes.end(), [](const TRowChange& c) { return c.Kind == kGained; }))
      kinds = static_cast<std::uint8_t>(kinds & ~kGained);
    // Values that moved to another entry were kept: lost there is a change.
    if (!(kinds & kLost))
      for (TRowChange& c : changes)
        if (c.Kind == kLost) c.Kind = kChanged;
  }

  const auto name = [](const TFileValues& f, std::uint32_t r) {
    std::string text = r < f.Content().Count() ? f.Content().Name(r) : std::string();
    // A note's text on one line: its continuation breaks as spaces.
    std::replace_if(text.begin(), text.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    return text;
  };
  const auto paths = [&](const std::vector<TRowChange>& changes, std::uint8_t kind) {
    std::vector<std::size_t> list;
    for (const TRowChange& c : changes)
      if (c.Kind == kind) list.push_back(c.Row);
    return list;
  };
  std::size_t k = 0;
  for (std::uint32_t r = 0; r < from.RecordCount(); ++r) {
    TRecordMatch* type = typeOf(r);
    const std::uint32_t partner = FPairs.OfReference[r];
    if (!type && partner != kNoRecord && !to.RecordLabel(partner).empty())
      type = types[from.RecordTypeIndex(r)];
    if (!type) continue;
    TRecordMatch& m = *type;
    if (partner == kNoRecord) {
      const bool ambiguous = r < FPairs.AmbiguousOfReference.size() && FPairs.AmbiguousOfReference[r];
      m.Differing.push_back({r, kNoRecord, ambiguous ? kRecordAmbiguous : kRecordGone, {}});
      continue;
    }
    if (k == listed.size() || listed[k] != r) continue;
    std::vector<TRowChange>& changes = rows[k++];
    const std::uint8_t kinds = FKinds[r];
    if (!kinds) continue;
    m.Lost += (kinds & kLost) != 0;
    m.Gained += (kinds & kGained) != 0;
    m.Changed += (kinds & kChanged) != 0;
    if ((kinds & kLost) && m.ChangedFirst.size() < kFirstRecords) {
      TRecordChange c;
      c.Label = fromText.Text(from.RecordLabel(r));
      c.To = toText.Text(to.RecordLabel(partner));
      c.FromRecord = r;
      c.ToRecord = partner;
      c.Name = name(from, r);
      c.Lost = paths(changes, kLost);
      c.Changed = paths(changes, kChanged);
      c.Gained = paths(changes, kGained);
      m.ChangedFirst.push_back(std::move(c));
    }
    m.Differing.push_back({r, partner, kinds, std::move(changes)});
  }
  // Records of the other file without partner: new, or alike with others.
  for (std::uint32_t r = 0; r < to.RecordCount(); ++r) {
    if (FToReference[r] != kNoRecord || to.RecordLabel(r).empty()) continue;
    if (r < FPairs.AmbiguousOfOther.size() && FPairs.AmbiguousOfOther[r]) continue;  // listed with the reference's
    if (TRecordMatch* m = otherTypes[to.RecordTypeIndex(r)]) m->Differing.push_back({kNoRecord, r, kRecordNew, {}});
  }
}

}  // namespace tagmetry
