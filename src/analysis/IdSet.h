// A set of identifiers (record labels, link targets) compared without regard
// to letter case: open addressing over one byte arena, so a large file's
// hundreds of thousands of labels cost no allocation each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

class TIdSet {
 public:
  TIdSet() { Clear(); }
  void Clear();
  // False when an identifier equal without regard to case is already there.
  // `kind` is a number of the caller's kept with it (a record's type).
  bool Insert(std::string_view id, std::uint8_t kind = 0);
  bool Contains(std::string_view id) const;
  // The kind `id` was inserted with, or -1 when it is not there.
  int KindOf(std::string_view id) const;
  // Starts fetching the slot where `id` is looked for: a run of lookups that
  // prefetches a few ahead waits far less on memory once the set outgrows
  // the caches.
  void Prefetch(std::string_view id) const { __builtin_prefetch(&FTable[Spread(KeyOf(id)) & FMask]); }
  std::size_t Size() const { return FCount; }
  // Room for about `count` identifiers without growing.
  void Reserve(std::size_t count);
  // The identifiers, first spellings, in the fixed path order.
  std::vector<std::string> Sorted() const;

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  // Key, place and length side by side: a probe reads one cache line. An
  // identifier of up to eight bytes is its own key (its bytes, letters upper
  // case), so most probes never read the arena; longer ones key by hash.
  struct Slot {
    std::uint64_t Key;
    std::uint32_t Offset;
    std::uint32_t Length;
  };
  static std::uint64_t KeyOf(std::string_view id);
  // Every key bit must reach the low bits the table uses: labels such as
  // I1234567 differ only in their last bytes, the top bits of a short key.
  static std::size_t Spread(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53ull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
  }
  std::string_view View(const Slot& s) const { return {FArena.data() + s.Offset, s.Length}; }
  std::size_t Find(std::string_view id, std::uint64_t key) const;
  void Grow();
  void Rehash(std::size_t size);

  std::vector<Slot> FTable;
  std::vector<std::uint8_t> FKinds;  // by slot of FTable
  std::string FArena;
  std::size_t FMask = 0;
  std::size_t FCount = 0;
};

}  // namespace tagmetry
