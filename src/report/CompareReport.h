// tagmetry-report --compare: two or more files side by side, as text, JSON
// or a workbook, with an exit status like diff's.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tagmetry {

struct TReportOptions;
class TComparison;

// Exit codes of a comparison.
constexpr int kCompareSame = 0;
constexpr int kCompareDiffers = 1;
constexpr int kCompareTrouble = 2;

std::string CompareUsage();
// The checks of ParseReportArgs when --compare or --all is given.
bool CheckCompareArgs(const std::vector<std::string>& args, TReportOptions& options, std::string& error);

// "== Files" (the per-file summary), "== Warnings", "== Labels", then per
// record type "== TYPE", a header line and its rows: those that differ, or
// all of them with `all`. Cells separated by tabs.
// Both written to `out` as they are made, not held whole.
void WriteCompareText(std::ostream& out, const TComparison& comparison, bool all);
void WriteCompareJson(std::ostream& out, const TComparison& comparison);

int RunCompare(const TReportOptions& options, std::ostream& out, std::ostream& err,
               bool progressTerminal);

}  // namespace tagmetry
