// Which record of another file stands for each record of the reference,
// paired by what identifies them (RecordContent), not by their labels: labels
// only break ties ("I1" = "I0001" = "i1") and, where most records paired by
// content kept their label, pair what is left over with the same label.
// Families pair once their people have. Two records are never paired on
// doubtful evidence: where content does not single out one partner and the
// labels do not either, both stay unpaired and count as ambiguous.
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
struct TRecordMatch {
  std::string Type;
  std::int64_t Matched = 0, Relabelled = 0, Gone = 0, New = 0, Ambiguous = 0;
  std::vector<std::pair<std::string, std::string>> Pairs;  // every relabelled pair: old, new
  std::vector<TRecordRef> GoneFirst, NewFirst, AmbiguousFirst;
  // Paired records that lost, gained or changed something (RecordChanges),
  // and the first kFirstRecords that lost something, in the reference's order.
  std::int64_t Lost = 0, Gained = 0, Changed = 0;
  std::vector<TRecordChange> ChangedFirst;
};

struct TRecordPairs {
  std::vector<std::uint32_t> OfReference;  // per reference record, the other's, or kNoRecord
  std::vector<TRecordMatch> Types;         // by type name
};

TRecordPairs PairRecords(const TFileValues& reference, const TFileValues& other);

// A label as programs rewrite it: upper-cased, digits without leading zeros.
std::string LabelKey(std::string_view label);

}  // namespace tagmetry
