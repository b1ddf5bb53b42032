// Which substructure of a paired record stands for which of its partner's
// where a record repeats them (two BIRT events, two citations under a death):
// each record pair's line trees are aligned, children of the same tag matched
// first by their whole subtree alike, then by their own value (exact, spaced,
// folded), then by the most lines below them alike, then in order. A value below a repeated substructure then pairs
// only inside the substructure its parent was matched with, so places swapped
// between two events are two changes, not two values kept. Values whose every
// ancestor is the one line of its tag on both sides keep pairing by record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FileValues.h"

namespace tagmetry {

class TLinkTargets;

// A value's slot: the substructure pair it pairs in. 0 for a value that pairs
// by its record; else the top bit is set, so no slot equals a record index.
using TSlot = std::uint64_t;

// A value's key in its slot (as InPair is in its record pair).
inline std::uint64_t InSlot(std::uint64_t key, TSlot slot) {
  std::uint64_t h = (key ^ (slot * 0xD6E8FEB86659FD93ull)) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

// The entries below level 1 of each file: where a record may repeat a
// substructure.
struct TDeepEntries {
  std::vector<const TFileValues::TValues*> From, To;
};

class TLineAlignment {
 public:
  // Per entry (by TValues::At's list), its values with a slot: the value's
  // index and the line of its parent's partner in the other file's record
  // (kUnmatched set when it has none: then its own record's line).
  using TSlots = std::unordered_map<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>>;
  static constexpr std::uint32_t kUnmatched = 0x80000000u;
  // Per value of `values` (an entry of the reference or of the other file),
  // its slot; empty when no value of the entry has one.
  std::vector<TSlot> ReferenceSlots(const TFileValues::TValues& values) const { return Dense(FFrom, values, true); }
  std::vector<TSlot> OtherSlots(const TFileValues::TValues& values) const { return Dense(FTo, values, false); }
  // Record pairs whose line trees were aligned.
  std::size_t Aligned() const { return FAligned; }

 private:
  friend TLineAlignment AlignLines(const TFileValues&, const std::string&, const TFileValues&, const std::string&,
                                   const std::vector<std::uint32_t>&, const TDeepEntries&, const TLinkTargets&,
                                   const TLinkTargets&, unsigned);
  std::vector<TSlot> Dense(const std::vector<TSlots>& parts, const TFileValues::TValues& values,
                           bool reference) const;
  const std::vector<std::uint32_t>* FPairs = nullptr;
  std::vector<TSlots> FFrom, FTo;  // a part per run of records
  std::size_t FAligned = 0;
};

// Aligns the record pairs (`pairs`: the other file's record of each
// reference record) where either record holds two values of one of `deep`'s
// entries, reading both records again from `fromPath` and `toPath` on
// `threads` threads. Throws EChangedSinceComparison when a file is no longer
// the one compared.
TLineAlignment AlignLines(const TFileValues& from, const std::string& fromPath, const TFileValues& to,
                          const std::string& toPath, const std::vector<std::uint32_t>& pairs, const TDeepEntries& deep,
                          const TLinkTargets& fromTargets, const TLinkTargets& toTargets, unsigned threads);

}  // namespace tagmetry
