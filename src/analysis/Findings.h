// What a scan found that the user may be asked about, each in file order.
// The scan only records them; the resolve step asks (TAnalysis::Ask...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LineTally.h"
#include "LinkHolders.h"

namespace tagmetry {

// A line more than one level below the line before.
struct TLevelGap {
  std::int64_t LineNo = 0;     // physical line, from 1
  std::int64_t LineIndex = 0;  // logical line of the file, from 1: where an abort stops
  std::int32_t From = 0, To = 0;
  std::string Record;  // label of the last labelled record before it (bytes; may be empty)
};

// A record label seen before.
struct TDuplicateLabel {
  std::int64_t LineNo = 0;
  std::string Label;
};

// A link whose target record does not exist; the holder is found only when
// the run locates missing targets.
struct TMissingTarget {
  std::string Target;
  TLinkHolder Holder;
};

struct TScanFindings {
  // The reader's refusal (UTF-16, UTF-32); nothing else was read.
  std::string FileError;
  bool FileEmpty = false;
  // The first line is not a GEDCOM header.
  bool NoHeader = false;
  std::vector<TLevelGap> Gaps;
  // Lines numbered deeper than the last level, read as continuation text.
  TLineTally DeepLines;
  // Lines whose label lacks its closing "@", read up to the first space.
  TLineTally UnclosedLabels;
  std::vector<TDuplicateLabel> Duplicates;
  std::vector<TMissingTarget> MissingTargets;  // sorted as the link list
};

}  // namespace tagmetry
