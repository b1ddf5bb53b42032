// One analysis run over a GEDCOM file: the record scan, the occurrence
// computation and the link check, which only record what they find; then the
// resolve step, which asks about the findings in file order and applies the
// answers. Knows no widgets; questions and progress go through TQuestions and
// TRunProgress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ByteText.h"
#include "Conformance.h"
#include "EntryTables.h"
#include "GedFile.h"
#include "FileCharset.h"
#include "Findings.h"
#include "IdList.h"
#include "IdSet.h"
#include "OccurTally.h"
#include "Questions.h"
#include "RangeScan.h"
#include "ScanWork.h"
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
  // For runs resolved by the caller (Resolve, RunWithPolicy): RunAnalysis
  // and CheckLinks have no one to ask.
  explicit TAnalysis(TRunProgress& progress);
  virtual ~TAnalysis();

  // Runs the whole analysis, asking the questions of the constructor's seam:
  // Scan, then AskScanQuestions, CountToStop when an answer stopped the scan,
  // AskLinkQuestions, and the end of the run. A UTF-16 or UTF-32 file is
  // answered with the advice question; an empty file ends the run with no
  // entries (FileEmpty); a file that does not begin with a header is asked
  // about first, and No keeps no entries (Declined). A file that changes
  // while it is read throws EFileChanged with no entries kept; any other
  // failure (the file cannot be read, memory) propagates with the stage text
  // left as it was.
  void RunAnalysis(const std::string& gedPath);

  // The steps of a run, for callers that read on one thread and ask on
  // another. Scan reads the file, counts, and records its findings (level
  // gaps, duplicate labels, missing targets, the character set): it asks
  // nothing and needs nothing of the thread that asks.
  void Scan(const std::string& gedPath);
  // Asks about the file (the encoding advice, a missing header), then about
  // each level gap and duplicate label in file order, with the same texts
  // and buttons as ever. True when Abort at a level gap stopped the scan
  // there: CountToStop then counts the lines before it, as if the scan had
  // ended at that line.
  bool AskScanQuestions(TQuestions& questions);
  // Reads the file again up to the line Abort stopped at (on any thread; it
  // reports progress and may be cancelled). Throws EFileChanged when the file
  // is no longer the one scanned.
  void CountToStop();
  // The missing-target questions in order, Ignore All and "Save links and
  // targets?" after an Abort.
  void AskLinkQuestions(TQuestions& questions);
  // Frees what only the questions needed.
  void ReleaseWorkLists();
  // The questions of a scanned run on this thread: AskScanQuestions,
  // CountToStop when needed, AskLinkQuestions, then the end of the run ("Done").
  void Resolve(TQuestions& questions);
  const TScanFindings& Findings() const { return FFindings; }
  // The line Abort stopped the scan at (physical, from 1); 0 when none did.
  std::int64_t StoppedAtLine() const { return FStopLineNo; }
  // False: a file without a header is not read at all and taken as declined
  // (for callers whose answer to that question is No).
  bool ReadWithoutHeader = true;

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
  // complete while OnLinkListsReady and OnSaveLinks run, empty after the run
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
  // The last run was told No when it asked about a file without a header
  // (or did not read such a file); it kept no entries.
  bool Declined() const { return FDeclined; }
  // The file the entries were counted from, as it was then: a viewer of its
  // values checks that it still is.
  const TFileIdentity& FileIdentity() const { return FIdentity; }
  // What the header of the last file scanned says about its texts, and the
  // decoder for everything of it that is shown or written.
  const TFileCharset& FileCharset() const { return FCharset; }
  const TTextDecoder& Text() const { return FText; }
  // The set the texts are read as, for people (see DescribeCharset), from
  // the header and the bytes the scan saw: nothing is read for it.
  std::string CharsetText() const;

  // The missing-target questions say where each link stands, at the cost of
  // reading the file again when a target is missing. Off for answerers that
  // show the message alone.
  bool LocateMissingTargets = true;
  // Each line of the next scans is judged against the GEDCOM version: the
  // one named here ("5.5.1", "7.0"), or when empty the one the file declares.
  bool JudgeConformance = true;
  std::string Standard;
  // The judgement of the last run (empty sums when it was not judged).
  const TConformance& Conformance() const { return FConformance; }
  // Every breaking line of the next scans is kept, in file order.
  void KeepConformanceBreaks(bool keep) { FConformance.KeepBreaks = keep; }

  // Work of the caller's done inside the next scans; not owned.
  TScanWork* ScanWork = nullptr;
  // How the next runs share out the scan.
  void SetScanOptions(const TScanOptions& options) { FScanOptions = options; }

  // Called before the link check with both identifier lists complete.
  std::function<void(const TAnalysis&)> OnLinkListsReady;
  // "Save links and targets?" answered Yes; called by AskLinkQuestions.
  std::function<void(const TAnalysis&)> OnSaveLinks;
  // The UTF-16 advice answered Yes; called by AskScanQuestions.
  std::function<void()> OnShowAdvice;
  // Each level-0 line with a label, in file order, as the scan records it:
  // the label and the record's tag (all of the file's, whatever is answered).
  std::function<void(std::string_view label, std::string_view recordTag)> OnRecordLabel;

  // Steps of the run, public so tests can drive them on their own.
  void ScanFile(const std::string& gedPath);
  // MinOccur needs the scan's tally, which it frees; the child lists come after.
  void ComputeOccurrences();
  void ListChildPaths();
  // Records the links without target (and where they stand, when located).
  void FindMissingTargets();
  // FindMissingTargets, then AskLinkQuestions with the constructor's seam.
  void CheckLinks();

 private:
  TQuestions& Questions() const;
  // Forgets the entries, link targets and occurrence tallies; the file's
  // character set, texts and the answers' tallies stay (a count to the stop
  // keeps them).
  void ClearCounts();
  void ResetRun();
  void ScanLines(TReadGed& reader, bool lineRead);
  // Occurrences, child paths and missing targets, after a scan or a count to the stop.
  void SettleCounts();
  // The character set the file's texts are shown in, from the header the
  // reader read first; the reader surveys the bytes only when the set
  // alone does not tell how they read.
  void LoadCharset(TReadGed& reader);
  // Before the reader's first line: see LoadCharset.
  static void ReadHeadOnce(TReadGed& reader);
  // Scans [begin, end of file) on this thread into the run's entries, noting
  // as a part does; line numbers start after `linesBefore` physical lines.
  void ScanRest(TReadGed& reader, bool lineRead, std::int64_t begin, std::int64_t linesBefore);
  bool ScanParallel(TReadGed& reader, unsigned threads);
  void MergePart(TScanPart& part, std::int64_t linesBefore);
  // Takes a part's labels and level gaps into the findings, in file order;
  // its lines follow `linesBefore` physical and `indexBefore` logical lines.
  void NoteFindings(const TScanPart& part, std::int64_t linesBefore, std::int64_t indexBefore);
  void FinishScan(const TReadGed& reader);
  void MakeLinkLists();
  // Distinct links without target, sorted as LinkList.
  std::vector<std::string> MissingLinks();
  void FillSorted();
  // Readies the judging of the next scan by the file's declared version.
  void BeginConformance();
  void DropNullPointers(std::vector<std::string>& links) const;
  // A link to a record of another type than its line asks for.
  struct TWrongTarget {
    std::size_t Ordinal;  // among the run's link lines, from 0
    std::uint8_t Wanted;  // RecordKind
    std::string Label;
  };
  // Checks the links of FLinkParts[k] against the record labels: those that
  // name none go to `without` when given; when `judge`, those that name a
  // record of another type than their line asks for go to `wrong`.
  void CheckPartLinks(std::size_t k, std::size_t first, bool judge, TIdList* without,
                      std::vector<TWrongTarget>& wrong) const;
  // Runs `check` on each part side by side, judging the record types the
  // links name once per run: per part, the index of its first link.
  void CheckLinkParts(const std::function<void(std::size_t k, std::size_t first, bool judge,
                                               std::vector<TWrongTarget>& wrong)>& check);
  // The links to records of another type become bad values of their lines,
  // found by reading the file again.
  void SettleWrongTargets();

  TQuestions* FQuestions;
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
  bool FTargetsJudged = false;  // the record types the links name, this run
  std::vector<TWrongTarget> FWrongTargets;
  unsigned FThreads = 1;  // of the last scan
  // Per-parent occurrences of the lines scanned so far.
  TOccurTally FOccur;
  std::int64_t FLinesRead = 0;
  std::int64_t FMissingTargets = 0;
  std::int64_t FDuplicateLabels = 0;
  std::string FGedPath;  // the file scanned, read again for where missing targets are linked
  std::string FLastXRef;  // the last record label noted, named by a level gap
  TScanFindings FFindings;
  std::int64_t FStopIndex = 0, FStopLineNo = 0;  // where Abort stopped the scan
  std::string FFileError;
  bool FFileEmpty = false;
  bool FDeclined = false;
  TFileIdentity FIdentity;
  TConformance FConformance;
  TFileCharset FCharset;
  TTextDecoder FText;
  bool FSurveyBytes = false;  // the parts' readers survey their bytes
  TByteSurvey FByteSurvey;

};

}  // namespace tagmetry
