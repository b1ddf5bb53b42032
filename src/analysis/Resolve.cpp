// The resolve step: the questions about what the scan found, asked in file
// order after the scan, and the one answer that changes the counts (Abort at
// a level gap), applied by counting the file again up to that line.
#include "Analysis.h"
#include "QuestionTexts.h"
#include "PathKey.h"
#include "ReadGed.h"
#include "RunGuard.h"

namespace tagmetry {

namespace {

// The count up to the stop: earlier gaps were answered OK (omitted); labels
// are the link check's targets.
class TCountEvents : public TScanEvents {
 public:
  TCountEvents(TIdSet& targets, TRunProgress& progress) : FTargets(targets), FProgress(progress) {}
  bool LevelGap(std::int32_t, std::int32_t, std::int64_t, std::int64_t) override { return true; }
  void Label(std::string_view label, std::string_view recordTag, std::int64_t) override {
    FTargets.Insert(label, RecordKind(recordTag));
  }
  void Tick(TReadGed& reader) override {
    FProgress.Position(reader.PercentDone());
    if (FProgress.Cancelled()) throw ERunCancelled();
  }

 private:
  TIdSet& FTargets;
  TRunProgress& FProgress;
};

}  // namespace

bool TAnalysis::AskScanQuestions(TQuestions& questions) {
  FStopIndex = FStopLineNo = 0;
  FDuplicateLabels = 0;
  if (!FFindings.FileError.empty()) {
    if (questions.Ask(EncodingAdviceQuestion(FFindings.FileError)) == TButton::Yes && OnShowAdvice)
      OnShowAdvice();
    return false;
  }
  if (FFindings.FileEmpty || FDeclined) return false;
  if (FFindings.NoHeader && questions.Ask(NotGedcomQuestion(FGedPath)) != TButton::Yes) {
    ResetRun();
    FDeclined = true;
    return false;
  }
  const std::vector<TLevelGap>& gaps = FFindings.Gaps;
  const std::vector<TDuplicateLabel>& duplicates = FFindings.Duplicates;
  bool reportDuplicates = true;
  std::size_t gi = 0, di = 0;
  while (gi < gaps.size() || di < duplicates.size()) {
    if (gi < gaps.size() && (di == duplicates.size() || gaps[gi].LineNo < duplicates[di].LineNo)) {
      const TLevelGap& g = gaps[gi++];
      if (questions.Ask(LevelGapQuestion(g.Record, g.From, g.To, g.LineNo, FText)) != TButton::OK) {
        FStopIndex = g.LineIndex;
        FStopLineNo = g.LineNo;
        return true;
      }
      continue;
    }
    const TDuplicateLabel& d = duplicates[di++];
    ++FDuplicateLabels;
    if (reportDuplicates &&
        questions.Ask(DuplicateLabelQuestion(d.Label, d.LineNo, FText)) == TButton::Ignore)
      reportDuplicates = false;
  }
  return false;
}

void TAnalysis::CountToStop() {
  if (FStopIndex <= 0) return;
  const TFileIdentity scanned = FIdentity;
  try {
    ClearCounts();
    TReadGed reader(FGedPath);
    reader.KeepValueBytes(kScanValueBytes);
    reader.File().CheckIdentity(scanned);
    FProgress.ShowProgress(true);
    TRunGuard guard(FProgress);
    FProgress.Position(0);
    TCountEvents events(FTargets, FProgress);
    TRangeScan scan{FEntries, FOccur, FLinkParts.emplace_back(), events};
    BeginConformance();
    std::unique_ptr<TConformPart> conform = JudgeConformance ? std::make_unique<TConformPart>(FConformance) : nullptr;
    scan.Conform = conform.get();
    // The lines before the stop; the line itself counts as read, as it was.
    scan.Run(reader, false, FStopIndex - 1);
    if (conform) FConformance.Merge(*conform, 0, nullptr);
    FLinesRead = FStopIndex;
    FinishScan(reader);
    SettleCounts();
    guard.Disarm();
  } catch (const EFileChanged&) {
    ResetRun();
    FProgress.ScanFinished(false);
    throw;
  }
}

}  // namespace tagmetry
