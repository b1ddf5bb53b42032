// Every value of one file by statistics entry, gathered while the analysis
// scans the file (each part of it on the thread that scans it): each value
// kept as hashes of its forms, with the record it stands in, never as text.
// Texts are read again, from their records, only for the few values a
// comparison shows as examples.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "GrowArray.h"
#include "GedFile.h"
#include "RecordContent.h"
#include "RecordLines.h"
#include "ScanWork.h"
#include "TextDecoder.h"

namespace tagmetry {

class TAnalysis;
class TValueGatherer;

// For tests: values gathered from now on are hashed by their length alone, so
// values of one length collide, as a hash may by chance.
void WeakValueHashesForTests(bool on);

// An array of plain values that grows without copying what it holds: a first
// block grown in place up to kBlock values, from a few (an entry of a garbage
// file holds one value, and there are millions of them), then blocks of
// kBlock each.
template <class T>
class TBlockArray {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 14;
  std::size_t size() const { return FSize; }
  const T& operator[](std::size_t i) const { return i < kBlock ? FFirst[i] : FRest[i / kBlock - 1][i % kBlock]; }
  void push_back(const T& value) {
    if (FSize < kBlock) {
      FFirst.push_back(value);
    } else {
      if (FSize % kBlock == 0) FRest.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
      FRest.back()[FSize % kBlock] = value;
    }
    ++FSize;
  }
  void shrink_to_fit() { FFirst.shrink_to_fit(); }
  // Frees the whole blocks before value `i`, for a reader that copies the
  // values out in order and reads none of them again.
  void ReleaseBefore(std::size_t i) {
    for (; FReleased < i / kBlock; ++FReleased) {
      if (FReleased == 0)
        FFirst.clear();
      else
        FRest[FReleased - 1].reset();
    }
  }

 private:
  TGrowArray<T, 4> FFirst;
  std::vector<std::unique_ptr<T[]>> FRest;
  std::size_t FSize = 0;
  std::size_t FReleased = 0;  // blocks freed by ReleaseBefore
};

class TFileValues : public TScanWork {
 public:
  struct TValue {
    std::uint64_t Exact = 0;
    std::uint64_t Spaced = 0;
    std::uint64_t Folded = 0;
    std::uint32_t Record = 0;  // index of the record in file order
  };

  // The values of one entry in file order, kept compact and read as TValue.
  class TValues {
   public:
    std::size_t size() const { return FRecords.size(); }
    bool empty() const { return FRecords.size() == 0; }
    TValue operator[](std::size_t i) const;
    // Parts of operator[], for what needs only some. The hashes are gone
    // once ReleaseHashes was called; where each value stands stays.
    std::uint64_t Folded(std::size_t i) const { return FKept[i].Folded(); }
    std::uint64_t Exact(std::size_t i) const;
    std::uint64_t Spaced(std::size_t i) const;
    std::uint32_t Record(std::size_t i) const { return FRecords[i]; }
    // Some value's spaced form differs from its exact one.
    bool AnySpacing() const { return FAnySpacing; }
    // Where the value stands, for Texts to read it again; never 0.
    std::int64_t At(std::size_t i) const { return (static_cast<std::int64_t>(FId) << 32 | static_cast<std::int64_t>(i)) + 1; }
    // How many values of this entry stand before it in its record.
    std::uint32_t Ordinal(std::size_t i) const;

    class const_iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = TValue;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = TValue;
      const_iterator() = default;
      const_iterator(const TValues* values, std::size_t i) : FValues(values), FI(i) {}
      TValue operator*() const { return (*FValues)[FI]; }
      const_iterator& operator++() {
        ++FI;
        return *this;
      }
      const_iterator operator++(int) {
        const_iterator was = *this;
        ++FI;
        return was;
      }
      bool operator==(const const_iterator& o) const { return FI == o.FI; }
      bool operator!=(const const_iterator& o) const { return FI != o.FI; }

     private:
      const TValues* FValues = nullptr;
      std::size_t FI = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

   private:
    friend class TFileValues;
    friend class TValueGatherer;
    void Add(std::uint64_t folded, std::uint32_t exact, std::uint32_t spaced, std::uint32_t record);
    // Appends `part`'s values, their records numbered after `recordsBefore`.
    void Append(TValues& part, std::uint32_t recordsBefore);

    std::uint32_t FId = 0;  // the file's index of this list
    // One value's hashes as kept: 12 bytes, written in one place; its record
    // apart, as it outlives them.
    struct TKept {
      std::uint32_t FoldedLow, FoldedHigh, Exact;
      std::uint64_t Folded() const { return std::uint64_t{FoldedHigh} << 32 | FoldedLow; }
    };
    TBlockArray<TKept> FKept;
    TBlockArray<std::uint32_t> FRecords;
    // The spaced form's hash, 16 bits of it: it only tells spacing from case
    // among values alike once folded, and most values have a space to drop.
    TBlockArray<std::uint16_t> FSpaced;
    bool FAnySpacing = false;
  };

