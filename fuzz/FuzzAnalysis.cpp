// Fuzz target: any bytes as a GEDCOM file through the reader, the whole
// analysis and the report texts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Analysis.h"
#include "FileErrors.h"
#include "FuzzSupport.h"
#include "GridContents.h"
#include "Report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path;
  if (!tagmetry::fuzz::WriteInput(data, size, path)) return 0;
  tagmetry::fuzz::TAnswers answers(size ? data[0] : 0);
  tagmetry::TRunProgress progress;
  tagmetry::TAnalysis analysis(answers, progress);
  try {
    analysis.RunAnalysis(path);
  } catch (const tagmetry::EFileIOError&) {
    return 0;  // refused as no text (zero bytes): nothing was counted
  }

  const auto& sorted = analysis.SortedStats();
  for (const tagmetry::TStats* e : sorted) {
    if (e->Level < 0 || e->Level > 6) std::abort();
    if (e->Count < 1 || e->MinSize < 0 || e->MinSize > e->MaxSize) std::abort();
    if (e->Level > 0 && e->MaxOccur < 1 && e->Count > 0 && analysis.LinesRead() > 0) {
      // Every counted line below level 0 lies under some parent line, unless
      // it came before the first record.
      if (!e->Path().empty() && e->Path()[0] != '.') std::abort();
    }
    for (const tagmetry::TStats* c : e->ChildPaths())
      if (c->Level != e->Level + 1) std::abort();
  }
  const std::string encoding = tagmetry::DescribeCharset(analysis.FileCharset(), path);
  (void)tagmetry::TextReport(sorted, analysis.Text(), encoding);
  (void)tagmetry::JsonReport(sorted, {}, {}, {}, analysis.Text(), encoding);
  return 0;
}
