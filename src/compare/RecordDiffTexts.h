// What is shown of a record with a difference (RecordChanges): its labels and
// name, what it did, and per row what changed with the values' texts, which
// are read from the files only now, for the records shown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Comparison.h"

namespace tagmetry {

// Its label in the reference, its partner's in file `file` (empty for none),
// and its name as the file holding it writes it, on one line.
std::string DiffLabel(const TComparison& comparison, const TRecordDiff& diff);
std::string DiffPartner(const TComparison& comparison, std::size_t file, const TRecordDiff& diff);
std::string DiffName(const TComparison& comparison, std::size_t file, const TRecordDiff& diff);
// The record as a list names it: "I4 Di Lee -> I0004" (the partner's label
// where it differs), a new record by its own label: "P9 Ed Lee".
std::string DiffRecordText(const TComparison& comparison, std::size_t file, const TRecordDiff& diff);
// "lost, changed, gained" as the record did them, or "gone", "new", "ambiguous".
std::string DiffKindsText(std::uint8_t kinds);
// The rows at which it did `kind` (kRecordLost, kRecordChanged, kRecordGained).
std::vector<std::size_t> DiffRows(const TRecordDiff& diff, std::uint8_t kind);

// The texts of the values some records' rows name, by record and row.
class TDiffTexts {
 public:
  static constexpr std::size_t kNotRead = static_cast<std::size_t>(-1);
  // Where the texts of `diff`'s rows begin, or kNotRead.
  std::size_t Begin(const TRecordDiff& diff) const {
    const auto it = FBegin.find(&diff);
    return it == FBegin.end() ? kNotRead : it->second;
  }
  // The texts of row `k` of the record whose rows begin at `begin`; null
  // when none was read.
  const std::string* From(std::size_t begin, std::size_t k) const { return Of(FFrom, FHasFrom, begin, k); }
  const std::string* To(std::size_t begin, std::size_t k) const { return Of(FTo, FHasTo, begin, k); }

 private:
  friend TDiffTexts ReadDiffTexts(const TComparison&, std::size_t, const std::vector<const TRecordDiff*>&);
  static const std::string* Of(const std::vector<std::string>& texts, const std::vector<bool>& has, std::size_t begin,
                               std::size_t k) {
    return begin != kNotRead && begin + k < has.size() && has[begin + k] ? &texts[begin + k] : nullptr;
  }
  std::unordered_map<const TRecordDiff*, std::size_t> FBegin;
  std::vector<std::string> FFrom, FTo;  // per row of the records read, one after another
  std::vector<bool> FHasFrom, FHasTo;
};
// Reads them from both files: EChangedSinceComparison when a file is not the
// one compared any more.
TDiffTexts ReadDiffTexts(const TComparison& comparison, std::size_t file,
                         const std::vector<const TRecordDiff*>& diffs);

// Row `k` of `diff` as a line: 'INDI.BIRT.DATE "1 JAN 1900" -> "2 JAN 1900"',
// 'INDI.RIN "101"' (lost), 'INDI._UID "0A1B"' (gained); without the texts
// when `texts` lacks them.
std::string RowChangeText(const TComparison& comparison, const TRecordDiff& diff, std::size_t k,
                          const TDiffTexts& texts);
// The record's rows: "lost INDI.RIN "101"; changed INDI.BIRT.DATE "1 JAN
// 1900" -> "2 JAN 1900"; gained INDI._UID "0A1B"".
std::string RecordDiffText(const TComparison& comparison, const TRecordDiff& diff, const TDiffTexts& texts);

// Records read at once when all are shown (a report, a workbook): enough to
// read each file's records in few passes, few enough to hold their texts.
constexpr std::size_t kDiffTextsBatch = 4096;

// Calls `each(diff, texts)` for every record with a difference of one record
// type `type` of file `file`, the texts read a batch of records at a time.
template <class Each>
void EachRecordDiffOf(const TComparison& comparison, std::size_t file, const TRecordMatch& type, Each each) {
  for (std::size_t begin = 0; begin < type.Differing.size(); begin += kDiffTextsBatch) {
    const std::size_t end = std::min(type.Differing.size(), begin + kDiffTextsBatch);
    std::vector<const TRecordDiff*> batch;
    for (std::size_t k = begin; k < end; ++k) batch.push_back(&type.Differing[k]);
    const TDiffTexts texts = ReadDiffTexts(comparison, file, batch);
    for (const TRecordDiff* d : batch) each(*d, texts);
  }
}

// Calls `each(type, diff, texts)` for the same, type by type.
template <class Each>
void EachRecordDiff(const TComparison& comparison, std::size_t file, Each each) {
  for (const TRecordMatch& m : comparison.Records(file))
    EachRecordDiffOf(comparison, file, m, [&](const TRecordDiff& d, const TDiffTexts& texts) { each(m, d, texts); });
}

}  // namespace tagmetry
