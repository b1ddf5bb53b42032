#include "Analysis.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "PathKey.h"
#include "QuestionTexts.h"
#include "ReadGed.h"
#include "SortedSearch.h"

namespace tagmetry {

namespace {

// Hides the progress bar and drops the busy cursor when a run ends early.
class TRunGuard {
 public:
  explicit TRunGuard(TRunProgress& p) : FProgress(p) {}
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;
  ~TRunGuard() {
    if (FArmed) {
      FProgress.ShowProgress(false);
      FProgress.Busy(false);
    }
  }
  void Disarm() { FArmed = false; }

 private:
  TRunProgress& FProgress;
  bool FArmed = true;
};

}  // namespace

TAnalysis::TAnalysis(TQuestions& questions, TRunProgress& progress)
    : FQuestions(questions), FProgress(progress) {}

TAnalysis::~TAnalysis() = default;

void TAnalysis::Clear() {
  FSortedStats = {};
  FChildArray = {};
  FEntries.Clear();
  FIdentity = {};
}

void TAnalysis::ResetRun() {
  Clear();
  FTargets.Clear();
  FLinkParts = {};
  FListsMade = false;
  FTargetList.clear();
  FLinkList.clear();
  FOccur.Clear();
  FMissingTargets = 0;
  FDuplicateLabels = 0;
  FCharset = {};
  FText = {};
}

namespace {
// The first line of a GEDCOM file: level 0, tag HEAD.
bool IsHeader(const TReadGed& reader) {
  return reader.Level == 0 && EqualNoCase(reader.Tag, "HEAD");
}
}  // namespace

void TAnalysis::RunAnalysis(const std::string& gedPath) {
  FFileError.clear();
  FFileEmpty = false;
  FDeclined = false;

  TRunGuard guard(FProgress);
  FProgress.Busy(true);
  FProgress.Stage("Reading file");
  try {
    std::unique_ptr<TReadGed> reader;
    try {
      reader = std::make_unique<TReadGed>(gedPath);
      reader->KeepValueBytes(kScanValueBytes);
    } catch (const EFileError& e) {
      ResetRun();
      FFileError = e.what();
      if (FQuestions.Ask(EncodingAdviceQuestion(e.what())) == TButton::Yes && OnShowAdvice)
        OnShowAdvice();
    }
    if (!reader) {
      // Refused: the advice was offered.
    } else if (!reader->NextLine()) {
      ResetRun();
      FFileEmpty = true;
    } else if (!IsHeader(*reader) &&
               FQuestions.Ask(NotGedcomQuestion(gedPath)) != TButton::Yes) {
      // Declined before anything was counted: the last run's results stay.
      FDeclined = true;
    } else {
      ResetRun();
      FGedPath = gedPath;
      LoadCharset(gedPath);
      ScanLines(*reader, true);
      reader.reset();
      FProgress.Stage("Computing Occurrences");
      ComputeOccurrences();
      ListChildPaths();
      FProgress.Stage("Checking Links");
      if (OnLinkListsReady) OnLinkListsReady(*this);
      CheckLinks();
    }
  } catch (const EFileChanged&) {
    // Nothing half-counted is kept.
    ResetRun();
    FProgress.ScanFinished(false);
    throw;
  }
  guard.Disarm();
  FProgress.Busy(false);
  FTargets.Clear();
  FLinkParts = {};
  FListsMade = false;
  FTargetList = {};
  FLinkList = {};
  FOccur.Clear();
  FProgress.Stage("Done");
}

// Asks as the scan meets things, on the thread of the run.
class TAnalysis::TLiveEvents : public TScanEvents {
 public:
  TLiveEvents(TAnalysis& a, std::int64_t begin, std::int64_t linesBefore)
      : FA(a), FBegin(begin), FLinesBefore(linesBefore) {}
  bool LevelGap(std::int32_t lastLevel, std::int32_t level, std::int64_t lineNo,
                std::int64_t) override {
    return FA.AskLevelGap(lastLevel, level, FLinesBefore + lineNo);
  }
  void Label(std::string_view label, std::string_view recordTag, std::int64_t lineNo) override {
    FA.TakeLabel(label, recordTag, FLinesBefore + lineNo);
  }
  void Tick(TReadGed& reader) override {
    if (FBegin == 0) {
      FA.FProgress.Position(reader.PercentDone());
    } else {
      const std::int64_t size = reader.FileSize();
      FA.FProgress.Position(
          size > 0 ? static_cast<int>((FBegin + reader.BytesRead()) * 100 / size) : 100);
    }
    if (FA.FProgress.Cancelled()) throw ERunCancelled();
  }

