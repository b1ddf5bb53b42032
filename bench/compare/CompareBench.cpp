// In-process timing of a comparison against the analysis of its first file.
//   bench_compare FIRST.ged SECOND.ged [repeats]
// Prints the best time of each and their ratio; compare_bench.sh measures
// whole processes and memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_compare FIRST.ged SECOND.ged [repeats]\n");
    return 2;
  }
  const std::string first = argv[1], second = argv[2];
  const int repeats = argc > 3 ? std::stoi(argv[3]) : 3;
  double bestOne = 1e9, bestCompare = 1e9;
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
      TRunProgress p;
      const auto t0 = std::chrono::steady_clock::now();
      c.Run(p);
      bestCompare = std::min(bestCompare, Seconds(t0));
      rows = c.Rows().size();
    }
  }
  std::printf("analyse first     %.3f s\ncompare (%zu rows) %.3f s\nratio             %.2f\n", bestOne, rows,
              bestCompare, bestCompare / bestOne);
  return 0;
}
