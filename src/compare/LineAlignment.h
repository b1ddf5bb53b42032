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
#include "TextDecoder.h"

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
  // Per value of `values`, the stages of pairing its hashes matched at by
  // chance, found where its record was read again (1 exact, 2 spaced, 4
  // folded: the texts differ in that form); empty when none of the entry's.
  std::vector<std::uint8_t> ReferenceDistinct(const TFileValues::TValues& values) const {
    return Distinct(FFromDistinct, values);
  }
  std::vector<std::uint8_t> OtherDistinct(const TFileValues::TValues& values) const {
    return Distinct(FToDistinct, values);
  }
  // Record pairs whose line trees were aligned.
  std::size_t Aligned() const { return FAligned; }

 private:
  friend TLineAlignment AlignLines(const TFileValues&, const std::string&, const TFileValues&, const std::string&,
                                   const std::vector<std::uint32_t>&, const TDeepEntries&, const TLinkTargets&,
                                   const TLinkTargets&, const TTextDecoder&, const TTextDecoder&, unsigned);
  std::vector<TSlot> Dense(const std::vector<TSlots>& parts, const TFileValues::TValues& values,
                           bool reference) const;
  const std::vector<std::uint32_t>* FPairs = nullptr;
  static std::vector<std::uint8_t> Distinct(const std::vector<TSlots>& parts, const TFileValues::TValues& values);
  std::vector<TSlots> FFrom, FTo;  // a part per run of records
  std::vector<TSlots> FFromDistinct, FToDistinct;  // the same, by value: index, stages
  std::size_t FAligned = 0;
};

// Aligns the record pairs (`pairs`: the other file's record of each
// reference record) where either record holds two values of one of `deep`'s
// entries, reading both records again from `fromPath` and `toPath` (in
// `fromText` and `toText`) on `threads` threads; the values whose hashes
// match in those records are confirmed on their texts. Throws
// EChangedSinceComparison when a file is no longer the one compared.
TLineAlignment AlignLines(const TFileValues& from, const std::string& fromPath, const TFileValues& to,
                          const std::string& toPath, const std::vector<std::uint32_t>& pairs, const TDeepEntries& deep,
                          const TLinkTargets& fromTargets, const TLinkTargets& toTargets, const TTextDecoder& fromText,
                          const TTextDecoder& toText, unsigned threads);

}  // namespace tagmetry
