// Which record of another file stands for each record of the reference, for
// telling a changed value from a lost one. For now records are paired by
// their labels, read as programs rewrite them ("I1" = "I0001" = "i1"), where
// most of a record type's labels pair so; a record type with one record in
// each file (HEAD) pairs that record.
#pragma once

#include <cstdint>
#include <vector>

#include "FileValues.h"

namespace tagmetry {

constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

// Per reference record, the other file's record, or kNoRecord.
std::vector<std::uint32_t> PairRecords(const TFileValues& reference, const TFileValues& other);

}  // namespace tagmetry