 private:
  TAnalysis& FA;
  std::int64_t FBegin, FLinesBefore;
};

bool TAnalysis::AskLevelGap(std::int32_t lastLevel, std::int32_t level, std::int64_t lineNo) {
  return FQuestions.Ask(LevelGapQuestion(FLastXRef, lastLevel, level, lineNo, FText)) ==
         TButton::OK;
}

void TAnalysis::TakeLabel(std::string_view label, std::string_view recordTag, std::int64_t lineNo) {
  FLastXRef.assign(label);
  if (OnRecordLabel) OnRecordLabel(label, recordTag);
  if (FTargets.Insert(label)) return;
  ++FDuplicateLabels;
  if (!FIgnoreDuplicates &&
      FQuestions.Ask(DuplicateLabelQuestion(label, lineNo, FText)) == TButton::Ignore)
    FIgnoreDuplicates = true;
}

void TAnalysis::ScanFile(const std::string& gedPath) {
  FGedPath = gedPath;
  TReadGed reader(gedPath);
  reader.KeepValueBytes(kScanValueBytes);
  LoadCharset(gedPath);
  ScanLines(reader, false);
}

void TAnalysis::LoadCharset(const std::string& gedPath) {
  FCharset = ReadFileCharset(gedPath);
  FText = TTextDecoder(FCharset.Charset);
}

void TAnalysis::ScanLines(TReadGed& reader, bool lineRead) {
  FProgress.ShowProgress(true);
  FProgress.Position(0);
  FLastXRef.clear();
  FIgnoreDuplicates = false;
  FLinesRead = 0;
  unsigned threads = FScanOptions.Threads;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  FThreads = threads;
  if (threads < 2 || reader.FileSize() < 2 * FScanOptions.MinPartBytes ||
      !ScanParallel(reader, threads))
    ScanRest(reader, lineRead, 0, 0);
  FinishScan(reader);
}

void TAnalysis::ScanRest(TReadGed& reader, bool lineRead, std::int64_t begin,
                         std::int64_t linesBefore) {
  // About one record per 500 bytes and a link per 100; reserving spares the
  // copies and rehashing of growth.
  const auto bytes = static_cast<std::size_t>(reader.FileSize() - begin);
  FTargets.Reserve(static_cast<std::size_t>(reader.FileSize()) / 500);
  TIdList& links = FLinkParts.emplace_back();
  links.Reserve(bytes / 100, bytes / 20);
  TLiveEvents events(*this, begin, linesBefore);
  TRangeScan scan{FEntries, FOccur, links, events};
  scan.Run(reader, lineRead);
  FLinesRead += scan.LinesRead;
}

void TAnalysis::FinishScan(const TReadGed& reader) {
  FIdentity = reader.File().Identity();
  FProgress.ShowProgress(false);

  FListsMade = false;
  if (OnLinkListsReady) MakeLinkLists();
  FEntries.DropIndexes();

  if (FEntries.Store.Size() != 0) FillSorted();
  FProgress.ScanFinished(FEntries.Store.Size() != 0);
}

void TAnalysis::FillSorted() {
  const std::size_t n = FEntries.Store.Size();
  FSortedStats.clear();
  FSortedStats.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) FSortedStats.push_back(&FEntries.Store[i]);
  std::sort(FSortedStats.begin(), FSortedStats.end(),
            [](const TStats* a, const TStats* b) { return PathCompare(a->Path(), b->Path()) < 0; });
}

std::vector<TStats*> TAnalysis::StatsList() const {
  std::vector<TStats*> list(FSortedStats.size());
  for (TStats* e : FSortedStats) list[e->Index] = e;
  return list;
}

TStats* TAnalysis::FindEntry(std::string_view path) const {
  const std::ptrdiff_t at = FindSorted(path);
  return at < 0 ? nullptr : FSortedStats[static_cast<std::size_t>(at)];
}

std::ptrdiff_t TAnalysis::FindSorted(std::string_view path) const {
  return tagmetry::FindSorted(FSortedStats, path);
}

}  // namespace tagmetry
