#include "Comparison.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "WorkerThreads.h"

namespace tagmetry {

TComparison::TComparison(std::vector<std::string> paths) {
  for (std::string& p : paths) FFiles.push_back(std::make_unique<TComparedFile>(std::move(p)));
  FReference = FLast = FFiles.size();
}

TComparison::~TComparison() = default;

bool TComparison::AllRead() const {
  return std::all_of(FFiles.begin(), FFiles.end(), [](const auto& f) { return f->Readable(); });
}

const TTextDecoder& TComparison::ShownText(const TCompareRow& row) const {
  for (std::size_t f = 0; f < row.Files.size() && f < FFiles.size(); ++f)
    if (row.Files[f] == row.Shown) return FFiles[f]->Text();
  static const TTextDecoder plain;
  return plain;
}

const TTextDecoder& TComparison::TabText(const TCompareTab& tab) const {
  if (tab.Rows.empty() || tab.Rows.front() >= FRows.size()) {
    static const TTextDecoder plain;
    return plain;
  }
  return ShownText(FRows[tab.Rows.front()]);
}

bool TComparison::Same() const {
  return std::none_of(FRows.begin(), FRows.end(), [](const TCompareRow& r) { return r.Differs(); });
}

void TComparison::Run(TRunProgress& progress) {
  const std::size_t n = FFiles.size();
  std::vector<std::atomic<int>> percents(n);
  std::vector<std::exception_ptr> errors(n);
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t done = 0;
  if (n == 0) throw std::invalid_argument("no files to compare");
  if (progress.Cancelled()) FCancel.store(true);

  progress.Busy(true);
  progress.Stage("Reading files");
  progress.ShowProgress(true);
  progress.Position(0);
  {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      for (std::size_t i; (i = next.fetch_add(1)) < n;) {
        try {
          FFiles[i]->Analyse(percents[i], FCancel);
        } catch (...) {
          errors[i] = std::current_exception();
        }
        std::lock_guard lock(mutex);
        ++done;
        finished.notify_all();
      }
    };
    // A file each, and the files one after another on this thread when no
    // thread can start (Cancel still stops them).
    TWorkerThreads threads("tmy-compare", static_cast<unsigned>(n), work);
    if (threads.Started() == 0) work();
    try {
      std::unique_lock lock(mutex);
      int shown = 0;
      while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done == n; })) {
        lock.unlock();
        if (progress.Cancelled()) FCancel.store(true);
        int sum = 0;
        for (auto& p : percents) sum += p.load(std::memory_order_relaxed);
        const int mean = sum / static_cast<int>(n);
        if (mean != shown) progress.Position(shown = mean);
        lock.lock();
      }
    } catch (...) {
      // The threads are stopped and joined before this block is left.
      FCancel.store(true);
      progress.ShowProgress(false);
      progress.Busy(false);
      throw;
    }
  }
  for (const auto& e : errors)
    if (e) {
      progress.ShowProgress(false);
      progress.Busy(false);
      std::rethrow_exception(e);
    }
  progress.ShowProgress(false);

  progress.Stage("Comparing");
  FReference = FLast = n;
  std::vector<const std::vector<TStats*>*> stats(n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    if (!FFiles[i]->Readable()) continue;
    stats[i] = &FFiles[i]->SortedStats();
    if (FReference == n) FReference = i;
    FLast = i;
  }
  FRows = CompareEntries(stats, FReference, FLast);
  FTabs = CompareTabs(FRows);
  FLabels.clear();
  if (FReference < n && FLast != FReference) {
    const TComparedFile& reference = *FFiles[FReference];
    const TComparedFile& last = *FFiles[FLast];
    FLabels = CompareLabels(reference.Labels(), last.Labels());
    // Shown as each file writes its texts.
    for (TLabelChange& l : FLabels) {
      const bool ownType = !reference.Labels().Labels(l.RecordType).empty();
      l.RecordType = (ownType ? reference : last).Text().Text(l.RecordType);
      for (std::string& label : l.GoneFirst) label = reference.Text().Text(label);
      for (std::string& label : l.NewFirst) label = last.Text().Text(label);
    }
  }
  progress.Busy(false);
  progress.Stage("Done");
}

}  // namespace tagmetry
