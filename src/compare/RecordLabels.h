// The record labels of one file by record type, and what another file kept of
// them. Labels are compared without regard to letter case, as the duplicate
// and link checks compare them; record types likewise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tagmetry {

class TRecordLabels {
 public:
  // One level-0 line with a label, in file order.
  void Add(std::string_view label, std::string_view recordTag);
  // Sorts the labels of each type and drops repeats; call once after the last Add.
  void Finish();

  // Record types in the order first seen, spelled as first seen.
  const std::vector<std::string>& Types() const { return FTypes; }
  // The distinct labels of a record type in the fixed path order; empty for a
  // type without labels. Valid after Finish.
  const std::vector<std::string_view>& Labels(std::string_view type) const;

 private:
  struct TRef {
    std::size_t Offset;
    std::uint32_t Length;
    std::uint32_t Type;
  };
  std::string FArena;
  std::vector<TRef> FRefs;
  std::vector<std::string> FTypes;
  std::unordered_map<std::string, std::uint32_t> FTypeIndex;  // upper-cased type
  std::vector<std::vector<std::string_view>> FSorted;         // per type
};

// Labels listed per record type and direction.
constexpr std::size_t kFirstLabels = 20;

struct TLabelChange {
  std::string RecordType;  // the reference's spelling when it has the type
  std::int64_t Kept = 0;
  std::int64_t Gone = 0;  // in the reference only
  std::int64_t New = 0;   // in the other file only
  // The first kFirstLabels of each, in the fixed path order; both empty when
  // the labels were renumbered.
  std::vector<std::string> GoneFirst, NewFirst;
  // Most of the reference's labels are gone and new ones came instead: a
  // program renumbered them, and listing them would bury the real changes.
  bool Renumbered = false;
};

// One change per record type that has labels in either file, in the fixed
// path order of the type names.
std::vector<TLabelChange> CompareLabels(const TRecordLabels& reference, const TRecordLabels& other);

}  // namespace tagmetry
