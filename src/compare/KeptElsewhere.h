// Values a paired record lost that its counterpart still holds elsewhere: at
// another path of the counterpart (a citation moved from an event's date up to
// the event, a married name written as a NAME) or in a record the counterpart
// links to that has no partner in the reference (an inline note written as a
// NOTE record). Values meet by their folded form, links by the record they
// point to, and only inside a record pair: the same text in some other
// record keeps nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tagmetry {

class TFileValues;
class TLinkTargets;
struct TCompareRow;

struct TKeptElsewhere {
  std::size_t From = 0, To = 0;  // rows of the comparison; To is a record type's own row for a record's text
  bool OtherRecords = false;     // in records the counterpart links to, else at another path of it
  std::int64_t Values = 0;       // values found there
  std::int64_t Lost = 0;         // values the source entry lost
};

struct TElsewhere {
  std::vector<TKeptElsewhere> Paths;  // the most values first
  // Per reference record (empty when none): at how many entries every value
  // it lost was kept elsewhere.
  std::vector<std::uint32_t> CoveredRows;
};

// Finds them for `file` against `reference` from what the value classes left
// unpaired (their GoneBits and NewBits), and moves those found from Gone to
// Elsewhere and from New to Arrived, the examples of gone and new picked
// again without them. `pairs` is the other file's record of each reference
// record.
TElsewhere FindKeptElsewhere(std::vector<TCompareRow>& rows, std::size_t reference, std::size_t file,
                             const TFileValues& from, const TFileValues& to, const std::vector<std::uint32_t>& pairs,
                             const TLinkTargets& fromTargets, const TLinkTargets& toTargets);

}  // namespace tagmetry
