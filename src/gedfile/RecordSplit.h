// Where a file can be cut into parts that read alike on their own: at the
// start of a record (a level-0 line that continues no line before it).
#pragma once

#include <cstdint>
#include <vector>

#include "GedFile.h"

namespace tagmetry {

// Part boundaries 0 = b0 < b1 < ... < bn = file size, each inner one the first
// record start found at or after a multiple of `partBytes`. A stretch without
// a record start that can be told for sure (a line longer than the window
// looked at) is left in one part.
std::vector<std::int64_t> SplitAtRecords(const TGedFile& file, std::int64_t partBytes);

}  // namespace tagmetry
