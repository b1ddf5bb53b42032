// Which record of another file stands for each record of the reference,
// paired by what identifies them (RecordContent), not by their labels, in
// rounds until none pairs more: records alike in content one on each side;
// families once their people have paired; then records that paired records
// link to (or are linked from) in the same place, one of a type on each side
// and no other paired record saying otherwise. Labels ("I1" = "I0001" = "i1")
// pair what is left only for a type whose paired records mostly kept them,
// and never where content points to another record. Two records are never
// paired on doubtful evidence: records alike that nothing tells apart stay
// unpaired and count as ambiguous.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FileValues.h"
#include "RecordChanges.h"

namespace tagmetry {

constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

// Records listed by label and name.
constexpr std::size_t kFirstRecords = 20;

struct TRecordRef {
  std::string Label, Name;
};

// What became of the reference's records of one type in the other file.
// Ambiguous records are alike in content with as many on the other side:
// Matched + Gone + Ambiguous = Records, Matched + New + Ambiguous = OtherRecords.
struct TRecordMatch {
  std::string Type;
  std::int64_t Matched = 0, Relabelled = 0, Gone = 0, New = 0, Ambiguous = 0;
  std::int64_t Records = 0, OtherRecords = 0;  // with a label, or paired with one
  std::vector<std::pair<std::string, std::string>> Pairs;  // every relabelled pair: old, new
  std::vector<TRecordRef> GoneFirst, NewFirst, AmbiguousFirst;
  // Paired records that lost, gained or changed something (RecordChanges),
  // and the first kFirstRecords that lost something, in the reference's order.
  std::int64_t Lost = 0, Gained = 0, Changed = 0;
  std::vector<TRecordChange> ChangedFirst;
  // Every record of the type with a difference, in the reference's order,
  // then the new records in the other's.
  std::vector<TRecordDiff> Differing;
  // Paired records gained an entry at a row that every paired record of the
  // type gained (a change date written everywhere): one finding, not a gain
  // of each record.
  std::vector<std::size_t> GainedByAll;
};

struct TRecordPairs {
  std::vector<std::uint32_t> OfReference;  // per reference record, the other's, or kNoRecord
  std::vector<TRecordMatch> Types;         // by type name
  // Per record left unpaired, in each file: alike with others, not gone or new.
  std::vector<bool> AmbiguousOfReference, AmbiguousOfOther;
};

TRecordPairs PairRecords(const TFileValues& reference, const TFileValues& other);

// Every record of both files is counted once: paired, gone, new or ambiguous.
inline bool PairingAddsUp(const TRecordMatch& m) {
  return m.Matched + m.Gone + m.Ambiguous == m.Records && m.Matched + m.New + m.Ambiguous == m.OtherRecords;
}

// A label as programs rewrite it: upper-cased, digits without leading zeros.
std::string LabelKey(std::string_view label);

}  // namespace tagmetry
