#include "LinkHolders.h"

#include <exception>
#include <unordered_map>

#include "ByteText.h"
#include "PathKey.h"
#include "ReadGed.h"

namespace tagmetry {

std::vector<TLinkHolder> FindLinkHolders(const std::string& gedPath, const TFileIdentity& expected,
                                         const std::vector<std::string>& targets,
                                         const std::function<bool()>& cancelled) {
  std::vector<TLinkHolder> holders(targets.size());
  std::unordered_map<std::string, std::size_t> wanted;
  for (std::size_t i = 0; i < targets.size(); ++i) wanted.emplace(UpperAscii(targets[i]), i);
  std::size_t left = wanted.size();
  if (left == 0) return holders;
  try {
    TReadGed reader(gedPath);
    // Lines of another file would name the wrong places.
    if (!(reader.File().Identity() == expected)) return holders;
    reader.KeepValueBytes(kScanValueBytes);
    std::string label, recordTag, cutLink;
    std::int32_t lastLevel = 0;
    std::int64_t counter = 0;
    while (left > 0 && reader.NextLine()) {
      if ((++counter & 1023) == 0 && cancelled && cancelled()) break;
      const std::int32_t level = reader.Level;
      if (level > lastLevel + 1) continue;
      lastLevel = level;
      if (level == 0) {
        label.assign(reader.XRef);
        recordTag.assign(reader.Tag);
      }
      const std::string_view value = reader.Value;
      if (LineFlag(reader) != 'L') continue;
      const auto it = wanted.find(UpperAscii(LinkText(value, reader.ValueCut, cutLink)));
      if (it == wanted.end()) continue;
      holders[it->second] = TLinkHolder{reader.LineNo, label, recordTag};
      wanted.erase(it);
      --left;
    }
  } catch (const std::exception&) {
    // The file went away or changed since the scan: the questions go without it.
  }
  return holders;
}

}  // namespace tagmetry
