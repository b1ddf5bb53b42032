/*
 * Sorts one entry's values into classes by running pairing stages over two shrinking lists of
 * value indices, one per file. CompareValues records its examples as places to read, not as texts.
 * ExamplePlaces then gathers those places from many entries, and once the caller has read them,
 * SetExampleTexts fills in the same examples.
 */
#include "ValueClasses.h"

#include "ValuePairing.h"

#include <algorithm>

namespace tagmetry {

namespace {

using TValues = TFileValues::TValues;

}  // namespace

// The stages run from strictest to loosest, because equal texts would also meet under the looser
// keys and be counted as case. Within one paired record, Rome and PARIS against Rome, Paris and
// Oslo give Kept 1, Case 1 and New 1.
TValueClasses CompareValues(const TFileValues::TValues& reference, const TFileValues::TValues& other,
                            const TRecordPairing& paired, const TFileValues& referenceFile,
                            const TFileValues& otherFile, const TLineAlignment* aligned) {
  TValueClasses c;
  c.Compared = true;
  const TValues &va = reference, &vb = other;
  // Indices of the values not yet paired; what one stage leaves here is all the next one sees.
  TIndexes a(va.size()), b(vb.size());
  for (std::uint32_t i = 0; i < a.size(); ++i) a[i] = i;
  for (std::uint32_t j = 0; j < b.size(); ++j) b[j] = j;
  // Each stage inside record pairs: a value kept in another record is not kept.
  const auto partner = [&](std::uint32_t i) { return paired ? paired(va.Record(i)) : kNoRecord; };
  const std::vector<TSlot> sa = aligned ? aligned->ReferenceSlots(va) : std::vector<TSlot>();
  const std::vector<TSlot> sb = aligned ? aligned->OtherSlots(vb) : std::vector<TSlot>();
  // Hashes that met by chance, as the texts read again showed.
  const std::vector<std::uint8_t> da = aligned ? aligned->ReferenceDistinct(va) : std::vector<std::uint8_t>();
  const std::vector<std::uint8_t> db = aligned ? aligned->OtherDistinct(vb) : std::vector<std::uint8_t>();
  // Kept values need no examples, so whatever lands in this list is dropped.
  std::vector<TValueExample> none;
  // The reference side is keyed by its partner's index and the other side by its own record, so
  // both keys speak of records of the other file.
  c.Kept = PairValues(
      a, b, [&](std::uint32_t i) { return InPairOrSlot(Confirmed(va.Exact(i), da, i, 1, 1), sa, i, partner(i)); },
      [&](std::uint32_t j) { return InPairOrSlot(Confirmed(vb.Exact(j), db, j, 1, 2), sb, j, vb.Record(j)); }, none, va, vb, referenceFile);
  // Where every value is spaced as it is written, spacing pairs nothing the
  // exact stage left.
  if (va.AnySpacing() || vb.AnySpacing())
    c.Spacing = PairValues(
        a, b, [&](std::uint32_t i) { return InPairOrSlot(Confirmed(va.Spaced(i), da, i, 2, 1), sa, i, partner(i)); },
        [&](std::uint32_t j) { return InPairOrSlot(Confirmed(vb.Spaced(j), db, j, 2, 2), sb, j, vb.Record(j)); }, c.SpacingFirst, va, vb,
        referenceFile);
  // A value that differs in both spacing and case gets past the spacing stage and is counted here.
  c.Case = PairValues(
      a, b, [&](std::uint32_t i) { return InPairOrSlot(Confirmed(va.Folded(i), da, i, 4, 1), sa, i, partner(i)); },
      [&](std::uint32_t j) { return InPairOrSlot(Confirmed(vb.Folded(j), db, j, 4, 2), sb, j, vb.Record(j)); }, c.CaseFirst, va, vb,
      referenceFile);

  // Changed: in file order, each left-over reference value with the first
  // left-over value of the paired record (of the matched substructure).
  if (paired)
    c.Changed = PairValues(
        a, b, [&](std::uint32_t i) { return SlotOrRecord(sa, i, paired(va.Record(i))); },
        [&](std::uint32_t j) { return SlotOrRecord(sb, j, vb.Record(j)); }, c.ChangedFirst, va, vb, referenceFile);
  // Must come last: whatever no stage paired becomes gone on the reference side and new on the
  // other.
  CountLeftOver(c, a, b, va, vb, referenceFile, otherFile);
  return c;
}

namespace {

// Both functions below reach examples only through this list, so an example vector missing here
// would never get its texts. The pointers must not be null.
template <class F>
void EachExample(const std::vector<TValueClasses*>& classes, F f) {
  for (TValueClasses* c : classes)
    for (auto* list : {&c->SpacingFirst, &c->CaseFirst, &c->ChangedFirst, &c->GoneFirst, &c->NewFirst, &c->DroppedFirst})
      for (TValueExample& e : *list) f(e);
}

}  // namespace

std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> ExamplePlaces(
    const std::vector<TValueClasses*>& classes) {
  std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> places;
  EachExample(classes, [&](const TValueExample& e) {
    // Place 0 means no text on that side, so it is not asked for.
    if (e.FromAt) places.first.push_back(e.FromAt);
    if (e.ToAt) places.second.push_back(e.ToAt);
  });
  return places;
}

void SetExampleTexts(std::vector<TValueClasses*>& classes,
                     const std::unordered_map<std::int64_t, std::string>& fromTexts,
                     const std::unordered_map<std::int64_t, std::string>& toTexts) {
  EachExample(classes, [&](TValueExample& e) {
    // A place missing from the map leaves the text as it was.
    if (auto it = fromTexts.find(e.FromAt); e.FromAt && it != fromTexts.end()) e.From = it->second;
    if (auto it = toTexts.find(e.ToAt); e.ToAt && it != toTexts.end()) e.To = it->second;
  });
}

}  // namespace tagmetry
