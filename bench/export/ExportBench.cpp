// Timing harness for writing the workbooks.
//   bench_export FORMAT ROWS [FOLDER]                 FORMAT: xls, xlsx or ods
//   bench_export FORMAT --record-types N [FOLDER]
// The first builds ROWS - 1 merge rows of a links workbook from made-up
// identifiers (two in three links pair with a target, every tenth link has
// none); the second a results workbook of N record types (one sheet each, as
// a garbage file of many distinct "0 word" lines gives). Each then writes the
// workbook and prints the time of the write alone and the peak memory of the
// process. Run it under /usr/bin/time -v for an outside view of the peak.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ByteText.h"
#include "ExportWorkbooks.h"

using namespace tagmetry;

namespace {

double PeakMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// N record types R0000001 ..., each with its level-0 entry and two paths below.
int RecordTypes(TSaveFormat format, const std::string& ext, int argc, char** argv) {
  const long n = std::atol(argv[3]);
  const std::filesystem::path dir = argc > 4 ? argv[4] : std::filesystem::temp_directory_path().string();
  std::vector<std::unique_ptr<TStats>> entries;
  std::vector<TStats*> sorted;
  // Entries hold views: their texts live here, at addresses that stay put.
  std::deque<std::string> texts;
  for (long i = 0; i < n; ++i) {
    char type[32];
    std::snprintf(type, sizeof type, "R%07ld", i);
    const std::string& t = texts.emplace_back(type);
    entries.push_back(std::make_unique<TStats>(t, 0, 0, t.size(), 'N', 0));
    entries.push_back(std::make_unique<TStats>(texts.emplace_back(t + ".NAME,V"), 1, t.size() + 1, 4, 'V', 12));
    entries.push_back(std::make_unique<TStats>(texts.emplace_back(t + ".NOTE,V"), 1, t.size() + 1, 4, 'V', 40));
  }
  for (auto& e : entries) sorted.push_back(e.get());
  const auto file = dir / ("bench_results." + ext);
  const auto t0 = std::chrono::steady_clock::now();
  double build = 0;
  {
    TWorkbook book;
    BuildResultsWorkbook(book, sorted);
    build = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    book.SaveToFile(file.string(), format);
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%s: %ld record types written in %.3f s (workbook %.3f s, file %.3f s), file %.1f MB, peak memory %.1f MB\n",
              ext.c_str(), n, secs, build, secs - build,
              static_cast<double>(std::filesystem::file_size(file)) / 1e6, PeakMb());
  std::filesystem::remove(file);
  return 0;
}

}  // namespace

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
  if (std::string(argv[2]) == "--record-types") return argc > 3 ? RecordTypes(format, ext, argc, argv) : 2;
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
