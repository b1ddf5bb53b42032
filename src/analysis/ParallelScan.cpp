// The scan: the file is cut at record starts into parts, each part scanned on
// a thread of its own into entries of its own, and the parts merged into the
// run in file order. A file too small to cut is scanned as one part, straight
// into the run's entries. Either way a part only notes its labels and level
// gaps; the merge takes them into the findings in file order, and nothing is
// asked until the scan is over.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include "Analysis.h"
#include "FreeMemory.h"
#include "PathKey.h"
#include "ReadGed.h"
#include "RecordSplit.h"
#include "WorkerThreads.h"

namespace tagmetry {

struct TScanPart {
  std::int64_t Begin = 0, End = 0;
  std::size_t BlockBytes = 0;
  TEntryTables Entries;
  TOccurTally Occur;
  TIdList Links;
  // Labelled level-0 lines and level gaps, in file order, for the merge.
  struct TLabel {
    std::int64_t LineNo;
    std::size_t At;  // label, then the record's tag, in LabelTexts
    std::uint32_t Length, TagLength;
  };
  std::string LabelTexts;
  std::vector<TLabel> Labels;
  struct TGap {
    std::int64_t LineNo, LineIndex;
    std::int32_t LastLevel, Level;
  };
  std::vector<TGap> Gaps;
  std::int64_t LinesRead = 0;
  std::int64_t PhysicalLines = 0;
  TLineTally DeepLines, UnclosedLabels;
  bool SurveyBytes = false;
  TByteSurvey Survey;
  bool DottedRecordTag = false;
  std::unique_ptr<TScanWork::TPart> Work;  // the caller's, when it has some
  std::unique_ptr<TConformPart> Conform;     // when lines are judged
  std::exception_ptr Error;
};

namespace {

constexpr std::size_t kLabelsAhead = 8;
// Labels a scan on this thread notes before it takes them in.
constexpr std::size_t kNotesHeld = 4096;

// Ends a part's scan when the run no longer needs it.
struct EPartStopped {};

// Notes what a part meets; every gap is taken as omitted: an Abort is
// applied by counting again (TAnalysis::CountToStop).
class TPartEvents : public TScanEvents {
 public:
  TPartEvents(TScanPart& part, std::function<void(TReadGed&)> tick)
      : FPart(part), FTick(std::move(tick)) {}
  bool LevelGap(std::int32_t lastLevel, std::int32_t level, std::int64_t lineNo,
                std::int64_t lineIndex) override {
    FPart.Gaps.push_back({lineNo, lineIndex, lastLevel, level});
    return true;
  }
  void Label(std::string_view label, std::string_view recordTag, std::int64_t lineNo) override {
    FPart.Labels.push_back({lineNo, FPart.LabelTexts.size(), static_cast<std::uint32_t>(label.size()),
                            static_cast<std::uint32_t>(recordTag.size())});
    FPart.LabelTexts.append(label);
    FPart.LabelTexts.append(recordTag);
  }
  void Tick(TReadGed& reader) override { FTick(reader); }

 private:
  TScanPart& FPart;
  std::function<void(TReadGed&)> FTick;
};

// Scans one part on a thread of the scan.
void ScanPart(const TReadGed& whole, TScanPart& part, TPartEvents& events) {
  TReadGed reader(whole.File(), part.Begin, part.End, part.BlockBytes,
                  part.Begin == 0 && whole.HasByteOrderMark());
  reader.KeepValueBytes(kScanValueBytes);
  reader.SurveyBytes(part.SurveyBytes);
  const auto bytes = static_cast<std::size_t>(part.End - part.Begin);
  part.Links.Reserve(bytes / 100, bytes / 20);
  part.Labels.reserve(bytes / 400);
  part.LabelTexts.reserve(bytes / 40);
  TRangeScan scan{part.Entries, part.Occur, part.Links, events};
  scan.Work = part.Work.get();
  scan.Conform = part.Conform.get();
  scan.Run(reader, false);
  part.LinesRead = scan.LinesRead;
  part.DottedRecordTag = scan.DottedRecordTag;
  part.PhysicalLines = reader.PhysicalLinesRead();
  part.DeepLines = reader.DeepLines();
  part.UnclosedLabels = reader.UnclosedLabels();
  part.Survey = reader.ByteSurvey();
  part.Entries.DropIndexes();
}

// The threads of one parallel scan; stopped and joined however the scan ends.
class TPartThreads {
 public:
  TPartThreads(const TReadGed& whole, std::vector<std::unique_ptr<TScanPart>>& parts, unsigned threads)
      : FWhole(whole),
        FParts(parts),
        FDone(parts.size(), 0),
        FThreads("tmy-scan", std::min<unsigned>(threads, static_cast<unsigned>(parts.size())), [this] { Work(); }) {}
  ~TPartThreads() { Stop(); }
  TPartThreads(const TPartThreads&) = delete;
  TPartThreads& operator=(const TPartThreads&) = delete;

