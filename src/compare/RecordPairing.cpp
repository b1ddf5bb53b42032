#include "RecordPairing.h"

#include <cctype>
#include <string>
#include <unordered_map>

namespace tagmetry {

namespace {

// Upper-cased, each run of digits without its leading zeros.
std::string LabelKey(std::string_view type, std::string_view label) {
  std::string key(type);
  key += '\n';
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    if (c == '0' && (key.back() < '0' || key.back() > '9') && i + 1 < label.size() &&
        std::isdigit(static_cast<unsigned char>(label[i + 1])))
      continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

}  // namespace

std::vector<std::uint32_t> PairRecords(const TFileValues& reference, const TFileValues& other) {
  std::vector<std::uint32_t> pairs(reference.RecordCount(), kNoRecord);
  std::unordered_map<std::string, std::uint32_t> byLabel;
  std::unordered_map<std::string, std::uint32_t> recordsOfType, onlyRecord;
  for (std::uint32_t r = 0; r < other.RecordCount(); ++r) {
    const std::string type(other.RecordType(r));
    ++recordsOfType[type];
    onlyRecord[type] = r;
    if (!other.RecordLabel(r).empty()) byLabel.emplace(LabelKey(type, other.RecordLabel(r)), r);
  }
  std::unordered_map<std::string, std::uint32_t> refOfType, paired;
  for (std::uint32_t r = 0; r < reference.RecordCount(); ++r) {
    const std::string type(reference.RecordType(r));
    ++refOfType[type];
    if (reference.RecordLabel(r).empty()) continue;
    auto it = byLabel.find(LabelKey(type, reference.RecordLabel(r)));
    if (it == byLabel.end()) continue;
    pairs[r] = it->second;
    ++paired[type];
  }
  for (std::uint32_t r = 0; r < reference.RecordCount(); ++r) {
    const std::string type(reference.RecordType(r));
    // Labels that mostly do not pair were given anew: the few that do say
    // nothing about who is who.
    if (paired[type] * 2 < refOfType[type]) pairs[r] = kNoRecord;
    if (refOfType[type] == 1 && recordsOfType[type] == 1) pairs[r] = onlyRecord[type];
  }
  return pairs;
}

}  // namespace tagmetry
