// Frees large objects off the GUI thread: a garbage file's millions of
// entries take a second or more to free, which neither a new run nor a close
// waits for. Each object is freed on a thread of its own, so freeing one
// never waits for another; the threads are joined when this goes, unless the
// program is ending (LetGoAtExit).
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace tagmetry {

class TFreeLater {
 public:
  TFreeLater() = default;
  TFreeLater(const TFreeLater&) = delete;
  TFreeLater& operator=(const TFreeLater&) = delete;
  ~TFreeLater();
  // Frees `object` on a thread (here when none can start).
  void Free(std::shared_ptr<void> object);
  // The program ends: objects still being freed go with the process, their
  // threads no longer waited for.
  void LetGoAtExit();
  // Threads started and not yet joined.
  std::size_t Pending() const { return FJobs.size(); }

 private:
  struct TJob {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
  };
  // Joins the threads that have ended: they cost nothing to wait for.
  void JoinEnded();
  std::vector<TJob> FJobs;
};

}  // namespace tagmetry
