// Timing harness for writing a links-and-targets workbook.
//   bench_export FORMAT ROWS [FOLDER]     FORMAT: xls, xlsx or ods
// Builds ROWS - 1 merge rows from made-up identifiers (two in three links
// pair with a target, every tenth link has none), then writes the workbook
// and prints the time of the write alone and the peak memory of the process.
// Run it under /usr/bin/time -v for an outside view of the peak.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ByteText.h"
#include "ExportWorkbooks.h"

using namespace tagmetry;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s xls|xlsx|ods ROWS [FOLDER]\n", argv[0]);
    return 2;
  }
  const std::string ext = argv[1];
  const TSaveFormat format = ext == "xls" ? TSaveFormat::Xls : ext == "xlsx" ? TSaveFormat::Xlsx
                           : ext == "ods" ? TSaveFormat::Ods : TSaveFormat{};
  if (format == TSaveFormat{}) {
    std::fprintf(stderr, "unknown format %s\n", argv[1]);
    return 2;
  }
  const long rows = std::atol(argv[2]);
  const std::filesystem::path dir = argc > 3 ? argv[3] : std::filesystem::temp_directory_path().string();

  // Targets I0..; links: the targets i with i % 3 != 0, plus X-links without
  // a target every tenth step, until the merge has rows - 1 steps.
  std::vector<std::string> targets, links;
  auto id = [](char prefix, long i) {
    std::string s(1, prefix);
    s += std::to_string(i);
    return s;
  };
  long steps = 0;
  for (long i = 0; steps < rows - 1; ++i) {
    targets.push_back(id('I', i));
    if (i % 3 != 0) links.push_back(id('I', i));
    ++steps;
    if (i % 10 == 0 && steps < rows - 1) {
      links.push_back(id('X', i));
      ++steps;
    }
  }
  std::sort(targets.begin(), targets.end(), PathLess());
  std::sort(links.begin(), links.end(), PathLess());

  std::string name = "bench_links.";
  name += ext;
  const auto file = dir / name;
  // The same steps as WriteLinksWorkbook, timed apart.
  const auto t0 = std::chrono::steady_clock::now();
  double build = 0;
  {
    TWorkbook book;
    BuildLinksWorkbook(book, targets, links);
    build = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    book.SaveToFile(file.string(), format);
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("%s: %ld rows written in %.3f s (workbook %.3f s, file %.3f s), file %.1f MB, peak memory %.1f MB\n",
              ext.c_str(), rows, secs, build, secs - build, static_cast<double>(std::filesystem::file_size(file)) / 1e6,
              static_cast<double>(ru.ru_maxrss) / 1024.0);
  std::filesystem::remove(file);
  return 0;
}
