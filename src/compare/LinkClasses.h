// Links compared through the record pairing: a link is kept when it points to
// the counterpart of the record it pointed to, whatever the labels, so a file
// whose labels were only renumbered keeps every link. Of the rest, a link of a
// paired record that points elsewhere is changed; what is left is gone or new.
#pragma once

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
  // Sorted by hash, the first record of a label first: a pair per record,
  // lighter than a hash map.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> FRecords;
};

// A key that is equal for two links that point to the same record of the
// other file: its record, or for a link that names no record of either pair,
// its text (two links to the same missing record stay equal).
std::uint64_t LinkKeyOfReference(const TFileValues::TValue& link, const TLinkTargets& targets,
                                 const TRecordPairing& paired);
std::uint64_t LinkKeyOfOther(const TFileValues::TValue& link, const TLinkTargets& targets);

// Counts kept, changed, gone and new links of one entry (spacing and case are
// not classes of a link) and picks the examples, lines only: FillExampleTexts
// reads their texts.
TValueClasses CompareLinks(const std::vector<TFileValues::TValue>& reference,
                           const std::vector<TFileValues::TValue>& other, const TRecordPairing& paired,
                           const TLinkTargets& referenceTargets, const TLinkTargets& otherTargets,
                           const TFileValues& referenceFile, const TFileValues& otherFile);

}  // namespace tagmetry
