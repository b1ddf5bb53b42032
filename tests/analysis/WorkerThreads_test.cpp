// The one way work is spread over threads: named threads, and when the system
// cannot start a thread, fewer threads down to the calling one, with the same
// results (the parallel scan included) instead of an ended program.
#include "WorkerThreads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "SideBySide.h"
#include "TestSupport.h"

using tagmetry::LimitThreadStarts;
using tagmetry::TWorkerThreads;

namespace {

// Threads that may start while it lives; no limit again after.
struct TStartLimit {
  // The limit outlives this constructor and applies to thread starts anywhere in the program, so
  // the guard must be declared before the code that starts threads.
  explicit TStartLimit(int starts) { LimitThreadStarts(starts); }
  ~TStartLimit() { LimitThreadStarts(-1); }
  // A copy's destructor would lift the limit while the first guard still counts on it.
  TStartLimit(const TStartLimit&) = delete;
  TStartLimit& operator=(const TStartLimit&) = delete;
};

// Linux thread names take at most 16 bytes with the ending zero. The zeroed buffer yields an empty
// string if the name cannot be read.
std::string ThreadName() {
  char name[16] = {};
  ::pthread_getname_np(::pthread_self(), name, sizeof name);
  return name;
}

}  // namespace

TEST(WorkerThreads, NamedAndFewerWhenThreadsCannotStart) {
  for (int limit : {-1, 0, 2}) {
    SCOPED_TRACE(limit);
    const TStartLimit starts(limit);
    std::mutex mutex;
    std::vector<std::string> names;
    TWorkerThreads threads("tmy-test", 4, [&] {
      const std::string name = ThreadName();
      std::lock_guard lock(mutex);
      names.push_back(name);
    });
    // After the join no worker can still append, so names is read below without the mutex.
    threads.Join();
    const unsigned started = limit < 0 ? 4u : static_cast<unsigned>(limit);
    EXPECT_EQ(threads.Started(), started);
    // With limit 0 the list stays empty: unlike RunOnThreads below, TWorkerThreads does not run
    // the body on the calling thread.
    EXPECT_EQ(names, std::vector<std::string>(started, "tmy-test"));
  }
}

TEST(WorkerThreads, JobsRunOnTheCallingThreadWhenNoneStarts) {
  const TStartLimit none(0);
  std::atomic<int> runs{0};
  // A plain id is enough here, since with no thread started only the calling thread writes it.
  std::thread::id where;
  tagmetry::RunOnThreads("tmy-test", 4, [&] {
    ++runs;
    where = std::this_thread::get_id();
  });
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(where, std::this_thread::get_id());

  std::vector<int> done(50, 0);
  // Each job raises its own element, so a skipped job would leave 0 and a repeated one 2.
  tagmetry::RunSideBySide(done.size(), 8, [&](std::size_t k) { ++done[k]; });
  EXPECT_EQ(done, std::vector<int>(50, 1));
  // The limit of 0 still holds, so this checks that a job's exception reaches the caller without
  // any worker.
  EXPECT_THROW(tagmetry::RunSideBySide(3, 4,
                                       [](std::size_t k) {
                                         if (k == 1) throw std::runtime_error("job 1");
                                       }),
               std::runtime_error);
}

namespace {

// Entries, missing links and lines of a run, as text.
std::string Scanned(const std::string& path, unsigned threads) {
  tagmetry::test::ScriptedQuestions answers;
  tagmetry::test::RecordingProgress progress;
  tagmetry::TAnalysis a(answers, progress);
  a.SetScanOptions(tagmetry::TScanOptions{threads, 1, 40});
  a.RunAnalysis(path);
  std::ostringstream s;
  for (const tagmetry::TStats* e : a.SortedStats())
    s << e->Path() << ' ' << e->Count << ' ' << e->MinSize << '-' << e->MaxSize << ' ' << e->TotalSize << ' '
      << e->MinOccur << '-' << e->MaxOccur << '\n';
  s << "lines " << a.LinesRead() << " missing " << a.MissingTargets() << '\n';
  return s.str();
}

}  // namespace

TEST(WorkerThreads, ParallelScanWithFewerThreadsThanAsked) {
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  // The links name F0 to F8 but only F1 has a record, which leaves eight targets missing. Note
  // lengths run from 0 to 49, so minimum, maximum and total sizes differ.
  for (int i = 1; i <= 400; ++i)
    text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME N" + std::to_string(i) + "\n1 FAMS @F" +
            std::to_string(i % 9) + "@\n2 NOTE " + std::string(static_cast<std::size_t>(i % 50), 'x') + "\n";
  tagmetry::test::TempFile f(text + "0 @F1@ FAM\n0 TRLR\n");
  // Taken with one thread and before any limit is set, as the reference for the runs below.
  const std::string one = Scanned(f.Path(), 1);
  for (int limit : {0, 1, 2}) {
    SCOPED_TRACE(limit);
    const TStartLimit starts(limit);
    EXPECT_EQ(Scanned(f.Path(), 4), one);
  }
}
