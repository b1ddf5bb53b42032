// Record data viewer speed on a large GEDCOM file.
//
//   bench_viewer FILE.ged [benchmark options]     (or TAGMETRY_BENCH_GED=FILE.ged)
//
// FirstBatch: open a view and list its first 50 lines, as View does; this must
// not depend on the size of the file when the matches are near its start.
// FullListing: every batch of a path to the end of the file (FullListingAtOnce:
// the same in one ShowAllData pass); bytes/s is the file size over the time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ReadGed.h"
#include "RecordViewer.h"

namespace {

std::string GedFile;
std::int64_t GedBytes = 0;

void FirstBatch(benchmark::State& state, const char* path) {
  for (auto _ : state) {
    tagmetry::TRecordViewer viewer(GedFile, path);
    auto rows = viewer.ShowMoreData();
    benchmark::DoNotOptimize(rows.data());
    if (rows.size() != 50) state.SkipWithError("fewer than 50 matches");
  }
}

void FullListing(benchmark::State& state, const char* path) {
  std::int64_t listed = 0;
  for (auto _ : state) {
    tagmetry::TRecordViewer viewer(GedFile, path);
    listed = 0;
    while (!viewer.Ended()) listed += static_cast<std::int64_t>(viewer.ShowMoreData().size());
    benchmark::DoNotOptimize(listed);
  }
  state.SetBytesProcessed(state.iterations() * GedBytes);
  state.counters["lines"] = static_cast<double>(listed);
}

// One pass with ShowAllData, as a listing of every value does.
void FullListingAtOnce(benchmark::State& state, const char* path) {
  std::int64_t listed = 0;
  for (auto _ : state) {
    tagmetry::TRecordViewer viewer(GedFile, path);
    std::int64_t bytes = 0;
    listed = viewer.ShowAllData(
        [&bytes](std::int64_t, std::string_view value) { bytes += static_cast<std::int64_t>(value.size()); });
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * GedBytes);
  state.counters["lines"] = static_cast<double>(listed);
}

// The reader alone over the whole file: what the viewer adds is the difference.
void ReaderOnly(benchmark::State& state) {
  for (auto _ : state) {
    tagmetry::TReadGed reader(GedFile);
    std::int64_t n = 0;
    while (reader.NextLine()) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(state.iterations() * GedBytes);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 1) {
    GedFile = argv[1];
  } else if (const char* env = std::getenv("TAGMETRY_BENCH_GED")) {
    GedFile = env;
  }
  if (GedFile.empty() || !std::filesystem::is_regular_file(GedFile)) {
    std::fprintf(stderr,
                 "usage: bench_viewer FILE.ged [benchmark options]\n"
                 "(a large test file: gen-gedcom --size 100 > g100.ged)\n");
    return 2;
  }
  GedBytes = static_cast<std::int64_t>(std::filesystem::file_size(GedFile));

  // One view opened on a file whose pages were dropped from the cache (as far
  // as the system allows): the figure a user sees on the first click.
  {
    const int fd = ::open(GedFile.c_str(), O_RDONLY);
    if (fd >= 0) {
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      ::close(fd);
    }
    const auto t0 = std::chrono::steady_clock::now();
    tagmetry::TRecordViewer viewer(GedFile, "INDI.BIRT.DATE,V");
    auto rows = viewer.ShowMoreData();
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("first view of an uncached file, first batch: %zu rows in %.3f ms\n", rows.size(),
                std::chrono::duration<double, std::milli>(t1 - t0).count());
  }

  benchmark::RegisterBenchmark("FirstBatch/INDI.BIRT.DATE,V", FirstBatch, "INDI.BIRT.DATE,V")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FirstBatch/INDI.NAME,V", FirstBatch, "INDI.NAME,V")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FullListing/INDI.BIRT.DATE,V", FullListing, "INDI.BIRT.DATE,V")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FullListing/INDI.NAME,V", FullListing, "INDI.NAME,V")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FullListing/HEAD.SOUR,V", FullListing, "HEAD.SOUR,V")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FullListingAtOnce/INDI.BIRT.DATE,V", FullListingAtOnce,
                               "INDI.BIRT.DATE,V")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ReaderOnly", ReaderOnly)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
