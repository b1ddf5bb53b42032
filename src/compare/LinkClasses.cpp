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
std::uint64_t TextKey(const TFileValues::TValue& link) { return kTextKey | ((link.Folded >> 2) << 1); }

}  // namespace

TLinkTargets::TLinkTargets(const TFileValues& file) {
  std::size_t size = 16;
  while (size < 2 * static_cast<std::size_t>(file.RecordCount())) size *= 2;
  FSlots.assign(size, TSlot{});
  FMask = size - 1;
  TValueForms scratch;
  std::string value;
  for (std::uint32_t r = 0; r < file.RecordCount(); ++r) {
    const std::string_view label = file.RecordLabel(r);
    if (label.empty()) continue;
    value.clear();
    value += '@';
    value += label;
    value += '@';
    const std::uint64_t hash = HashForms(value, scratch).Folded;
    std::size_t i = Home(hash);
    while (FSlots[i].Record != kNoRecord && FSlots[i].Hash != hash) i = (i + 1) & FMask;
    // The first of duplicate labels, as a link check reads them.
    if (FSlots[i].Record == kNoRecord) FSlots[i] = {hash, r};
  }
}

std::uint32_t TLinkTargets::Find(const TFileValues::TValue& link) const {
  for (std::size_t i = Home(link.Folded);; i = (i + 1) & FMask) {
    const TSlot& s = FSlots[i];
    if (s.Record == kNoRecord || s.Hash == link.Folded) return s.Record;
  }
}

std::uint64_t LinkKeyOfReference(const TFileValues::TValue& link, const TLinkTargets& targets,
                                 const TRecordPairing& paired) {
  const std::uint32_t target = targets.Find(link);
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

TValueClasses CompareLinks(const std::vector<TFileValues::TValue>& reference,
                           const std::vector<TFileValues::TValue>& other, const TRecordPairing& paired,
                           const TLinkTargets& referenceTargets, const TLinkTargets& otherTargets,
                           const TFileValues& referenceFile, const TFileValues& otherFile) {
  using TValue = TFileValues::TValue;
  TValueClasses c;
  c.Compared = true;
  std::vector<const TValue*> a, b;
  a.reserve(reference.size());
  b.reserve(other.size());
  for (const TValue& v : reference) a.push_back(&v);
  for (const TValue& v : other) b.push_back(&v);
  std::vector<TValueExample> none;
  c.Kept = PairValues(
      a, b, [&](const TValue& v) { return LinkKeyOfReference(v, referenceTargets, paired); },
      [&](const TValue& v) { return LinkKeyOfOther(v, otherTargets); }, none, referenceFile);
  if (paired)
    c.Changed = PairValues(
        a, b, [&](const TValue& v) { return paired(v.Record); }, [](const TValue& v) { return v.Record; },
        c.ChangedFirst, referenceFile);
  c.Gone = static_cast<std::int64_t>(a.size());
  c.New = static_cast<std::int64_t>(b.size());
  for (std::size_t i = 0; i < a.size() && i < kValueExamples; ++i)
    c.GoneFirst.push_back({"", "", std::string(referenceFile.RecordLabel(a[i]->Record)), a[i]->Line, 0});
  for (std::size_t j = 0; j < b.size() && j < kValueExamples; ++j)
    c.NewFirst.push_back({"", "", std::string(otherFile.RecordLabel(b[j]->Record)), 0, b[j]->Line});
  return c;
}

}  // namespace tagmetry
