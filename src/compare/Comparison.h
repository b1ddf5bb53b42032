// A comparison of two or more GEDCOM files: each analysed on a thread of its
// own, then their statistics entries and record labels set side by side. The
// first file that could be read is the reference.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ComparedFile.h"
#include "EntryComparison.h"
#include "Questions.h"
#include "RecordLabels.h"

namespace tagmetry {

class TComparison {
 public:
  explicit TComparison(std::vector<std::string> paths);
  virtual ~TComparison();
  TComparison(const TComparison&) = delete;
  TComparison& operator=(const TComparison&) = delete;

  // Analyses the files concurrently and compares them. Stage texts ("Reading
  // files", "Comparing", "Done") and the mean position of the files are
  // reported on the calling thread. Throws ECompareCancelled when Cancel was
  // called or the progress seam reports Cancelled; files that cannot be read
  // are named in Files() and left out.
  void Run(TRunProgress& progress);
  // From any thread: stops a Run within a fraction of a second.
  void Cancel() { FCancel.store(true); }

  const std::vector<std::unique_ptr<TComparedFile>>& Files() const { return FFiles; }
  // The first and the last file that could be read; equal to Files().size()
  // when none could.
  std::size_t Reference() const { return FReference; }
  std::size_t Last() const { return FLast; }
  // Every file could be read.
  bool AllRead() const;

  const std::vector<TCompareRow>& Rows() const { return FRows; }
  const std::vector<TCompareTab>& Tabs() const { return FTabs; }
  // The last file's record labels against the reference's; types and labels
  // as shown, each decoded in its file's character set.
  const std::vector<TLabelChange>& Labels() const { return FLabels; }
  // Decoders of what is shown: the file a row's shown entry comes from, the
  // file of a tab's own entry.
  const TTextDecoder& ShownText(const TCompareRow& row) const;
  const TTextDecoder& TabText(const TCompareTab& tab) const;

  // Every file read has the reference's entries with the same counts and sizes.
  bool Same() const;

 private:
  std::vector<std::unique_ptr<TComparedFile>> FFiles;
  std::atomic<bool> FCancel{false};
  std::size_t FReference = 0;
  std::size_t FLast = 0;
  std::vector<TCompareRow> FRows;
  std::vector<TCompareTab> FTabs;
  std::vector<TLabelChange> FLabels;
};

}  // namespace tagmetry
