// Pairs two lists of left-over values by a key, as the value classes and the
// link classes do in each of their stages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LineAlignment.h"
#include "ValueClasses.h"

namespace tagmetry {

// Indexes of values of one entry, in file order.
using TIndexes = std::vector<std::uint32_t>;

namespace pairing {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;



// The values of `b` by key, each key's in file order, handed out front first.
class TQueues {
 public:
  template <class Key>
  TQueues(const TIndexes& b, Key keyOf) : FNext(b.size(), kNone) {
    std::size_t size = 16;
    while (size < 2 * b.size()) size *= 2;
    FSlots.assign(size, TSlot{});
    FMask = size - 1;
    for (std::size_t j = 0; j < b.size(); ++j) {
      TSlot& s = Slot(static_cast<std::uint64_t>(keyOf(b[j])));
      const auto at = static_cast<std::uint32_t>(j);
      if (s.Tail == kNone) {
        s.Head = at;
      } else {
        FNext[s.Tail] = at;
        if (s.Head == kNone) s.Head = at;
      }
      s.Tail = at;
    }
  }
  // The first value of `key` not yet handed out, or kNone.
  std::uint32_t Take(std::uint64_t key) {
    TSlot& s = Slot(key);
    const std::uint32_t j = s.Head;
    if (j != kNone) s.Head = FNext[j];
    return j;
  }

 private:
  struct TSlot {
    std::uint64_t Key = 0;
    std::uint32_t Head = kNone, Tail = kNone;  // Tail kNone: an empty slot
  };
  TSlot& Slot(std::uint64_t key) {
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & FMask;
    while (FSlots[i].Tail != kNone && FSlots[i].Key != key) i = (i + 1) & FMask;
    FSlots[i].Key = key;
    return FSlots[i];
  }
  std::vector<TSlot> FSlots;
  std::vector<std::uint32_t> FNext;
  std::size_t FMask = 0;
};

}  // namespace pairing

// A value's key in the record pair it stands in: values pair only inside a
// pair of records. `record` is the other file's record (for the reference's
// values, the partner of their record); kNoRecord pairs nothing.
inline std::uint64_t InPair(std::uint64_t key, std::uint32_t record) {
  std::uint64_t h = (key ^ (std::uint64_t{record} * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  return record == kNoRecord ? ~h : h;
}

// A value's key in its slot (`slots`, per value, may be empty) when it has
// one, else in its record pair as InPair.
inline std::uint64_t InPairOrSlot(std::uint64_t key, const std::vector<TSlot>& slots, std::size_t i,
                                  std::uint32_t record) {
  return slots.empty() || !slots[i] ? InPair(key, record) : InSlot(key, slots[i]);
}
// A value's hash at one stage (`stage`: 1 exact, 2 spaced, 4 folded) made
// its own where its texts showed the hash met another's by chance (`marks`,
// per value, may be empty); `side` keeps the two files' apart.
inline std::uint64_t Confirmed(std::uint64_t hash, const std::vector<std::uint8_t>& marks, std::size_t i,
                               std::uint8_t stage, std::uint64_t side) {
  if (marks.empty() || !(marks[i] & stage)) return hash;
  std::uint64_t h = (std::uint64_t{i} << 2 | side) * 0x9E3779B97F4A7C15ull + stage;
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  return hash ^ h ^ (h >> 29);
}

// Where a value may have changed into another: its slot, else `record`.
inline std::uint64_t SlotOrRecord(const std::vector<TSlot>& slots, std::size_t i, std::uint32_t record) {
  return slots.empty() || !slots[i] ? record : slots[i];
}

// Pairs left-over values of `a` with those of `b` that `keyOf` gives the same
// key: of each key, the first of `a` in file order with the first of `b`, the
// second with the second. Paired values leave both lists, and the pairs first
// in the reference become examples.
template <class KeyA, class KeyB>
std::int64_t PairValues(TIndexes& a, TIndexes& b, KeyA keyOfA, KeyB keyOfB, std::vector<TValueExample>& examples,
                        const TFileValues::TValues& va, const TFileValues::TValues& vb, const TFileValues& from) {
  if (a.empty() || b.empty()) return 0;
  pairing::TQueues queues(b, keyOfB);
  std::vector<bool> takenB(b.size(), false);
  TIndexes restA;
  std::int64_t matched = 0;
  for (const std::uint32_t i : a) {
    const std::uint32_t j = queues.Take(static_cast<std::uint64_t>(keyOfA(i)));
    if (j == pairing::kNone) {
      restA.push_back(i);
      continue;
    }
    takenB[j] = true;
    ++matched;
    if (examples.size() < kValueExamples)
      examples.push_back(ExampleAt(std::string(from.RecordLabel(va.Record(i))), va.At(i), vb.At(b[j]), va.Record(i)));
  }
  TIndexes restB;
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!takenB[j]) restB.push_back(b[j]);
  a.swap(restA);
  b.swap(restB);
  return matched;
}

// What no stage paired: gone from the reference, new in the other file,
// the first of each as examples.
inline void CountLeftOver(TValueClasses& c, const TIndexes& a, const TIndexes& b, const TFileValues::TValues& va,
                          const TFileValues::TValues& vb, const TFileValues& referenceFile,
                          const TFileValues& otherFile) {
  c.Gone = static_cast<std::int64_t>(a.size());
  c.New = static_cast<std::int64_t>(b.size());
  const auto bits = [](const TIndexes& left, std::size_t all, std::vector<std::uint64_t>& out) {
    if (left.empty()) return;
    out.assign((all + 63) / 64, 0);
    for (const std::uint32_t i : left) out[i / 64] |= std::uint64_t{1} << (i % 64);
  };
  bits(a, va.size(), c.GoneBits);
  bits(b, vb.size(), c.NewBits);
  for (std::size_t i = 0; i < a.size() && i < kValueExamples; ++i)
    c.GoneFirst.push_back(
        ExampleAt(std::string(referenceFile.RecordLabel(va.Record(a[i]))), va.At(a[i]), 0, va.Record(a[i])));
  for (std::size_t j = 0; j < b.size() && j < kValueExamples; ++j)
    c.NewFirst.push_back(ExampleAt(std::string(otherFile.RecordLabel(vb.Record(b[j]))), 0, vb.At(b[j]), vb.Record(b[j])));
}

}  // namespace tagmetry