  void Stop() {
    FStop = true;
    FThreads.Join();
  }
  // Threads scanning: 0 when none could start.
  unsigned Started() const { return FThreads.Started(); }
  // Waits up to `wait` for part k; true once it is scanned.
  bool WaitFor(std::size_t k, std::chrono::milliseconds wait) {
    std::unique_lock lock(FMutex);
    return FDoneSignal.wait_for(lock, wait, [&] { return FDone[k] != 0; });
  }
  std::int64_t BytesRead() const { return FBytes.load(std::memory_order_relaxed); }

 private:
  void Work() {
    for (;;) {
      const std::size_t k = FNext.fetch_add(1);
      if (k >= FParts.size() || FStop) return;
      TScanPart& part = *FParts[k];
      try {
        std::int64_t reported = 0;
        TPartEvents events(part, [this, &reported](TReadGed& reader) {
          if (FStop.load(std::memory_order_relaxed)) throw EPartStopped();
          const std::int64_t read = reader.BytesRead();
          FBytes.fetch_add(read - reported, std::memory_order_relaxed);
          reported = read;
        });
        ScanPart(FWhole, part, events);
      } catch (...) {
        part.Error = std::current_exception();
      }
      {
        std::lock_guard lock(FMutex);
        FDone[k] = 1;
      }
      FDoneSignal.notify_all();
    }
  }

  const TReadGed& FWhole;
  std::vector<std::unique_ptr<TScanPart>>& FParts;
  std::atomic<std::size_t> FNext{0};
  std::atomic<bool> FStop{false};
  std::atomic<std::int64_t> FBytes{0};
  std::mutex FMutex;
  std::condition_variable FDoneSignal;
  std::vector<char> FDone;
  TWorkerThreads FThreads;  // last: the threads use everything above
};

}  // namespace

bool TAnalysis::ScanParallel(TReadGed& reader, unsigned threads) {
  const std::int64_t size = reader.FileSize();
  const std::int64_t partBytes = std::max<std::int64_t>(
      FScanOptions.MinPartBytes, size / (std::int64_t{threads} * std::max(1u, FScanOptions.PartsPerThread)));
  const std::vector<std::int64_t> bounds = SplitAtRecords(reader.File(), partBytes);
  if (bounds.size() < 3) return false;

  std::vector<std::unique_ptr<TScanPart>> parts;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    parts.push_back(std::make_unique<TScanPart>());
    parts.back()->Begin = bounds[k];
    parts.back()->End = bounds[k + 1];
    parts.back()->BlockBytes = FScanOptions.PartBlockBytes;
    parts.back()->SurveyBytes = FSurveyBytes;
    if (ScanWork) parts.back()->Work = ScanWork->NewPart();
    if (JudgeConformance) parts.back()->Conform = std::make_unique<TConformPart>(FConformance);
  }
  FTargets.Reserve(static_cast<std::size_t>(size) / 500);
  TPartThreads workers(reader, parts, threads);
  // No thread could start: the file is scanned on this one alone.
  if (workers.Started() == 0) return false;
  std::int64_t linesBefore = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // Only this thread speaks to the progress seam, at least once a part.
    bool done;
    do {
      done = workers.WaitFor(k, std::chrono::milliseconds(50));
      FProgress.Position(size > 0 ? static_cast<int>(workers.BytesRead() * 100 / size) : 0);
      if (FProgress.Cancelled()) throw ERunCancelled();
    } while (!done);
    TScanPart& part = *parts[k];
    if (part.Error) std::rethrow_exception(part.Error);
    // A dotted record tag: its entries may not merge as they count. A part
    // of more distinct paths than the node table holds: a garbage file,
    // whose merges would cost more than the threads gain and whose parts
    // would be held twice. Either way, the rest in file order on this thread.
    if (part.DottedRecordTag || part.Entries.Store.Size() > TKeyTable::kMaxNodes) {
      workers.Stop();
      const std::int64_t begin = part.Begin;
      parts.clear();
      ReleaseFreeMemory();
      TReadGed rest(reader.File(), begin, size, TLineBlocks::kBlockBytes,
                    begin == 0 && reader.HasByteOrderMark());
      rest.KeepValueBytes(kScanValueBytes);
      rest.SurveyBytes(FSurveyBytes);
      ScanRest(rest, false, begin, linesBefore);
      return true;
    }
    MergePart(part, linesBefore);
    linesBefore += part.PhysicalLines;
    parts[k].reset();
    // A caller's work (a comparison's values) is copied here from the part
    // and freed into the heap of the thread that gathered it, which would
    // keep it: on four cores that held a fourth more at the peak.
    if (ScanWork) ReleaseFreeMemory();
  }
  // Each part's reader saw its own range only: a file changed meanwhile ends
  // the run as it would on one thread.
  reader.File().CheckUnchanged();
  return true;
}

