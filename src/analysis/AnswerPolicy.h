// Answers given ahead, for runs nobody watches (the report, the comparison):
// the resolve step takes them instead of asking.
#pragma once

#include <functional>
#include <string>

#include "Questions.h"

namespace tagmetry {

class TAnalysis;

struct TAnswerPolicy {
  bool AbortOnGap = false;           // Abort at the first level gap, else OK (omit the line)
  bool IgnoreDuplicates = false;     // Ignore at the first duplicate label, else OK (report each)
  bool AnalyseWithoutHeader = true;  // Yes to a file without a header, else it is not read
  // What the policy answers: No to the advice and to saving links, OK to a missing target.
  TButton Answer(const TQuestion& question) const;
};

// A whole run: Scan, then the questions answered by `policy`, each one told
// to `told` first (which may throw to stop the run), then the end of the run.
void RunWithPolicy(TAnalysis& run, const std::string& gedPath, const TAnswerPolicy& policy,
                   const std::function<void(const TQuestion&)>& told);

}  // namespace tagmetry