  TFileValues();
  ~TFileValues() override;
  TFileValues(const TFileValues&) = delete;
  TFileValues& operator=(const TFileValues&) = delete;

  // Reads the values of the lines flagged V or L below level 0 in a pass of its
  // own, decoded with `text`; a line after a level gap is left out, as the
  // analysis omits it. False when `cancel` was set before the end.
  bool Read(const std::string& path, const TTextDecoder& text, const std::atomic<bool>& cancel,
            std::atomic<int>* percent = nullptr);
  // After an analysis that gathered the values in its scan (set as its
  // ScanWork): names them by the run's entries. A value longer than the scan
  // keeps is only whole in the file: then the file is read again with Read.
  bool FinishScan(const std::string& path, const TAnalysis& analysis, const std::atomic<bool>& cancel);

  // Lets go of the values' hashes, for a comparison that is done: only where
  // each value stands is kept, for Texts.
  void ReleaseHashes();

  // The values of an entry by its key (letter case ignored); null when none.
  const TValues* Find(std::string_view key) const;
  std::uint32_t RecordCount() const { return static_cast<std::uint32_t>(FRecordTypes.size()); }
  std::string_view RecordLabel(std::uint32_t record) const;
  // The record's tag upper-cased.
  std::string_view RecordType(std::uint32_t record) const;
  // The same as an index into the file's record types, for look-ups by type
  // without a text: TypeName gives its text.
  std::uint32_t RecordTypeIndex(std::uint32_t record) const { return FRecordTypes[record]; }
  std::uint32_t TypeCount() const { return static_cast<std::uint32_t>(FTypes.size()); }
  std::string_view TypeName(std::uint32_t type) const { return FTypes[type]; }
  std::int64_t PhysicalLines() const { return FPhysicalLines; }
  // The folded hash of the record's own text (a note record's), 0 for none.
  std::uint64_t RecordText(std::uint32_t record) const { return record < FRecordTexts.size() ? FRecordTexts[record] : 0; }
  // What identifies each record, by the same index.
  const TRecordContent& Content() const { return FContent; }
  // Where the record stands in the file as it was read.
  TRecordPlace Place(std::uint32_t record) const;
  // The file as it was when its values were read.
  const TFileIdentity& Identity() const { return FIdentity; }

  // The values (as written, NFC) that TValues::At gave `places`, read from
  // the file again, only the records that hold them. Throws
  // EChangedSinceComparison when the file or a record is not as it was read.
  // With `markPlusDrops`, as the value viewer shows them: kPlusDropMark where
  // a '+' was dropped before a CONT line.
  std::unordered_map<std::int64_t, std::string> Texts(std::vector<std::int64_t> places,
                                                      bool markPlusDrops = false) const;
  // The same as `each(k, text)` for each place `places[k]` found, for many
  // places: the records that hold them are read in file order.
  void EachText(const std::vector<std::int64_t>& places, bool markPlusDrops,
                const std::function<void(std::size_t, const std::string&)>& each) const;

  // The scan's work (TScanWork).
  void Begin(const TTextDecoder& text) override;
  std::unique_ptr<TPart> NewPart() override;
  void Merge(TPart& part, std::int64_t linesBefore, std::int64_t lines, const std::uint32_t* runEntry) override;

 private:
  friend class TValueGatherer;
  void Clear();
  // Takes over a gathered part's records and values; its list i is this
  // one's list `listOf[i]` (the same when null).
  void Take(TValueGatherer& part, std::int64_t linesBefore, const std::uint32_t* listOf);
  void Finish();

  std::string FPath;
  TFileIdentity FIdentity;
  TTextDecoder FText;
  std::unordered_map<std::string, std::uint32_t> FIndex;  // upper-cased key
  std::vector<std::unique_ptr<TValues>> FValues;          // by the run's entry, or by key when read alone
  std::string FLabels;
  TGrowArray<std::uint64_t> FLabelEnds;
  TGrowArray<std::uint32_t> FRecordTypes;
  TGrowArray<std::int64_t> FRecordOffsets;  // the file offset of each record's first line
  TGrowArray<std::uint64_t> FRecordTexts;   // the folded hash of each record's own value, 0 for none
  std::vector<std::string> FTypes;
  std::unordered_map<std::string, std::uint32_t> FTypeIndex;
  std::int64_t FPhysicalLines = 0;
  bool FIncomplete = false;  // a value was longer than the scan keeps
  bool FScanned = false;     // a part was merged
  TRecordContent FContent;
};

}  // namespace tagmetry
