// Links compared through the record pairing: a link is kept when it points to
// the counterpart of the record it pointed to, whatever the labels, so a file
// whose labels were only renumbered keeps every link. Of the rest, a link of a
// paired record that points elsewhere is changed; what is left is gone or new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "FileValues.h"
#include "ValueClasses.h"

namespace tagmetry {

// The record each link value of a file points to, found by the value's
// folded hash ("@I1@" and "@i1@" alike, as the link check compares labels).
class TLinkTargets {
 public:
  explicit TLinkTargets(const TFileValues& file);
  // The record a link value names, or kNoRecord.
  std::uint32_t Find(const TFileValues::TValue& link) const;

 private:
  // Open addressing by hash, the first record of a label kept: at most half
  // the slots full, a few cache misses a look-up where a search of a sorted
  // list took twenty. A slot holds the record alone (kNoRecord when empty),
  // the hashes stand by record: a third of the room.
  std::size_t Home(std::uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 24) & FMask;
  }
  std::vector<std::uint32_t> FSlots;
  std::vector<std::uint64_t> FHashes;  // by record: its label's as a link's
  std::size_t FMask = 0;
};

// A key that is equal for two links that point to the same record of the
// other file: its record, or for a link that names no record of either pair,
// its text (two links to the same missing record stay equal).
std::uint64_t LinkKeyOfReference(const TFileValues::TValue& link, const TLinkTargets& targets,
                                 const TRecordPairing& paired);
std::uint64_t LinkKeyOfOther(const TFileValues::TValue& link, const TLinkTargets& targets);
// A value as the link keys read it: its folded hash and its record.
TFileValues::TValue LinkOf(const TFileValues::TValues& values, std::size_t i);

// Counts kept, changed, gone and new links of one entry (spacing and case are
// not classes of a link) and picks the examples, lines only: the comparison
// reads their texts.
class TLineAlignment;
TValueClasses CompareLinks(const TFileValues::TValues& reference, const TFileValues::TValues& other,
                           const TRecordPairing& paired,
                           const TLinkTargets& referenceTargets, const TLinkTargets& otherTargets,
                           const TFileValues& referenceFile, const TFileValues& otherFile,
                           const TLineAlignment* aligned = nullptr);

}  // namespace tagmetry
