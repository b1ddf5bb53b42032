// One analysis run over a GEDCOM file: the record scan, the occurrence
// computation and the link check. Knows no widgets; questions and progress go
// through TQuestions and TRunProgress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ByteText.h"
#include "EntryTables.h"
#include "GedFile.h"
#include "FileCharset.h"
#include "IdList.h"
#include "IdSet.h"
#include "OccurTally.h"
#include "Questions.h"
#include "RangeScan.h"
#include "Stats.h"
#include "TextDecoder.h"

namespace tagmetry {

class TReadGed;
struct TScanPart;

// How the scan shares out its work. Parts of the file are scanned side by
// side and merged in file order; the results are those of one thread.
struct TScanOptions {
  // Threads that scan (0: one per core); 1 scans the file in one pass.
  unsigned Threads = 0;
  // Smallest part: smaller files are scanned in one pass.
  std::int64_t MinPartBytes = std::int64_t{4} << 20;
  // Parts per thread, so a thread slowed by others' work holds up little.
  unsigned PartsPerThread = 4;
  // Read block of each part's reader: smaller than one reader alone uses,
  // as each part has buffers of its own.
  std::size_t PartBlockBytes = std::size_t{256} << 10;
};

class TAnalysis {
 public:
  TAnalysis(TQuestions& questions, TRunProgress& progress);
  virtual ~TAnalysis();

  // Runs scan, occurrences and link check on the file. A UTF-16 or UTF-32
  // file is answered with the advice question; an empty file ends the run with
  // no entries (FileEmpty); a file that does not begin with a header is asked
  // about first, and No leaves the last run's entries as they were. A file
  // that changes while it is read throws EFileChanged with no entries kept;
  // any other failure (the file cannot be read, memory) propagates with the
  // stage text left as it was.
  void RunAnalysis(const std::string& gedPath);
  // Forgets the entries of the last run.
  void Clear();

  // Entries in the order they were made (TStats::Index is the position
  // here), made for each call from SortedStats.
  std::vector<TStats*> StatsList() const;
  const std::vector<TStats*>& SortedStats() const { return FSortedStats; }
  // Case-insensitive lookup of an entry by its path; nullptr when absent.
  TStats* FindEntry(std::string_view path) const;
  // Position of the entry whose path equals `path` without regard to case in
  // SortedStats, or -1 (binary search).
  std::ptrdiff_t FindSorted(std::string_view path) const;

  // Working lists of the run, sorted once at the end of the scan. They are
  // complete while OnLinkListsReady and OnSaveLinks run, empty afterwards
  // (TargetList is only made when one of them is set).
  const std::vector<std::string>& TargetList() const { return FTargetList; }
  const std::vector<std::string>& LinkList() const { return FLinkList; }
  std::int64_t LinesRead() const { return FLinesRead; }
  // Links without target the link check reported, or passed over after Ignore All.
  std::int64_t MissingTargets() const { return FMissingTargets; }
  // Record labels seen before, asked about or passed over after Ignore.
  std::int64_t DuplicateLabels() const { return FDuplicateLabels; }
  // The reader's refusal (UTF-16, UTF-32) of the last run; empty when the file was read.
  const std::string& FileError() const { return FFileError; }
  // The last run found no line in the file.
  bool FileEmpty() const { return FFileEmpty; }
  // The last run was told No when it asked about a file without a header.
  bool Declined() const { return FDeclined; }
  // The file the entries were counted from, as it was then: a viewer of its
  // values checks that it still is.
  const TFileIdentity& FileIdentity() const { return FIdentity; }
  // What the header of the last file scanned says about its texts, and the
  // decoder for everything of it that is shown or written.
  const TFileCharset& FileCharset() const { return FCharset; }
  const TTextDecoder& Text() const { return FText; }

  // The missing-target questions say where each link stands, at the cost of
  // reading the file again when a target is missing. Off for answerers that
  // show the message alone.
  bool LocateMissingTargets = true;
  // How the next runs share out the scan.
  void SetScanOptions(const TScanOptions& options) { FScanOptions = options; }

  // Called before the link check with both identifier lists complete.
  std::function<void(const TAnalysis&)> OnLinkListsReady;
  // "Save links and targets?" answered Yes.
  std::function<void(const TAnalysis&)> OnSaveLinks;
  // The UTF-16 advice answered Yes.
  std::function<void()> OnShowAdvice;
  // Each level-0 line with a label, as it is read: the label and the record's tag.
  std::function<void(std::string_view label, std::string_view recordTag)> OnRecordLabel;

  // Steps of the run, public so tests can drive them on their own.
  void ScanFile(const std::string& gedPath);
  // MinOccur needs the scan's tally, which it frees; the child lists come after.
  void ComputeOccurrences();
  void ListChildPaths();
  void CheckLinks();

 private:
  class TLiveEvents;
  void ResetRun();
  void ScanLines(TReadGed& reader, bool lineRead);
  // The character set the file's texts are shown in, from its header.
  void LoadCharset(const std::string& gedPath);
  // Scans [begin, end of file) on this thread into the run's entries, asking
  // at once; line numbers start after `linesBefore` physical lines.
  void ScanRest(TReadGed& reader, bool lineRead, std::int64_t begin, std::int64_t linesBefore);
  bool ScanParallel(TReadGed& reader, unsigned threads);
  bool MergePart(const TReadGed& whole, TScanPart& part, std::int64_t linesBefore);
  void FinishScan(const TReadGed& reader);
  void MakeLinkLists();
  // Distinct links without target, sorted as LinkList.
  std::vector<std::string> MissingLinks();
  // The questions of the scan, asked in file order by either way of scanning.
  bool AskLevelGap(std::int32_t lastLevel, std::int32_t level, std::int64_t lineNo);
  void TakeLabel(std::string_view label, std::string_view recordTag, std::int64_t lineNo);
  void FillSorted();
  void DropNullPointers(std::vector<std::string>& links) const;

  TQuestions& FQuestions;
  TRunProgress& FProgress;
  TScanOptions FScanOptions;

  TEntryTables FEntries;
  std::vector<TStats*> FChildArray;   // every entry's ChildPaths, each ended by a null
  std::vector<TStats*> FSortedStats;

  TIdSet FTargets;
  // Links of each scanned part as they came, in file order: sorted only for
  // those who take the lists; the check itself sorts just the missing ones.
  std::vector<TIdList> FLinkParts;
  std::vector<std::string> FTargetList;
  std::vector<std::string> FLinkList;
  bool FListsMade = false;
  unsigned FThreads = 1;  // of the last scan
  // Per-parent occurrences of the lines scanned so far.
  TOccurTally FOccur;
  std::int64_t FLinesRead = 0;
  std::int64_t FMissingTargets = 0;
  std::int64_t FDuplicateLabels = 0;
  std::string FGedPath;  // the file scanned, read again for where missing targets are linked
  std::string FLastXRef;
  bool FIgnoreDuplicates = false;
  std::string FFileError;
  bool FFileEmpty = false;
  bool FDeclined = false;
  TFileIdentity FIdentity;
  TFileCharset FCharset;
  TTextDecoder FText;

};

}  // namespace tagmetry
