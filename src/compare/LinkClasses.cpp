/*
 * Turns links into numbers that can be compared across two files and classes them by these.
 * TLinkTargets resolves a link's hash to a record of its own file; the reference's key then goes
 * on through the pairing, so that both sides are expressed in record indexes of the other file.
 * CompareLinks pairs by these keys first, then by record or slot alone, and hands the same index
 * lists to CountLeftOver last.
 */
#include "LinkClasses.h"

#include <algorithm>
#include <string>

#include "RecordPairing.h"
#include "ValueForms.h"
#include "ValuePairing.h"

namespace tagmetry {

namespace {

// Keys of links that name no record: apart from every record index, their
// lowest bit clear.
constexpr std::uint64_t kTextKey = std::uint64_t{1} << 63;
// Bit 63 is set, bit 0 stays free as a flag, and the hash's upper 62 bits fill those between: a
// hash of 13 gives 6 beside the top bit.
std::uint64_t TextKey(const TFileValues::TValue& link) { return kTextKey | ((link.Folded >> 2) << 1); }

}  // namespace

TLinkTargets::TLinkTargets(const TFileValues& file) {
  // A power of two, so that FMask can replace a modulo: 9 records get 32 slots. The empty half is
  // what ends a probe.
  std::size_t size = 16;
  while (size < 2 * static_cast<std::size_t>(file.RecordCount())) size *= 2;
  FSlots.assign(size, kNoRecord);
  FHashes.assign(file.RecordCount(), 0);
  FMask = size - 1;
  TValueForms scratch;
  std::string value;
  for (std::uint32_t r = 0; r < file.RecordCount(); ++r) {
    const std::string_view label = file.RecordLabel(r);
    // Without a slot, such a record is found by no link.
    if (label.empty()) continue;
    value.clear();
    value += '@';
    value += label;
    value += '@';
    const std::uint64_t hash = HashForms(value, scratch).Folded;
    FHashes[r] = hash;
    std::size_t i = Home(hash);
    while (FSlots[i] != kNoRecord && FHashes[FSlots[i]] != hash) i = (i + 1) & FMask;
    // The first of duplicate labels, as a link check reads them.
    if (FSlots[i] == kNoRecord) FSlots[i] = r;
  }
}

std::uint32_t TLinkTargets::Find(const TFileValues::TValue& link) const {
  // An empty slot holds kNoRecord, which is itself the answer for a link that names no record.
  for (std::size_t i = Home(link.Folded);; i = (i + 1) & FMask) {
    const std::uint32_t r = FSlots[i];
    if (r == kNoRecord || FHashes[r] == link.Folded) return r;
  }
}

std::uint64_t LinkKeyOfReference(const TFileValues::TValue& link, const TLinkTargets& targets,
                                 const TRecordPairing& paired) {
  const std::uint32_t target = targets.Find(link);
  // If reference record 3 is paired with record 7, the key is 7, as LinkKeyOfOther gives for a
  // link to 7. With no pairing at all, a link that finds its record gets the odd key below.
  const std::uint32_t counterpart = target == kNoRecord || !paired ? kNoRecord : paired(target);
  if (counterpart != kNoRecord) return counterpart;
  // A link to a record without counterpart is kept by no link of the other
  // file: its lowest bit set, its key equals none there.
  return TextKey(link) | (target == kNoRecord ? 0 : 1);
}

std::uint64_t LinkKeyOfOther(const TFileValues::TValue& link, const TLinkTargets& targets) {
  const std::uint32_t target = targets.Find(link);
  return target != kNoRecord ? target : TextKey(link);
}

TFileValues::TValue LinkOf(const TFileValues::TValues& values, std::size_t i) {
  TFileValues::TValue v;
  v.Folded = values.Folded(i);
  v.Record = values.Record(i);
  return v;
}

TValueClasses CompareLinks(const TFileValues::TValues& reference, const TFileValues::TValues& other,
                           const TRecordPairing& paired, const TLinkTargets& referenceTargets,
                           const TLinkTargets& otherTargets, const TFileValues& referenceFile,
                           const TFileValues& otherFile, const TLineAlignment* aligned) {
  const TFileValues::TValues &va = reference, &vb = other;
  const std::vector<TSlot> sa = aligned ? aligned->ReferenceSlots(va) : std::vector<TSlot>();
  const std::vector<TSlot> sb = aligned ? aligned->OtherSlots(vb) : std::vector<TSlot>();
  TValueClasses c;
  c.Compared = true;
  TIndexes a(va.size()), b(vb.size());
  for (std::uint32_t i = 0; i < a.size(); ++i) a[i] = i;
  for (std::uint32_t j = 0; j < b.size(); ++j) b[j] = j;
  std::vector<TValueExample> none;
  // Kept inside record pairs only, pointing to the counterpart.
  c.Kept = PairValues(
      a, b,
      [&](std::uint32_t i) {
        return InPairOrSlot(LinkKeyOfReference(LinkOf(va, i), referenceTargets, paired), sa, i,
                            paired ? paired(va.Record(i)) : kNoRecord);
      },
      [&](std::uint32_t j) { return InPairOrSlot(LinkKeyOfOther(LinkOf(vb, j), otherTargets), sb, j, vb.Record(j)); },
      none, va, vb, referenceFile);
  // These keys leave out the target, so this pass must follow the one for kept links. Without a
  // pairing it is skipped.
  if (paired)
    c.Changed = PairValues(
        a, b, [&](std::uint32_t i) { return SlotOrRecord(sa, i, paired(va.Record(i))); },
        [&](std::uint32_t j) { return SlotOrRecord(sb, j, vb.Record(j)); }, c.ChangedFirst, va, vb, referenceFile);
  CountLeftOver(c, a, b, va, vb, referenceFile, otherFile);
  return c;
}

}  // namespace tagmetry
