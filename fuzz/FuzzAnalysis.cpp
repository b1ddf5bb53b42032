// Fuzz target: any bytes as a GEDCOM file through the reader, the whole
// analysis and the report texts. Answers to the run's questions come from the
// input's first byte, so every path of the dialogs is taken.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Analysis.h"
#include "GridContents.h"
#include "Report.h"

namespace {

class TAnswers : public tagmetry::TQuestions {
 public:
  explicit TAnswers(unsigned seed) : FSeed(seed) {}
  tagmetry::TButton Ask(const tagmetry::TQuestion& q) override {
    if (q.Buttons.empty()) return tagmetry::TButton::None;
    FSeed = FSeed * 1103515245u + 12345u;
    return q.Buttons[(FSeed >> 16) % q.Buttons.size()];
  }

 private:
  unsigned FSeed;
};

std::string TempPath() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/tagmetry-fuzz-" + std::to_string(::getpid()) + ".ged";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = TempPath();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  TAnswers answers(size ? data[0] : 0);
  tagmetry::TRunProgress progress;
  tagmetry::TAnalysis analysis(answers, progress);
  analysis.RunAnalysis(path);

  const auto& sorted = analysis.SortedStats();
  for (const tagmetry::TStats* e : sorted) {
    if (e->Level < 0 || e->Level > 6) std::abort();
    if (e->Count < 1 || e->MinSize < 0 || e->MinSize > e->MaxSize) std::abort();
    if (e->Level > 0 && e->MaxOccur < 1 && e->Count > 0 && analysis.LinesRead() > 0) {
      // Every counted line below level 0 lies under some parent line, unless
      // it came before the first record.
      if (!e->Path.empty() && e->Path[0] != '.') std::abort();
    }
    for (const tagmetry::TStats* c : e->ChildPaths)
      if (c->Level != e->Level + 1) std::abort();
  }
  (void)tagmetry::TextReport(sorted);
  (void)tagmetry::JsonReport(sorted, {}, {}, {});
  return 0;
}
