// A comparison of two or more GEDCOM files: each analysed on a thread of its
// own, then their statistics entries and record labels set side by side. The
// first file that could be read is the reference.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComparedFile.h"
#include "EntryComparison.h"
#include "KeptElsewhere.h"
#include "Questions.h"
#include "RecordLabels.h"
#include "RecordPairing.h"
#include "ValueMoves.h"

namespace tagmetry {

class TComparison {
 public:
  explicit TComparison(std::vector<std::string> paths, TNotGedcom notGedcom = TNotGedcom::Compare);
  virtual ~TComparison();
  TComparison(const TComparison&) = delete;
  TComparison& operator=(const TComparison&) = delete;

  // Analyses the files concurrently and compares them. Stage texts ("Reading
  // files", "Comparing", "Done") and the mean position of the files are
  // reported on the calling thread. Throws ECompareCancelled when Cancel was
  // called or the progress seam reports Cancelled; files that cannot be read
  // are named in Files() and left out.
  void Run(TRunProgress& progress);
  // After Run, for a comparison kept to be shown: the values' hashes served
  // the comparing only (FindValueMoves needs them); what shows a value's text
  // needs only where it stands, which is kept.
  void ReleaseValueHashes();
  // From any thread: stops a Run within a fraction of a second.
  void Cancel() { FCancel.store(true); }

  const std::vector<std::unique_ptr<TComparedFile>>& Files() const { return FFiles; }
  // The first file that could be read; equal to Files().size() when none could.
  std::size_t Reference() const { return FReference; }
  // Every file could be read.
  bool AllRead() const;

  const std::vector<TCompareRow>& Rows() const { return FRows; }
  const std::vector<TCompareTab>& Tabs() const { return FTabs; }
  // A file's record labels against the reference's, types and labels as
  // shown, each decoded in its file's character set; empty for the reference
  // and for a file not read.
  const std::vector<TLabelChange>& Labels(std::size_t file) const;
  // A file's records paired with the reference's, per record type; empty for
  // the reference and for a file not read.
  const std::vector<TRecordMatch>& Records(std::size_t file) const;
  // Entries whose values went to another entry in a file, the strongest
  // first (FindValueMoves); empty for the reference and for a file not read.
  const std::vector<TValueMove>& Moves(std::size_t file) const;
  // Values records of a file lost that their counterparts keep at another
  // path or in a record they link to, per pair of paths, the most first
  // (FindKeptElsewhere); empty for the reference and for a file not read.
  const std::vector<TKeptElsewhere>& KeptElsewhere(std::size_t file) const;
  // Decoders of what is shown: the file a row's shown entry comes from, the
  // file of a tab's own entry.
  const TTextDecoder& ShownText(const TCompareRow& row) const;
  const TTextDecoder& TabText(const TCompareTab& tab) const;

  // Every file was read and no line of any record differs from the
  // reference's: no entry's counts or sizes, no value or link inside a pair
  // of records, no record without its partner.
  bool Same() const;

 private:
  // Each row's values of `file` against the reference's; `stopIfCancelled`
  // between its steps throws ECompareCancelled once Cancel was called.
  void CompareFileValues(std::size_t file, const std::function<void()>& stopIfCancelled);
  // The threads each file's scan gets.
  std::vector<unsigned> ScanThreads() const;

  std::vector<std::unique_ptr<TComparedFile>> FFiles;
  std::atomic<bool> FCancel{false};
  std::size_t FReference = 0;
  std::vector<TCompareRow> FRows;
  std::vector<TCompareTab> FTabs;
  std::vector<std::vector<TLabelChange>> FLabels;  // per file
  std::vector<TRecordPairs> FRecords;              // per file
  std::vector<std::vector<TValueMove>> FMoves;     // per file
  std::vector<std::vector<TKeptElsewhere>> FElsewhere;  // per file
};

}  // namespace tagmetry
