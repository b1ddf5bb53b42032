// What each paired record lost, gained and changed: per statistics entry with
// values (V and L), the record's values against its counterpart's. An entry
// whose values the record has and its counterpart has not is lost; fewer
// values there is lost in part (listed as lost too); as many or more but some
// not found again (spacing and case aside, links through the pairing) is
// changed; values only the counterpart has are gained. Hashes only: no value
// text is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tagmetry {

class TFileValues;
class TLineAlignment;
class TLinkTargets;
class TTextDecoder;
struct TCompareRow;
struct TRecordPairs;
struct TValueMove;

// One paired record that lost something, with what it lost, gained and changed.
struct TRecordChange {
  std::string Label;  // the reference's
  std::string To;     // its counterpart's
  std::string Name;   // the record's name or title in the reference
  std::uint32_t FromRecord = 0, ToRecord = 0;  // the records' indexes in their files
  std::vector<std::size_t> Lost, Gained, Changed;  // rows of the comparison
};

// What a record did, as bits: a paired record lost, changed or gained
// something; a record without partner is gone, new or ambiguous.
enum : std::uint8_t {
  kRecordLost = 1,
  kRecordGained = 2,
  kRecordChanged = 4,
  kRecordGone = 8,
  kRecordNew = 16,
  kRecordAmbiguous = 32
};

// One row where a paired record differs from its partner: the kind
// (kRecordLost, kRecordChanged or kRecordGained) and where the first value
// concerned stands in each file (TFileValues::TValues::At, 0 for none), so
// that its text is read only when shown.
struct TRowChange {
  std::uint32_t Row = 0;
  std::uint8_t Kind = 0;
  std::int64_t FromAt = 0, ToAt = 0;
};

// A record with a difference, by index only: labels, names and value texts
// are read from the files' values when shown (RecordDiffs). FromRecord is
// kNoRecord for a new record, ToRecord for a gone or ambiguous one.
struct TRecordDiff {
  std::uint32_t FromRecord = 0, ToRecord = 0;
  std::uint8_t Kinds = 0;
  std::vector<TRowChange> Rows;  // paired records only, in row order
};

// Adds to each record type of a file's record pairs how many of its paired
// records lost, gained and changed something, and the first ones that lost
// something: Row for every row of the comparison (side by side on any
// threads), then Finish.
class TRecordChanges {
 public:
  // `rows` and their values of `file` against `reference`, links read through
  // each file's targets, values below a repeated substructure found again
  // only in the one `aligned` matched (when given). All are read until
  // Finish; only Finish writes `pairs`.
  TRecordChanges(TRecordPairs& pairs, const std::vector<TCompareRow>& rows, std::size_t reference,
                 std::size_t file, const TFileValues& from, const TFileValues& to, const TLinkTargets& fromTargets,
                 const TLinkTargets& toTargets, const TLineAlignment* aligned = nullptr);
  ~TRecordChanges();
  TRecordChanges(const TRecordChanges&) = delete;
  TRecordChanges& operator=(const TRecordChanges&) = delete;

  // What each paired record lost, gained and changed at one row.
  void Row(std::size_t row);
  // Counts per record type and lists the first records that lost something,
  // labels shown as `fromText` and `toText` read them. A record that lost
  // values only at entries whose values moved to another (`moves`) kept them:
  // it changed, it did not lose; so did one whose every loss `covered` counts
  // (per reference record, the entries where all it lost was kept elsewhere).
  void Finish(const TTextDecoder& fromText, const TTextDecoder& toText, const std::vector<TValueMove>& moves,
              const std::vector<std::uint32_t>& covered = {});

 private:
  // Calls `emit(record, kind, fromAt, toAt)` for each reference record that
  // lost, gained or changed something at `row`, at most once each.
  template <class Emit>
  void EachChange(std::size_t row, Emit emit) const;

  TRecordPairs& FPairs;
  const std::vector<TCompareRow>& FRows;
  std::size_t FReference, FFile;
  const TFileValues &FFrom, &FTo;
  const TLinkTargets &FFromTargets, &FToTargets;
  const TLineAlignment* FAligned;
  // Per row, what each record did there, as Row found it, for Finish to list.
  struct TChange {
    std::uint32_t Record;
    std::uint8_t Kind;
    std::int64_t FromAt, ToAt;
  };
  std::vector<std::vector<TChange>> FChanges;
  std::vector<std::uint32_t> FToReference;  // per record of the other file, the reference's
  std::vector<std::uint8_t> FKinds;         // per reference record, what it did
  // Per reference record: at how many rows it lost values, and the first two.
  std::vector<std::uint32_t> FLostCount, FLostRows;
};

}  // namespace tagmetry
