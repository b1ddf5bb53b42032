/*
 * Hands job numbers to a pool of threads through one shared counter and holds back failures until
 * every job has had its turn.
 */
#include "SideBySide.h"

#include "WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

namespace tagmetry {

void RunSideBySide(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
  std::vector<std::exception_ptr> errors(count);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < count;) {
      try {
        job(k);
      } catch (...) {
        // Each job number is claimed once, so no two threads write the same slot.
        errors[k] = std::current_exception();
      }
    }
  };
  RunOnThreads("tmy-side", static_cast<unsigned>(std::min<std::size_t>(count, std::max(threads, 1u))), work);
  for (const auto& e : errors)
    if (e) std::rethrow_exception(e);
}

}  // namespace tagmetry
