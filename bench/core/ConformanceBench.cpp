// One whole analysis of a GEDCOM file, with or without judging its lines
// against the GEDCOM version, for timing whole processes side by side:
//   bench_conformance FILE on|off [threads]
// (bench/conformance.sh runs it under hyperfine on a generated file).
#include <cstdio>
#include <string>

#include "Analysis.h"

using namespace tagmetry;

namespace {

class TFirstButton : public TQuestions {
 public:
  TButton Ask(const TQuestion& q) override { return q.Buttons.front(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[2]) != "on" && std::string(argv[2]) != "off")) {
    std::fprintf(stderr, "usage: bench_conformance FILE on|off [threads]\n");
    return 2;
  }
  TScanOptions options;
  if (argc > 3) options.Threads = static_cast<unsigned>(std::stoul(argv[3]));
  TFirstButton q;
  TRunProgress p;
  TAnalysis a(q, p);
  a.SetScanOptions(options);
  a.JudgeConformance = std::string(argv[2]) == "on";
  a.RunAnalysis(argv[1]);
  std::printf("%zu entries, %lld lines\n", a.SortedStats().size(), static_cast<long long>(a.LinesRead()));
  return 0;
}
