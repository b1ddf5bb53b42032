// In-process timing of a comparison against the analysis of its first file.
//   bench_compare FIRST.ged SECOND.ged [repeats]
// Prints the best time of each and their ratio, and of the comparison's best
// run how long its files took to read and how long the comparing after it;
// compare_bench.sh measures whole processes and memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "Comparison.h"

using namespace tagmetry;

namespace {

class TOk : public TQuestions {
 public:
  TButton Ask(const TQuestion& q) override { return q.Buttons.front(); }
};

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// When the comparison's stages began.
class TStages : public TRunProgress {
 public:
  explicit TStages(std::chrono::steady_clock::time_point t0) : FStart(t0) {}
  void Stage(std::string_view text) override {
    if (text == "Comparing") Read = Seconds(FStart);
  }
  double Read = 0;

 private:
  std::chrono::steady_clock::time_point FStart;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_compare FIRST.ged SECOND.ged [repeats]\n");
    return 2;
  }
  const std::string first = argv[1], second = argv[2];
  const int repeats = argc > 3 ? std::stoi(argv[3]) : 3;
  double bestOne = 1e9, bestCompare = 1e9, bestRead = 0;
  std::size_t rows = 0;
  for (int r = 0; r < repeats; ++r) {
    {
      TOk q;
      TRunProgress p;
      TAnalysis a(q, p);
      const auto t0 = std::chrono::steady_clock::now();
      a.RunAnalysis(first);
      bestOne = std::min(bestOne, Seconds(t0));
    }
    {
      TComparison c({first, second});
      const auto t0 = std::chrono::steady_clock::now();
      TStages p(t0);
      c.Run(p);
      if (const double s = Seconds(t0); s < bestCompare) {
        bestCompare = s;
        bestRead = p.Read;
      }
      rows = c.Rows().size();
    }
  }
  std::printf("analyse first     %.3f s\ncompare (%zu rows) %.3f s\n  reading both     %.3f s\n  comparing        %.3f s\n"
              "ratio             %.2f\n",
              bestOne, rows, bestCompare, bestRead, bestCompare - bestRead, bestCompare / bestOne);
  return 0;
}
