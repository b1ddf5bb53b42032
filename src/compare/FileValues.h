// Every value of one file by statistics entry, read in a pass of its own
// beside the analysis: each value kept as hashes of its forms, with the record
// it stands in and its line. Texts are read again only for the few values a
// comparison shows as examples.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RecordContent.h"
#include "TextDecoder.h"

namespace tagmetry {

class TFileValues {
 public:
  struct TValue {
    std::uint64_t Exact = 0;
    std::uint64_t Spaced = 0;
    std::uint64_t Folded = 0;
    std::uint32_t Record = 0;  // index of the record in file order
    std::int64_t Line = 0;     // physical line, from 1
  };

  // Reads the values of the lines flagged V or L below level 0, decoded with
  // `text`; a line after a level gap is left out, as the analysis omits it.
  // False when `cancel` was set before the end.
  bool Read(const std::string& path, const TTextDecoder& text, const std::atomic<bool>& cancel,
            std::atomic<int>* percent = nullptr);

  // The values of an entry by its key (letter case ignored); null when none.
  const std::vector<TValue>* Find(std::string_view key) const;
  std::uint32_t RecordCount() const { return static_cast<std::uint32_t>(FRecords.size()); }
  std::string_view RecordLabel(std::uint32_t record) const;
  // The record's tag upper-cased.
  std::string_view RecordType(std::uint32_t record) const;
  std::int64_t PhysicalLines() const { return FPhysicalLines; }
  // What identifies each record, by the same index.
  const TRecordContent& Content() const { return FContent; }

  // The values (as written, NFC) at the given physical lines, read from the
  // file again; lines that hold no value are left out.
  std::unordered_map<std::int64_t, std::string> Texts(std::vector<std::int64_t> lines) const;

 private:
  struct TRecord {
    std::size_t Label;
    std::uint32_t LabelLength;
    std::uint32_t Type;
  };
  std::string FPath;
  TTextDecoder FText;
  std::unordered_map<std::string, std::uint32_t> FIndex;  // upper-cased key
  std::vector<std::vector<TValue>> FValues;
  std::string FLabels;
  std::vector<TRecord> FRecords;
  std::vector<std::string> FTypes;
  std::int64_t FPhysicalLines = 0;
  TRecordContent FContent;
};

}  // namespace tagmetry
