// Threads of one job, started together, named for the tools that list
// threads, and joined however the job ends. A thread the system cannot start
// (std::system_error) is left out rather than ending the program: the job
// runs on the threads that did start, or on the calling thread alone.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace tagmetry {

class TWorkerThreads {
 public:
  // Starts up to `count` threads named `name` (15 bytes at most), each
  // running `work`, which must not throw and is kept here for them; stops at
  // the first thread that cannot start.
  TWorkerThreads(const char* name, unsigned count, std::function<void()> work);
  ~TWorkerThreads();  // Join
  TWorkerThreads(const TWorkerThreads&) = delete;
  TWorkerThreads& operator=(const TWorkerThreads&) = delete;

  // Threads running `work`: 0 when none could start.
  unsigned Started() const { return static_cast<unsigned>(FThreads.size()); }
  // Waits until every thread has returned from `work`.
  void Join();

 private:
  std::function<void()> FWork;
  std::vector<std::thread> FThreads;
};

// Runs `work` on `count` threads, the calling thread one of them, and returns
// once every one has returned; fewer threads when some cannot start.
void RunOnThreads(const char* name, unsigned count, const std::function<void()>& work);

// For tests of the fallback: how many more threads may start before starting
// one fails as the system fails it; negative (the default) for no limit.
void LimitThreadStarts(int count);

}  // namespace tagmetry