void TAnalysis::ScanRest(TReadGed& reader, bool lineRead, std::int64_t begin,
                         std::int64_t linesBefore) {
  // About one record per 500 bytes and a link per 100; reserving spares the
  // copies and rehashing of growth.
  const std::int64_t size = reader.FileSize();
  const auto bytes = static_cast<std::size_t>(size - begin);
  FTargets.Reserve(static_cast<std::size_t>(size) / 500);
  TIdList& links = FLinkParts.emplace_back();
  links.Reserve(bytes / 100, bytes / 20);
  TScanPart notes;
  const std::int64_t indexBefore = FLinesRead;
  // Notes taken in as they come, a few thousand labels at a time, so a long
  // file holds no list of its labels besides the target set.
  auto takeNotes = [&] {
    NoteFindings(notes, linesBefore, indexBefore);
    notes.Labels.clear();
    notes.LabelTexts.clear();
    notes.Gaps.clear();
  };
  // The bytes the lines cover tell the progress: nothing counts the file's lines first.
  TPartEvents events(notes, [&](TReadGed& r) {
    FProgress.Position(size > 0 ? static_cast<int>((begin + r.BytesConsumed()) * 100 / size) : 100);
    if (FProgress.Cancelled()) throw ERunCancelled();
    if (notes.Labels.size() >= kNotesHeld) takeNotes();
  });
  TRangeScan scan{FEntries, FOccur, links, events};
  std::unique_ptr<TScanWork::TPart> work = ScanWork ? ScanWork->NewPart() : nullptr;
  scan.Work = work.get();
  std::unique_ptr<TConformPart> conform = JudgeConformance ? std::make_unique<TConformPart>(FConformance) : nullptr;
  scan.Conform = conform.get();
  scan.Run(reader, lineRead);
  takeNotes();
  FFindings.DeepLines.Add(reader.DeepLines(), linesBefore);
  FFindings.UnclosedLabels.Add(reader.UnclosedLabels(), linesBefore);
  FByteSurvey.Add(reader.ByteSurvey());
  if (conform) FConformance.Merge(*conform, linesBefore, nullptr);
  if (work) ScanWork->Merge(*work, linesBefore, reader.PhysicalLinesRead(), nullptr);
  FLinesRead += scan.LinesRead;
}

void TAnalysis::NoteFindings(const TScanPart& part, std::int64_t linesBefore,
                             std::int64_t indexBefore) {
  std::size_t li = 0, gi = 0;
  const std::string_view texts(part.LabelTexts);
  while (li < part.Labels.size() || gi < part.Gaps.size()) {
    if (gi < part.Gaps.size() &&
        (li == part.Labels.size() || part.Gaps[gi].LineNo < part.Labels[li].LineNo)) {
      const TScanPart::TGap& g = part.Gaps[gi++];
      FFindings.Gaps.push_back(
          {linesBefore + g.LineNo, indexBefore + g.LineIndex, g.LastLevel, g.Level, FLastXRef});
      continue;
    }
    // The label set outgrows the caches on a large file: fetch ahead.
    if (li + kLabelsAhead < part.Labels.size()) {
      const TScanPart::TLabel& next = part.Labels[li + kLabelsAhead];
      FTargets.Prefetch(texts.substr(next.At, next.Length));
    }
    const TScanPart::TLabel& l = part.Labels[li++];
    const std::string_view label = texts.substr(l.At, l.Length);
    FLastXRef.assign(label);
    const std::string_view recordTag = texts.substr(l.At + l.Length, l.TagLength);
    if (OnRecordLabel) OnRecordLabel(label, recordTag);
    if (!FTargets.Insert(label, RecordKind(recordTag)))
      FFindings.Duplicates.push_back({linesBefore + l.LineNo, std::string(label)});
  }
}

void TAnalysis::MergePart(TScanPart& part, std::int64_t linesBefore) {
  NoteFindings(part, linesBefore, FLinesRead);
  FFindings.DeepLines.Add(part.DeepLines, linesBefore);
  FFindings.UnclosedLabels.Add(part.UnclosedLabels, linesBefore);
  FByteSurvey.Add(part.Survey);
  // Entries new to the run are copied in, a chunk freed at a time; known
  // ones add their counts.
  std::vector<std::uint32_t> global;
  global.reserve(part.Entries.Store.Size());
  part.Entries.Store.Drain([&](const TStats& e) { global.push_back(FEntries.Merge(e).Index); });
  FEntries.Adopt(part.Entries);
  FOccur.Merge(part.Occur, global, FEntries.Store.Size());
  if (part.Work) ScanWork->Merge(*part.Work, linesBefore, part.PhysicalLines, global.data());
  if (part.Conform) FConformance.Merge(*part.Conform, linesBefore, global.data());
  FLinkParts.push_back(std::move(part.Links));
  FLinesRead += part.LinesRead;
}

}  // namespace tagmetry
