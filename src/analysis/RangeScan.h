// The per-line work of the scan over a run of lines: tag paths, entries and
// their counts, record sizes, per-parent occurrences and the links. What needs asking
// or telling goes to TScanEvents, so the same loop serves the scan of a whole
// file (asking at once) and of one part of it on another thread (noting what
// to ask later, in file order).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Conformance.h"
#include "EntryTables.h"
#include "IdList.h"
#include "OccurTally.h"
#include "ScanWork.h"

namespace tagmetry {

class TReadGed;

class TScanEvents {
 public:
  virtual ~TScanEvents() = default;
  // A line more than one level below the line before (`lineIndex`: its
  // number among the logical lines of the run, from 1). True omits the line
  // and goes on; false ends the scan there.
  virtual bool LevelGap(std::int32_t lastLevel, std::int32_t level, std::int64_t lineNo,
                        std::int64_t lineIndex) = 0;
  // A level-0 line with a label, after it was counted.
  virtual void Label(std::string_view label, std::string_view recordTag, std::int64_t lineNo) = 0;
  // Every 32 lines: progress, and a chance to stop by throwing.
  virtual void Tick(TReadGed& reader) = 0;
};

struct TRangeScan {
  TEntryTables& Entries;
  TOccurTally& Occur;
  TIdList& Links;
  TScanEvents& Events;
  // Sees each counted line when set.
  TScanWork::TPart* Work = nullptr;
  // Judges each counted line against the GEDCOM version when set.
  TConformPart* Conform = nullptr;
  // Logical lines read, the last one (where a scan was ended) included.
  std::int64_t LinesRead = 0;
  // A level-0 line's tag held a ".": its key may equal a deeper line's key,
  // and record sizes and value sizes then share one entry in an order that
  // only a scan in file order reproduces.
  bool DottedRecordTag = false;

  // Scans the lines left in `reader` (`lineRead`: its current line is the
  // first); stops after `lineLimit` lines when that is not negative.
  void Run(TReadGed& reader, bool lineRead, std::int64_t lineLimit = -1);
};

}  // namespace tagmetry
