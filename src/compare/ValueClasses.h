// The values of one entry in the reference and in another file, compared as
// multisets in stages, each on what the stages before left over: kept (equal
// texts), spacing (equal once white space is trimmed and collapsed), case
// (equal once case-folded too), changed (a reference value and one of the
// other file at the same path of the paired record), then gone and new.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FileValues.h"
#include "RecordPairing.h"

namespace tagmetry {

// Examples kept per class.
constexpr std::size_t kValueExamples = 5;

struct TValueExample {
  std::string From, To;  // the reference's value, the other file's (empty for gone and new)
  std::string Record;    // label of the reference's record (the other's for new)
  std::int64_t FromAt = 0, ToAt = 0;  // where the texts are read from (TValues::At); 0 for none
  std::uint32_t In = 0xFFFFFFFFu;     // Record's index in its file
  std::string Name;                   // Record's name or title
  // Of a link, the names of the records it pointed to and points to.
  std::string FromTarget, ToTarget;
};

// An example of the record `label` (index `in` of its file) whose texts are
// read at `fromAt` and `toAt`.
inline TValueExample ExampleAt(std::string label, std::int64_t fromAt, std::int64_t toAt, std::uint32_t in) {
  TValueExample e;
  e.Record = std::move(label);
  e.FromAt = fromAt;
  e.ToAt = toAt;
  e.In = in;
  return e;
}

struct TValueClasses {
  bool Compared = false;  // both files have values at the entry
  std::int64_t Kept = 0, Spacing = 0, Case = 0, Changed = 0, Gone = 0, New = 0;
  // Lost here yet kept elsewhere in the record's counterpart or a record it
  // newly links to (not in Gone); values new here that came so (not in New).
  // Set on an entry only the reference has too.
  std::int64_t Elsewhere = 0, Arrived = 0;
  // A bit per value of the entry in each file that no stage paired, for the
  // stages after (KeptElsewhere); let go once they are done.
  std::vector<std::uint64_t> GoneBits, NewBits;
  std::vector<TValueExample> SpacingFirst, CaseFirst, ChangedFirst, GoneFirst, NewFirst;
  // An entry gone while its tags stand on with another flag (a value dropped,
  // the line kept): its distinct values, the first kValueExamples (FlagChanges).
  std::vector<TValueExample> DroppedFirst;
  // Something other than kept.
  bool Differs() const { return Spacing + Case + Changed + Gone + New + Elsewhere + Arrived > 0; }
};

// The other file's record paired with a reference record, or kNoRecord.
using TRecordPairing = std::function<std::uint32_t(std::uint32_t)>;

class TLineAlignment;

// Counts the classes and picks the examples (places only: see ExamplePlaces).
// Values below a repeated substructure pair only inside the substructure
// `aligned` matched (when given).
TValueClasses CompareValues(const TFileValues::TValues& reference, const TFileValues::TValues& other,
                            const TRecordPairing& paired,
                            const TFileValues& referenceFile, const TFileValues& otherFile,
                            const TLineAlignment* aligned = nullptr);

// Where the examples' texts are read from: in the reference, in the other
// file.
std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>> ExamplePlaces(
    const std::vector<TValueClasses*>& classes);
// Sets the examples' texts from the texts read at those places.
void SetExampleTexts(std::vector<TValueClasses*>& classes,
                     const std::unordered_map<std::int64_t, std::string>& fromTexts,
                     const std::unordered_map<std::int64_t, std::string>& toTexts);

}  // namespace tagmetry
