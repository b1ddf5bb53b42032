#include "FreeLater.h"

#include <system_error>

namespace tagmetry {

TFreeLater::~TFreeLater() {
  for (TJob& job : FJobs) job.Thread.join();
}

void TFreeLater::JoinEnded() {
  for (std::size_t i = 0; i < FJobs.size();) {
    if (FJobs[i].Done->load()) {
      FJobs[i].Thread.join();
      FJobs.erase(FJobs.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void TFreeLater::LetGoAtExit() {
  for (TJob& job : FJobs) {
    if (job.Done->load())
      job.Thread.join();
    else
      job.Thread.detach();
  }
  FJobs.clear();
}

void TFreeLater::Free(std::shared_ptr<void> object) {
  if (!object) return;
  JoinEnded();
  auto done = std::make_shared<std::atomic<bool>>(false);
  FJobs.reserve(FJobs.size() + 1);  // a started thread is always kept to join
  try {
    std::thread thread([object = std::move(object), done]() mutable {
      object.reset();
      done->store(true);
    });
    FJobs.push_back({std::move(thread), std::move(done)});
  } catch (const std::system_error&) {
    // No thread to be had: freed here, with the failed start's copy of it.
  }
}

}  // namespace tagmetry
