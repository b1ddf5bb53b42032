// Lines of one kind the reader noticed: how many, and where the first is.
#pragma once

#include <cstdint>

namespace tagmetry {

struct TLineTally {
  std::int64_t Count = 0;
  std::int64_t First = 0;  // physical line number of the first, 0 when none

  void Note(std::int64_t lineNo) {
    if (Count++ == 0) First = lineNo;
  }
  // Takes in a later part's tally, whose line numbers start after `linesBefore`.
  void Add(const TLineTally& part, std::int64_t linesBefore) {
    if (part.Count > 0 && Count == 0) First = linesBefore + part.First;
    Count += part.Count;
  }
};

}  // namespace tagmetry
