// Timing harness for the analysis of one GEDCOM file, stage by stage.
//   bench_analysis FILE [repeats] [threads]
// Prints MB/s for the reader alone and for the whole run (reader, scan,
// occurrences, link check), the best of the repeats, and peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Analysis.h"
#include "ReadGed.h"

using namespace tagmetry;

namespace {

class TSilent : public TQuestions {
 public:
  // Takes the first button, so a run never waits for a user. The question must offer at least one
  // button.
  TButton Ask(const TQuestion& q) override {
    ++Count;
    return q.Buttons.front();
  }
  long Count = 0;
};

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the whole process, summed over its threads: four threads busy for one second add
// about four seconds, so this can exceed the wall time.
double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_analysis FILE [repeats]\n");
    return 2;
  }
  const std::string file = argv[1];
  const int repeats = argc > 2 ? std::stoi(argv[2]) : 3;
  TScanOptions options;
  if (argc > 3) options.Threads = static_cast<unsigned>(std::stoul(argv[3]));
  // A fourth argument sets the parts per thread; without it the default of TScanOptions stays.
  if (argc > 4) options.PartsPerThread = static_cast<unsigned>(std::stoul(argv[4]));
  double bytes = 0;
  // Peak memory of one whole run, measured before anything else runs.
  long peakKb = 0;
  {
    TSilent q;
    TRunProgress p;
    TAnalysis a(q, p);
    a.SetScanOptions(options);
    a.RunAnalysis(file);
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    // ru_maxrss is a high-water mark that never falls, so it is read once here, before the repeats
    // can raise it. Linux gives it in KiB.
    peakKb = ru.ru_maxrss;
  }
  double bestRead = 1e9, bestRun = 1e9, bestCpu = 1e9, bestScan = 1e9, bestOcc = 1e9, bestLinks = 1e9;
  long lines = 0, questions = 0;
  std::size_t entries = 0;
  for (int i = 0; i < repeats; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    {
      // Made inside the timed block, so setting up and destroying the reader count as reading.
      TReadGed r(file);
      lines = 0;
      std::size_t sum = 0;
      while (r.NextLine()) {
        ++lines;
        // The sum makes the loop use each value, and the test after the loop uses the sum, so the
        // work can't be dropped as having no effect.
        sum += r.Value.size();
      }
      bytes = 0;
      if (sum == 0) std::puts("");
    }
    bestRead = std::min(bestRead, Seconds(t0));

    TSilent q;
    TRunProgress p;
    TAnalysis a(q, p);
    a.SetScanOptions(options);
    t0 = std::chrono::steady_clock::now();
    double c0 = CpuNow();
    a.RunAnalysis(file);
    bestRun = std::min(bestRun, Seconds(t0));
    bestCpu = std::min(bestCpu, CpuNow() - c0);
    entries = a.SortedStats().size();
    // Taken before the stepwise run below, which shares q and would add its own questions to the
    // count.
    questions = q.Count;

    // The same steps one by one, for where the time goes.
    TAnalysis b(q, p);
    b.SetScanOptions(options);
    double s0 = CpuNow();
    b.ScanFile(file);
    double s1 = CpuNow();
    // Both calls fall between s1 and s2, so the printed occurrences time includes listing the
    // child paths.
    b.ComputeOccurrences();
    b.ListChildPaths();
    double s2 = CpuNow();
    b.CheckLinks();
    double s3 = CpuNow();
    // Each stage keeps its own minimum, perhaps from different repeats, so the three need not add
    // up to the CPU time of the whole run.
    bestScan = std::min(bestScan, s1 - s0);
    bestOcc = std::min(bestOcc, s2 - s1);
    bestLinks = std::min(bestLinks, s3 - s2);
  }
  FILE* f = std::fopen(file.c_str(), "rb");
  std::fseek(f, 0, SEEK_END);
  // The position after seeking to the end is the file's size in bytes.
  bytes = static_cast<double>(std::ftell(f));
  std::fclose(f);
  const double mb = bytes / 1e6;
  std::printf("file %.1f MB, %ld logical lines, %zu entries, %ld questions\n", mb, lines, entries,
              questions);
  std::printf("reader only      %.3f s  %7.1f MB/s\n", bestRead, mb / bestRead);
  std::printf("whole analysis   %.3f s  %7.1f MB/s  (cpu %.3f s, %.1f MB/s)\n", bestRun,
              mb / bestRun, bestCpu, mb / bestCpu);
  std::printf("  cpu: scan %.3f s, occurrences %.3f s, link check %.3f s\n", bestScan, bestOcc,
              bestLinks);
  // The peak is shown in units of 1024 KiB, the file in units of 1e6 bytes, and the factor
  // compares plain bytes: 204800 KiB for a file of 100,000,000 bytes prints 200.0 MB and 2.10.
  std::printf("peak memory      %.1f MB  (%.2f x file), one run, whole process\n",
              static_cast<double>(peakKb) / 1024.0, static_cast<double>(peakKb) * 1024.0 / bytes);
  return 0;
}
