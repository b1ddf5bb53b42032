// Independent jobs on several threads, for the steps of a run whose parts
// need nothing of each other.
#pragma once

#include <cstddef>
#include <functional>

namespace tagmetry {

// Runs job(0) .. job(count - 1) on up to `threads` threads (this one
// included, and alone when no other can start) and returns when all are done; the first exception of the
// lowest-numbered failing job is thrown again here.
void RunSideBySide(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job);

}  // namespace tagmetry
