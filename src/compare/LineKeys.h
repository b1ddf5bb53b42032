// The entry key of each line as a pass of its own over a file or a record
// finds it: a line after a level gap is left out, as the analysis omits it.
#pragma once

#include <cstdint>
#include <string>

#include "PathKey.h"
#include "ReadGed.h"

namespace tagmetry {

inline void UpperInPlace(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

class TLineKeys {
 public:
  // False for a line left out; Key is set when the line holds a value.
  bool Next(const TReadGed& reader) {
    const std::int32_t level = reader.Level;
    if (level > FLastLevel + 1) return false;
    FLastLevel = level;
    std::string& tag = Tags[level];
    tag.assign(PathTag(reader.Tag));
    UpperInPlace(tag);
    Flag = level > 0 ? ValueFlag(reader.Value) : 'N';
    HasValue = Flag == 'V' || Flag == 'L';
    if (HasValue) BuildPathKey(Key, Tags, level, Flag);
    return true;
  }
  std::string Tags[kPathLevels];
  std::string Key;
  char Flag = 'N';
  bool HasValue = false;

 private:
  std::int32_t FLastLevel = 0;
};

}  // namespace tagmetry
