// One file read as a comparison reads it (the analysis with every value
// gathered) against its analysis alone, both on one thread, as each file of
// a pair is read:
//   bench_compare_read FILE.ged [repeats]
// Prints the best wall and CPU time of each, their ratio, and the heap each
// holds once read (glibc's count of bytes in use).
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "Analysis.h"
#include "ComparedFile.h"

using namespace tagmetry;

namespace {

class TOk : public TQuestions {
 public:
  TButton Ask(const TQuestion& q) override { return q.Buttons.front(); }
};

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double HeapNowMb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
}

struct TBest {
  double Wall = 1e9, Cpu = 1e9, HeapMb = 0;
  template <class F>
  void Time(F f) {
    const double heap = HeapNowMb(), w = WallNow(), c = CpuNow();
    auto held = f();
    Wall = std::min(Wall, WallNow() - w);
    Cpu = std::min(Cpu, CpuNow() - c);
    HeapMb = HeapNowMb() - heap;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_compare_read FILE.ged [repeats]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int repeats = argc > 2 ? std::stoi(argv[2]) : 3;
  TBest one, compared;
  for (int r = 0; r < repeats; ++r) {
    one.Time([&] {
      static TOk q;
      static TRunProgress p;
      auto a = std::make_unique<TAnalysis>(q, p);
      TScanOptions options;
      options.Threads = 1;
      a->SetScanOptions(options);
      a->RunAnalysis(path);
      return a;
    });
    compared.Time([&] {
      auto f = std::make_unique<TComparedFile>(path);
      std::atomic<int> percent{0};
      std::atomic<bool> cancel{false};
      f->Analyse(percent, cancel, 1);
      return f;
    });
  }
  std::printf("analysis          wall %.3f s  cpu %.3f s  heap %.1f MB\n", one.Wall, one.Cpu, one.HeapMb);
  std::printf("read to compare   wall %.3f s  cpu %.3f s  heap %.1f MB\n", compared.Wall, compared.Cpu,
              compared.HeapMb);
  std::printf("ratio             wall %.2f  cpu %.2f  heap %.2f\n", compared.Wall / one.Wall, compared.Cpu / one.Cpu,
              compared.HeapMb / one.HeapMb);
  return 0;
}
