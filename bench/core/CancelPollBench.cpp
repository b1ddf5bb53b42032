// How soon a run can stop: the longest time between two looks at the cancel
// flag, and in which stage, over one scan of a file.
//   bench_cancel_polls FILE.ged
// Prints each gap over 50 ms as it happens.
#include <chrono>
#include <cstdio>
#include <string>

#include "Analysis.h"

using namespace tagmetry;
using Clock = std::chrono::steady_clock;

namespace {
class TPollClock : public TRunProgress {
 public:
  void Stage(std::string_view text) override {
    std::printf("%.3f s stage %.*s\n", Seconds(Clock::now()), static_cast<int>(text.size()), text.data());
    FStage = text;
  }
  bool Cancelled() const override {
    const Clock::time_point now = Clock::now();
    const double gap = std::chrono::duration<double>(now - FLast).count();
    if (gap > FLongest) FLongest = gap, FLongestIn = FStage;
    if (gap > 0.05) std::printf("%.3f s gap %.3f s in %s\n", Seconds(now), gap, FStage.c_str());
    FLast = now;
    return false;
  }
  double Seconds(Clock::time_point t) const { return std::chrono::duration<double>(t - FStart).count(); }
  const Clock::time_point FStart = Clock::now();
  mutable Clock::time_point FLast = FStart;
  mutable double FLongest = 0;
  mutable std::string FLongestIn, FStage = "start";
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_cancel_polls FILE.ged\n");
    return 2;
  }
  TPollClock p;
  TAnalysis a(p);
  a.Scan(argv[1]);
  p.Cancelled();  // the gap after the last poll
  std::printf("entries %zu; longest gap between polls %.3f s in %s; scan %.3f s\n",
              a.SortedStats().size(), p.FLongest, p.FLongestIn.c_str(), p.Seconds(Clock::now()));
  return 0;
}
