#include "ComparedFile.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <thread>

#include "AnswerPolicy.h"
#include "ConformanceText.h"
#include "FileCharset.h"
#include "FileErrors.h"
#include "QuestionTexts.h"
#include "ReadGed.h"

namespace tagmetry {

void TWarningList::Add(std::string message) {
  ++Count;
  if (First.size() < kKept) First.push_back(std::move(message));
}

// Positions into one number the comparison reads from another thread; the
// analysis polls the cancel request through Cancelled.
class TComparedFile::TProgress : public TRunProgress {
 public:
  TProgress(std::atomic<int>& percent, const std::atomic<bool>& cancel)
      : FPercent(percent), FCancel(cancel) {}
  void Position(int percent) override { FPercent.store(percent, std::memory_order_relaxed); }
  bool Cancelled() const override { return FCancel.load(std::memory_order_relaxed); }

 private:
  std::atomic<int>& FPercent;
  const std::atomic<bool>& FCancel;
};

TComparedFile::TComparedFile(std::string path, TNotGedcom notGedcom)
    : FPath(std::move(path)), FNotGedcom(notGedcom) {}

TComparedFile::~TComparedFile() = default;

void TComparedFile::Analyse(std::atomic<int>& percent, const std::atomic<bool>& cancel, unsigned threads) {
  FProgress = std::make_unique<TProgress>(percent, cancel);
  FAnalysis = std::make_unique<TAnalysis>(*FProgress);
  FAnalysis->LocateMissingTargets = false;  // the comparison keeps the message alone
  TScanOptions options;
  options.Threads = std::max(1u, threads);
  FAnalysis->SetScanOptions(options);
  // The values are gathered in the analysis' own scan: the file is read once.
  FAnalysis->ScanWork = &FValues;
  FAnalysis->OnRecordLabel = [this](std::string_view label, std::string_view tag) {
    FLabels.Add(label, tag);
  };
  try {
    // Level gaps omitted, duplicate labels and links without a target each
    // reported; a file without a header compared as it is, as the report
    // reads it, unless told to refuse it.
    TAnswerPolicy policy;
    policy.AnalyseWithoutHeader = FNotGedcom != TNotGedcom::Refuse;
    RunWithPolicy(*FAnalysis, FPath, policy, [&](const TQuestion& q) {
      if (cancel.load(std::memory_order_relaxed)) throw ECompareCancelled();
      switch (q.Kind) {
        case TQuestionKind::LevelGap: FLevelGaps.Add(q.Message); break;
        case TQuestionKind::DuplicateLabel: FDuplicateLabels.Add(q.Message); break;
        case TQuestionKind::MissingTarget: FMissingTargets.Add(q.Message); break;
        default: break;
      }
    });
    // The label set and link lists served the link check only.
    FAnalysis->ReleaseWorkLists();
    if (FAnalysis->Findings().NoHeader && !FAnalysis->Declined())
      FFileWarnings.Add(NotGedcomWarning(FPath));
    if (FAnalysis->FileEmpty()) FFileWarnings.Add(EmptyFileMessage(FPath));
    for (const std::string& message : ReaderLineMessages(FAnalysis->Findings()))
      FFileWarnings.Add(message);
    FError = FAnalysis->Declined() ? NotGedcomReason() : FAnalysis->FileError();
    if (FError.empty()) {
      std::error_code ec;
      const auto size = std::filesystem::file_size(FPath, ec);
      FBytes = ec ? 0 : static_cast<std::int64_t>(size);
      FLines = FAnalysis->LinesRead();
      FEncoding = FAnalysis->CharsetText();
      FLabels.Finish();
      if (!FValues.FinishScan(FPath, *FAnalysis, cancel)) throw ECompareCancelled();
    }
  } catch (const ECompareCancelled&) {
    throw;
  } catch (const ERunCancelled&) {
    throw ECompareCancelled();
  } catch (const EFileIOError& e) {
    FError = e.what();
  } catch (const std::bad_alloc&) {
    FError = "out of memory";
  } catch (const std::exception& e) {
    FError = e.what();
  }
  if (!FError.empty()) FAnalysis->Clear();
  FAnalysed = true;
  percent.store(100, std::memory_order_relaxed);
}

const TTextDecoder& TComparedFile::Text() const {
  static const TTextDecoder plain;
  return FAnalysis ? FAnalysis->Text() : plain;
}

const std::vector<TStats*>& TComparedFile::SortedStats() const {
  static const std::vector<TStats*> none;
  return FAnalysis ? FAnalysis->SortedStats() : none;
}

std::int64_t TComparedFile::Records(std::string_view recordType) const {
  if (!FAnalysis) return 0;
  const TStats* e = FAnalysis->FindEntry(recordType);
  return e && e->Level == 0 ? e->Count : 0;
}

}  // namespace tagmetry

namespace tagmetry {

std::string TComparedFile::ConformanceSummary() const {
  if (!Readable()) return {};
  const TConformance& c = FAnalysis->Conformance();
  return tagmetry::ConformanceSummary(c, SumConformance(c, SortedStats()));
}

}  // namespace tagmetry
