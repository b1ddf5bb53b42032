#include "Comparison.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "SideBySide.h"
#include "WorkerThreads.h"

#include "ByteText.h"
#include "FreeMemory.h"
#include "FlagChanges.h"
#include "LineAlignment.h"
#include "LinkClasses.h"
#include "RecordChanges.h"
#include "RecordPairing.h"
#include "ValueForms.h"
#include "ValueMoves.h"

namespace tagmetry {

TComparison::TComparison(std::vector<std::string> paths, TNotGedcom notGedcom) {
  for (std::string& p : paths) FFiles.push_back(std::make_unique<TComparedFile>(std::move(p), notGedcom));
  FReference = FFiles.size();
}

TComparison::~TComparison() = default;

void TComparison::ReleaseValueHashes() {
  for (auto& f : FFiles) f->ReleaseValueHashes();
  // The threads that read the files gathered the values in heaps of their own.
  ReleaseFreeMemory();
}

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

const std::vector<TLabelChange>& TComparison::Labels(std::size_t file) const {
  static const std::vector<TLabelChange> none;
  return file < FLabels.size() ? FLabels[file] : none;
}

const std::vector<TValueMove>& TComparison::Moves(std::size_t file) const {
  static const std::vector<TValueMove> none;
  return file < FMoves.size() ? FMoves[file] : none;
}

const std::vector<TKeptElsewhere>& TComparison::KeptElsewhere(std::size_t file) const {
  static const std::vector<TKeptElsewhere> none;
  return file < FElsewhere.size() ? FElsewhere[file] : none;
}

const std::vector<TRecordMatch>& TComparison::Records(std::size_t file) const {
  static const std::vector<TRecordMatch> none;
  return file < FRecords.size() ? FRecords[file].Types : none;
}

bool TComparison::Same() const {
  // Any line of any record: an entry's counts or sizes, a value or link
  // inside a pair of records, a record without partner.
  const auto rowDiffers = [](const TCompareRow& r) {
    return r.Differs() || std::any_of(r.Values.begin(), r.Values.end(), [](const TValueClasses& v) { return v.Differs(); });
  };
  const auto recordsDiffer = [](const TRecordPairs& p) {
    return std::any_of(p.Types.begin(), p.Types.end(), [](const TRecordMatch& m) {
      return m.Gone + m.New + m.Ambiguous + m.Lost + m.Gained + m.Changed > 0;
    });
  };
  return AllRead() && std::none_of(FRows.begin(), FRows.end(), rowDiffers) &&
         std::none_of(FRecords.begin(), FRecords.end(), recordsDiffer);
}

void TComparison::CompareFileValues(std::size_t file, const std::function<void()>& stopIfCancelled) {
  const TFileValues& from = FFiles[FReference]->Values();
  const TFileValues& to = FFiles[file]->Values();
  // Both cores in every step: the steps' parts need nothing of each other.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::optional<TLinkTargets> fromTargets, toTargets;
  RunSideBySide(3, threads, [&](std::size_t job) {
    if (job == 0) FRecords[file] = PairRecords(from, to);
    if (job == 1) fromTargets.emplace(from);
    if (job == 2) toTargets.emplace(to);
  });
  stopIfCancelled();
  const std::vector<std::uint32_t>& pairs = FRecords[file].OfReference;
  const TRecordPairing paired = [&](std::uint32_t r) { return r < pairs.size() ? pairs[r] : kNoRecord; };

  // Rows whose values both files have get value classes; every row tells what
  // each record lost and gained.
  std::vector<std::size_t> compared;
  std::vector<std::size_t> sizes(FRows.size(), 0);
  TDeepEntries deep;
  for (std::size_t r = 0; r < FRows.size(); ++r) {
    const TCompareRow& row = FRows[r];
    const char flag = row.Shown->Flag;
    if (row.Shown->Level == 0 || (flag != 'V' && flag != 'L')) continue;
    const auto* a = row.Files[FReference] ? from.Find(row.Shown->Path()) : nullptr;
    const auto* b = row.Files[file] ? to.Find(row.Shown->Path()) : nullptr;
    sizes[r] = (a ? a->size() : 0) + (b ? b->size() : 0);
    if (a && b) compared.push_back(r);
    if (row.Shown->Level < 2) continue;
    if (a) deep.From.push_back(a);
    if (b) deep.To.push_back(b);
  }
  // Which substructure stands for which where a record repeats them.
  const TLineAlignment aligned =
      AlignLines(from, FFiles[FReference]->Path(), to, FFiles[file]->Path(), pairs, deep, *fromTargets, *toTargets,
                 FFiles[FReference]->Text(), FFiles[file]->Text(), threads);
  stopIfCancelled();
  // A job per row and task, the largest first, so that no thread is left
  // with a large one at the end.
  std::vector<std::pair<std::size_t, bool>> jobs;  // row, value classes (else record changes)
  for (std::size_t r : compared) jobs.emplace_back(r, true);
  for (std::size_t r = 0; r < FRows.size(); ++r)
    if (sizes[r]) jobs.emplace_back(r, false);
  std::stable_sort(jobs.begin(), jobs.end(),
                   [&](const auto& x, const auto& y) { return sizes[x.first] > sizes[y.first]; });
  TRecordChanges changes(FRecords[file], FRows, FReference, file, from, to, *fromTargets, *toTargets, &aligned);
  RunSideBySide(jobs.size(), threads, [&](std::size_t job) {
    // Cancel skips the jobs not yet begun.
    if (FCancel.load(std::memory_order_relaxed)) return;
    const auto [r, values] = jobs[job];
    if (!values) {
      changes.Row(r);
      return;
    }
    TCompareRow& row = FRows[r];
    const auto* a = from.Find(row.Shown->Path());
    const auto* b = to.Find(row.Shown->Path());
    if (row.Shown->Flag == 'L') {
      row.Values[file] = CompareLinks(*a, *b, paired, *fromTargets, *toTargets, from, to, &aligned);
    } else {
      row.Values[file] = CompareValues(*a, *b, paired, from, to, &aligned);
    }
  });
  stopIfCancelled();
  std::vector<TValueClasses*> classes;
  for (std::size_t r : compared) classes.push_back(&FRows[r].Values[file]);
  AddDroppedValues(FRows, FReference, file, from, classes);
  TElsewhere elsewhere = FindKeptElsewhere(FRows, FReference, file, from, to, pairs, *fromTargets, *toTargets);
  // Inside the record the values moved; to a record it links to they were kept elsewhere.
  std::vector<TValueMove> moved;
  for (const TKeptElsewhere& k : elsewhere.Paths) {
    if (k.OtherRecords)
      FElsewhere[file].push_back(k);
    else
      moved.push_back({k.From, k.To, k.Values, k.Lost});
  }
  for (TCompareRow& row : FRows) {
    TValueClasses& c = row.Values[file];
    c.GoneBits = {};
    c.NewBits = {};
  }
  stopIfCancelled();

  // The examples' texts are read from both files while the moves are found.
  // A named pair, not structured bindings: clang 14 lets no lambda capture those.
  auto places = ExamplePlaces(classes);
  std::unordered_map<std::int64_t, std::string> fromTexts, toTexts;
  RunSideBySide(3, threads, [&](std::size_t job) {
    if (job == 0) FMoves[file] = FindValueMoves(*this, file);
    if (job == 1) fromTexts = from.Texts(std::move(places.first), true);
    if (job == 2) toTexts = to.Texts(std::move(places.second), true);
  });
  stopIfCancelled();
  // Moves of whole entries across records after those inside record pairs.
  const std::vector<TValueMove> entryMoves = std::move(FMoves[file]);
  for (const TValueMove& m : entryMoves)
    if (std::none_of(moved.begin(), moved.end(), [&](const TValueMove& x) { return x.From == m.From; }))
      moved.push_back(m);
  FMoves[file] = std::move(moved);
  SetExampleTexts(classes, fromTexts, toTexts);
  const TTextDecoder& fromText = FFiles[FReference]->Text();
  const TTextDecoder& toText = FFiles[file]->Text();
  changes.Finish(fromText, toText, entryMoves, elsewhere.CoveredRows);

  // Labels and record types shown as each file writes its texts; each
  // example with the name of the record that holds it, a link's with the
  // names of the records it points to.
  for (std::size_t r : compared) {
    TValueClasses* c = &FRows[r].Values[file];
    const bool link = FRows[r].Shown->Flag == 'L';
    const auto name = [](const TFileValues& values, std::uint32_t record) {
      return record < values.Content().Count() ? values.Content().Name(record) : std::string();
    };
    const auto target = [&](const TFileValues& values, const TLinkTargets& targets, const std::string& text) {
      if (!link || text.empty()) return std::string();
      TValueForms scratch;
      TFileValues::TValue v;
      v.Folded = HashForms(text, scratch).Folded;
      return name(values, targets.Find(v));
    };
    for (auto* list : {&c->SpacingFirst, &c->CaseFirst, &c->ChangedFirst, &c->GoneFirst, &c->NewFirst}) {
      const bool fresh = list == &c->NewFirst;
      for (TValueExample& e : *list) {
        e.Record = (fresh ? toText : fromText).Text(e.Record);
        e.Name = name(fresh ? to : from, e.In);
        e.FromTarget = target(from, *fromTargets, e.From);
        e.ToTarget = target(to, *toTargets, e.To);
      }
    }
  }
  for (TValueClasses* c : classes)
    for (TValueExample& e : c->DroppedFirst) e.Record = fromText.Text(e.Record);
  for (TRecordMatch& m : FRecords[file].Types) {
    m.Type = fromText.Text(m.Type);
    for (auto& [a, b] : m.Pairs) {
      a = fromText.Text(a);
      b = toText.Text(b);
    }
    for (auto* list : {&m.GoneFirst, &m.AmbiguousFirst})
      for (TRecordRef& r : *list) r.Label = fromText.Text(r.Label);
    for (TRecordRef& r : m.NewFirst) r.Label = toText.Text(r.Label);
  }
}

std::vector<unsigned> TComparison::ScanThreads() const {
  // The files are read at once, each taking a share of the cores by its
  // size, at least one: a large file beside a small one is not left to one
  // core while the other is done.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<double> sizes;
  double total = 0;
  for (const auto& f : FFiles) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(f->Path(), ec);
    sizes.push_back(ec ? 0.0 : static_cast<double>(size));
    total += sizes.back();
  }
  std::vector<unsigned> threads(sizes.size(), 1);
  for (std::size_t i = 0; i < sizes.size() && total > 0; ++i)
    threads[i] = std::max(1u, static_cast<unsigned>(std::lround(cores * sizes[i] / total)));
  return threads;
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
    const std::vector<unsigned> threadsOf = ScanThreads();
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
      for (std::size_t i; (i = next.fetch_add(1)) < n;) {
        try {
          FFiles[i]->Analyse(percents[i], FCancel, threadsOf[i]);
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
  // What the reading threads freed (their scans' tables) is not kept for the comparing.
  ReleaseFreeMemory();

  progress.Stage("Comparing");
  try {
    const auto stopIfCancelled = [&] {
      if (progress.Cancelled()) FCancel.store(true);
      if (FCancel.load()) throw ECompareCancelled();
    };
    stopIfCancelled();
    FReference = n;
    std::vector<const std::vector<TStats*>*> stats(n, nullptr);
    for (std::size_t i = 0; i < n; ++i) {
      if (!FFiles[i]->Readable()) continue;
      stats[i] = &FFiles[i]->SortedStats();
      if (FReference == n) FReference = i;
    }
    FRows = CompareEntries(stats, FReference);
    FTabs = CompareTabs(FRows);
    FLabels.assign(n, {});
    FRecords.assign(n, {});
    FMoves.assign(n, {});
    FElsewhere.assign(n, {});
    for (std::size_t i = 0; i < n && FReference < n; ++i)
      if (i != FReference && stats[i]) {
        const TComparedFile& reference = *FFiles[FReference];
        const TComparedFile& other = *FFiles[i];
        FLabels[i] = CompareLabels(reference.Labels(), other.Labels());
        // Shown as each file writes its texts.
        for (TLabelChange& l : FLabels[i]) {
          const bool ownType = !reference.Labels().Labels(l.RecordType).empty();
          l.RecordType = (ownType ? reference : other).Text().Text(l.RecordType);
          for (std::string& label : l.GoneFirst) label = reference.Text().Text(label);
          for (std::string& label : l.NewFirst) label = other.Text().Text(label);
        }
      }
    // The labels were compared: their lists are not held through the comparing.
    for (auto& f : FFiles) f->ReleaseLabels();
    for (std::size_t i = 0; i < n && FReference < n; ++i)
      if (i != FReference && stats[i]) CompareFileValues(i, stopIfCancelled);
  } catch (...) {
    // Nothing of a comparison that did not end is kept.
    FRows.clear();
    FTabs.clear();
    FLabels.clear();
    FRecords.clear();
    FMoves.clear();
    FElsewhere.clear();
    progress.Busy(false);
    throw;
  }
  progress.Busy(false);
  progress.Stage("Done");
}

}  // namespace tagmetry
