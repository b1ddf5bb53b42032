// One file of a comparison: analysed without asking anyone, with what the
// comparison shows about it besides the entries.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Analysis.h"
#include "FileValues.h"
#include "RecordLabels.h"

namespace tagmetry {

// The comparison was cancelled; nothing of it is kept.
class ECompareCancelled : public std::runtime_error {
 public:
  ECompareCancelled() : std::runtime_error("Cancelled") {}
};

// Warnings of one kind: all counted, the first few kept as messages.
struct TWarningList {
  static constexpr std::size_t kKept = 20;
  std::int64_t Count = 0;
  std::vector<std::string> First;
  void Add(std::string message);
};

// What a comparison does with a file that does not begin with a GEDCOM header:
// compare it as it is, or leave it out as one that cannot be read.
enum class TNotGedcom { Compare, Refuse };

class TComparedFile {
 public:
  explicit TComparedFile(std::string path, TNotGedcom notGedcom = TNotGedcom::Compare);
  virtual ~TComparedFile();
  TComparedFile(const TComparedFile&) = delete;
  TComparedFile& operator=(const TComparedFile&) = delete;

  // Runs the analysis, answering its questions: level gaps are omitted,
  // duplicate labels and links without a target are counted and listed. A file
  // that cannot be read (missing, UTF-16, ...) leaves Error set. Positions go
  // to `percent`; once `cancel` is set the run stops with ECompareCancelled.
  // The scan runs on `threads` threads.
  void Analyse(std::atomic<int>& percent, const std::atomic<bool>& cancel, unsigned threads = 1);

  const std::string& Path() const { return FPath; }
  // Why the file could not be read; empty when it was.
  const std::string& Error() const { return FError; }
  bool Readable() const { return FAnalysed && FError.empty(); }

  std::int64_t Bytes() const { return FBytes; }
  // Lines the analysis read (a line and its continuation lines count once).
  std::int64_t Lines() const { return FLines; }
  // Lines as the file has them, CONT and CONC lines each counted.
  std::int64_t PhysicalLines() const { return FValues.PhysicalLines(); }
  // The character set the file's texts are read in, as the report names it
  // ("UTF-8", "declared ANSEL, read as UTF-8").
  const std::string& Encoding() const { return FEncoding; }
  // Reads the file's texts for showing or writing them.
  const TTextDecoder& Text() const;
  const TWarningList& LevelGaps() const { return FLevelGaps; }
  const TWarningList& DuplicateLabels() const { return FDuplicateLabels; }
  const TWarningList& MissingTargets() const { return FMissingTargets; }
  // What one file's report warns of besides: no header, an empty file,
  // lines too deep read as text.
  const TWarningList& FileWarnings() const { return FFileWarnings; }

  // Empty for a file that could not be read.
  const std::vector<TStats*>& SortedStats() const;
  // Records of a record type (letter case ignored); 0 when there are none.
  std::int64_t Records(std::string_view recordType) const;
  // Empty once ReleaseLabels was called.
  const TRecordLabels& Labels() const { return FLabels; }
  void ReleaseLabels() { FLabels = TRecordLabels(); }
  // The file's values by entry, for comparing them.
  const TFileValues& Values() const { return FValues; }
  // Once the comparison is done: see TFileValues::ReleaseHashes.
  void ReleaseValueHashes() { FValues.ReleaseHashes(); }
  // Where a viewer finds the file's values.
  const TAnalysis& Analysis() const { return *FAnalysis; }
  // How the file keeps to its GEDCOM version, in a sentence; empty when it
  // could not be read.
  std::string ConformanceSummary() const;

 private:
  class TProgress;

  std::string FPath;
  TNotGedcom FNotGedcom;
  std::string FError;
  bool FAnalysed = false;
  std::int64_t FBytes = 0;
  std::int64_t FLines = 0;
  std::string FEncoding;
  TWarningList FLevelGaps, FDuplicateLabels, FMissingTargets, FFileWarnings;
  TRecordLabels FLabels;
  TFileValues FValues;
  std::unique_ptr<TProgress> FProgress;
  std::unique_ptr<TAnalysis> FAnalysis;
};

}  // namespace tagmetry
