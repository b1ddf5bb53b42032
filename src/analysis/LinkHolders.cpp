/*
 * Reads the file again to find where given links and records stand. Both functions walk the lines
 * alike, passing over those nested too deep and taking lines flagged 'L' as links. The first
 * searches by target and returns what it has when reading fails; the second counts link lines, so
 * a line skipped differently from the scan would shift every later ordinal.
 */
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
  // Targets that differ only in case share a key, and emplace keeps the first, so only that one
  // gets a holder.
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
      // Set only by accepted lines: after level 1, a line at level 3 is skipped, and so is another
      // at level 3 following it.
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

void FindLinkLines(const std::string& gedPath, const TFileIdentity& expected, const std::vector<std::size_t>& ordinals,
                   std::vector<TLinkLine>& lines, const std::vector<std::string>& labels,
                   std::vector<std::string>& recordTags, const std::function<bool()>& cancelled) {
  lines.assign(ordinals.size(), {});
  recordTags.assign(labels.size(), {});
  // Labels alike without regard to case name one record: the first of them is looked for.
  std::unordered_map<std::string, std::size_t> wanted;
  std::vector<std::size_t> firstAlike(labels.size());
  // Labels I1, i1 and I2 give 0, 0 and 2; the loop at the end copies the tag found for the first
  // to its equals.
  for (std::size_t i = 0; i < labels.size(); ++i) firstAlike[i] = wanted.emplace(UpperAscii(labels[i]), i).first->second;
  TReadGed reader(gedPath);
  reader.File().CheckIdentity(expected);
  reader.KeepValueBytes(kScanValueBytes);
  std::string pathTags[kPathLevels];
  std::string key;
  std::int32_t lastLevel = 0;
  std::int64_t counter = 0;
  std::size_t ordinal = 0, next = 0;
  while ((next < ordinals.size() || !wanted.empty()) && reader.NextLine()) {
    if ((++counter & 1023) == 0 && cancelled && cancelled()) return;
    const std::int32_t level = reader.Level;
    if (level > lastLevel + 1) continue;
    lastLevel = level;
    // Shallower levels keep the tags of the lines above, so levels 0 to `level` together spell
    // this line's path.
    pathTags[level].assign(PathTag(reader.Tag));
    if (level == 0 && !reader.XRef.empty() && !wanted.empty()) {
      const auto it = wanted.find(UpperAscii(reader.XRef));
      if (it != wanted.end()) {
        recordTags[it->second].assign(reader.Tag);
        wanted.erase(it);
      }
    }
    if (LineFlag(reader) != 'L') continue;
    // Only the next ordinal is compared, so they must ascend without repeats; a repeated one would
    // never match and would block those after it.
    if (next < ordinals.size() && ordinals[next] == ordinal) {
      BuildPathKey(key, pathTags, level, 'L');
      lines[next++] = TLinkLine{reader.LineNo, std::string(reader.Value), key};
    }
    ++ordinal;
  }
  for (std::size_t i = 0; i < labels.size(); ++i) recordTags[i] = recordTags[firstAlike[i]];
}

}  // namespace tagmetry
