// The scan on every core: the file is cut at record starts into parts, each
// part scanned on a thread of its own into entries of its own, and the parts
// merged into the run in file order. Questions wait for the merge, so they
// are asked in file order; only an answer that ends the scan changes what a
// part counted, and that part is counted again up to the line it ended at.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "Analysis.h"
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
  bool DottedRecordTag = false;
  std::exception_ptr Error;
};

namespace {

// Hands memory freed by the scan threads back to the system: their heaps
// would otherwise keep it while this thread scans on alone.
void ReleaseFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

constexpr std::size_t kLabelsAhead = 8;

// Ends a part's scan when the run no longer needs it.
struct EPartStopped {};

// Notes what a part meets; every gap is taken as omitted until the merge asks.
class TPartEvents : public TScanEvents {
 public:
  TPartEvents(TScanPart& part, const std::atomic<bool>* stop, std::atomic<std::int64_t>* bytes)
      : FPart(part), FStop(stop), FBytes(bytes) {}
  bool LevelGap(std::int32_t lastLevel, std::int32_t level, std::int64_t lineNo,
                std::int64_t lineIndex) override {
    if (FStop) FPart.Gaps.push_back({lineNo, lineIndex, lastLevel, level});
    return true;
  }
  void Label(std::string_view label, std::string_view recordTag, std::int64_t lineNo) override {
    if (!FStop) return;
    FPart.Labels.push_back({lineNo, FPart.LabelTexts.size(), static_cast<std::uint32_t>(label.size()),
                            static_cast<std::uint32_t>(recordTag.size())});
    FPart.LabelTexts.append(label);
    FPart.LabelTexts.append(recordTag);
  }
  bool Noting() const { return FStop != nullptr; }
  void Tick(TReadGed& reader) override {
    if (!FStop) return;
    if (FStop->load(std::memory_order_relaxed)) throw EPartStopped();
    const std::int64_t read = reader.BytesRead();
    FBytes->fetch_add(read - FReported, std::memory_order_relaxed);
    FReported = read;
  }

 private:
  TScanPart& FPart;
  // Both null for a part counted again at the merge: nothing to note then.
  const std::atomic<bool>* FStop;
  std::atomic<std::int64_t>* FBytes;
  std::int64_t FReported = 0;
};

// Scans one part; `lineLimit` as TRangeScan::Run.
void ScanPart(const TReadGed& whole, TScanPart& part, TPartEvents& events,
              std::int64_t lineLimit = -1) {
  TReadGed reader(whole.File(), part.Begin, part.End, part.BlockBytes,
                  part.Begin == 0 && whole.HasByteOrderMark());
  reader.KeepValueBytes(kScanValueBytes);
  const auto bytes = static_cast<std::size_t>(part.End - part.Begin);
  part.Links.Reserve(bytes / 100, bytes / 20);
  if (events.Noting()) {
    part.Labels.reserve(bytes / 400);
    part.LabelTexts.reserve(bytes / 40);
  }
  TRangeScan scan{part.Entries, part.Occur, part.Links, events};
  scan.Run(reader, false, lineLimit);
  part.LinesRead = scan.LinesRead;
  part.DottedRecordTag = scan.DottedRecordTag;
  part.PhysicalLines = reader.PhysicalLinesRead();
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
        TPartEvents events(part, &FStop, &FBytes);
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
      ScanRest(rest, false, begin, linesBefore);
      return true;
    }
    if (!MergePart(reader, part, linesBefore)) return true;
    linesBefore += part.PhysicalLines;
    parts[k].reset();
  }
  // The parts may all have been read before the last question was answered:
  // a file changed meanwhile ends the run as it would on one thread.
  reader.File().CheckUnchanged();
  return true;
}

bool TAnalysis::MergePart(const TReadGed& whole, TScanPart& part, std::int64_t linesBefore) {
  // The part's labels and questions, in file order.
  std::int64_t endAt = -1;
  std::size_t li = 0, gi = 0;
  while (li < part.Labels.size() || gi < part.Gaps.size()) {
    if (gi < part.Gaps.size() &&
        (li == part.Labels.size() || part.Gaps[gi].LineNo < part.Labels[li].LineNo)) {
      const TScanPart::TGap& g = part.Gaps[gi++];
      if (!AskLevelGap(g.LastLevel, g.Level, linesBefore + g.LineNo)) {
        endAt = g.LineIndex;
        break;
      }
    } else {
      const std::string_view texts(part.LabelTexts);
      // The label set outgrows the caches on a large file: fetch ahead.
      if (li + kLabelsAhead < part.Labels.size()) {
        const TScanPart::TLabel& next = part.Labels[li + kLabelsAhead];
        FTargets.Prefetch(texts.substr(next.At, next.Length));
      }
      const TScanPart::TLabel& l = part.Labels[li++];
      TakeLabel(texts.substr(l.At, l.Length), texts.substr(l.At + l.Length, l.TagLength),
                linesBefore + l.LineNo);
    }
  }
  TScanPart cut;
  TScanPart* counted = &part;
  if (endAt >= 0) {
    // The scan ends at that line: the part counted again up to it.
    cut.Begin = part.Begin;
    cut.End = part.End;
    cut.BlockBytes = part.BlockBytes;
    TPartEvents quiet(cut, nullptr, nullptr);
    ScanPart(whole, cut, quiet, endAt - 1);
    cut.LinesRead = endAt;
    counted = &cut;
  }

  // Entries new to the run are copied in, a chunk freed at a time; known
  // ones add their counts.
  std::vector<std::uint32_t> global;
  global.reserve(counted->Entries.Store.Size());
  counted->Entries.Store.Drain([&](const TStats& e) { global.push_back(FEntries.Merge(e).Index); });
  FEntries.Adopt(counted->Entries);
  FOccur.Merge(counted->Occur, global, FEntries.Store.Size());
  FLinkParts.push_back(std::move(counted->Links));
  FLinesRead += counted->LinesRead;
  return endAt < 0;
}

}  // namespace tagmetry
