#include "WorkerThreads.h"

#include <pthread.h>

#include <atomic>
#include <string>
#include <system_error>

namespace tagmetry {

namespace {

std::atomic<int> StartsLeft{-1};

std::thread StartThread(const char* name, const std::function<void()>& work) {
  for (int left = StartsLeft.load(); left >= 0;) {
    if (left == 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    if (StartsLeft.compare_exchange_weak(left, left - 1)) break;
  }
  return std::thread([name = std::string(name), &work] {
    // Named before the work starts; only a name too long fails, and the
    // thread then runs unnamed.
    (void)::pthread_setname_np(::pthread_self(), name.c_str());
    work();
  });
}

}  // namespace

void LimitThreadStarts(int count) { StartsLeft.store(count < 0 ? -1 : count); }

TWorkerThreads::TWorkerThreads(const char* name, unsigned count, std::function<void()> work)
    : FWork(std::move(work)) {
  FThreads.reserve(count);
  try {
    for (unsigned t = 0; t < count; ++t) FThreads.push_back(StartThread(name, FWork));
  } catch (const std::system_error&) {
    // The system has no more threads for now: the others do the work.
  } catch (...) {
    Join();  // no thread outlives the object it runs for
    throw;
  }
}

TWorkerThreads::~TWorkerThreads() { Join(); }

void TWorkerThreads::Join() {
  for (std::thread& t : FThreads)
    if (t.joinable()) t.join();
}

void RunOnThreads(const char* name, unsigned count, const std::function<void()>& work) {
  TWorkerThreads helpers(name, count > 1 ? count - 1 : 0, work);
  work();
  helpers.Join();
}

}  // namespace tagmetry
