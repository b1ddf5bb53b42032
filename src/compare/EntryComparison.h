// Statistics entries of several files side by side: matched by the key rule
// of the statistics (path and flag, letter case ignored), each with a status
// against the reference file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Stats.h"
#include "ValueClasses.h"

namespace tagmetry {

// Unread: the file could not be read, so nothing is known of its entries.
// Varies: the row's summary when the compared files differ from the
// reference in different ways (each file keeps its own status).
enum class TEntryStatus : std::uint8_t { Same, Gone, New, Fewer, More, Resized, Unread, Varies };

// "same", "gone", "new", "fewer", "more", "resized", "not read", "varies".
const char* StatusName(TEntryStatus status);

// An entry of `other` against the reference's (either may be nullptr for a
// file without the entry): gone, new, fewer or more lines (records at level
// 0), resized when the count is equal but the value sizes (total, smallest or
// largest) are not; same otherwise, also when neither file has it.
TEntryStatus EntryStatus(const TStats* reference, const TStats* other);

struct TCompareRow {
  // Path spelling, level, tag and flag shown: the reference's entry, else that
  // of the first file that has one.
  const TStats* Shown = nullptr;
  std::vector<const TStats*> Files;    // per file; nullptr where it lacks the entry
  std::vector<TEntryStatus> Statuses;  // per file against the reference
  // The status every file read shares against the reference, else Varies;
  // Unread when no file but the reference was read.
  TEntryStatus Status = TEntryStatus::Same;
  // Per file, the values against the reference's (V entries both have).
  std::vector<TValueClasses> Values;
  // Some file read differs from the reference in this entry.
  bool Differs() const;
};

// A record type and its rows, as the statistics tabs group them.
struct TCompareTab {
  std::string Name;
  std::vector<std::size_t> Rows;  // indexes into the rows, the type's own entry first
};

// Every entry of any file, in the statistics' sorted order. `files[i]` is the
// sorted statistics of file i, or nullptr for a file left out (not read): its
// column stays empty and its status is Unread.
std::vector<TCompareRow> CompareEntries(const std::vector<const std::vector<TStats*>*>& files,
                                        std::size_t reference);

// One tab per record type, in the order and with the rows of the statistics tabs.
std::vector<TCompareTab> CompareTabs(const std::vector<TCompareRow>& rows);

}  // namespace tagmetry
