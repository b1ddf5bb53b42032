// Where a link without target stands: the link check knows only the distinct
// targets, so the lines that hold the missing ones are looked up afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GedFile.h"

namespace tagmetry {

struct TLinkHolder {
  std::int64_t LineNo = 0;  // 0: not found
  std::string Label;        // label of the record holding the link; may be empty
  std::string RecordTag;    // that record's tag
};

// For each of `targets` (compared without regard to ASCII case), the first line
// of the file that links to it and the record that line belongs to. Lines the
// scan omits (deeper than one level below the line before) are skipped as the
// scan skips them. Reading stops when all are found, when `cancelled` says so,
// or when the file cannot be read or is no longer the one `expected` names (the
// file the links were counted from): what was not found stays empty.
std::vector<TLinkHolder> FindLinkHolders(const std::string& gedPath, const TFileIdentity& expected,
                                         const std::vector<std::string>& targets,
                                         const std::function<bool()>& cancelled);

// A link line found again by its place among the link lines.
struct TLinkLine {
  std::int64_t LineNo = 0;  // 0: not found
  std::string Value;
  std::string Path;  // the key of its entry
};

// The link lines numbered `ordinals` (ascending; the scan's link lines from
// 0, the lines it omits skipped as it skips them) into `lines`, and the tag
// of the first record of each of `labels` (without regard to ASCII case)
// into `recordTags`. Throws EFileChanged when the file is no longer the one
// `expected` names; stops early when `cancelled` says so.
void FindLinkLines(const std::string& gedPath, const TFileIdentity& expected, const std::vector<std::size_t>& ordinals,
                   std::vector<TLinkLine>& lines, const std::vector<std::string>& labels,
                   std::vector<std::string>& recordTags, const std::function<bool()>& cancelled);

}  // namespace tagmetry
