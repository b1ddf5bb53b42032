/*
 * Looks things up in one version's generated tables: the child a tag leads to, whether a tag or
 * enumeration value is known, and which tables a version string means. Child and tag searches are
 * binary, so they work only while the tables stay sorted by byte value. A path search repeats the
 * child search from the file type down.
 */
#include <algorithm>
#include <cstring>

#include "ByteText.h"
#include "StandardTables.h"

namespace tagmetry::standard {

namespace {

bool TagLess(const char* a, std::string_view b) { return std::string_view(a) < b; }

}  // namespace

const TChild* FindChild(const TVersion& v, std::uint16_t type, std::string_view tag, bool link) {
  if (type >= v.TypeCount) return nullptr;
  const TType& t = v.Types[type];
  const TChild* begin = v.Childs + t.FirstChild;
  const TChild* end = begin + t.Children;
  const TChild* at = std::lower_bound(begin, end, tag, [](const TChild& c, std::string_view s) { return TagLess(c.Tag, s); });
  const TChild* found = nullptr;
  for (; at != end && at->Tag == tag; ++at) {
    if (at->Link == kAnyValue || at->Link == (link ? kLinkValue : kOtherValue)) return at;
    // With no child of the wanted link form, the first one with this tag is returned, so its Link
    // may differ from what was asked.
    if (!found) found = at;
  }
  return found;
}

bool DefinesTag(const TVersion& v, std::string_view tag) {
  const char* const* end = v.Tags + v.TagCount;
  const char* const* at = std::lower_bound(v.Tags, end, tag, TagLess);
  return at != end && *at == tag;
}

const TChild* FindPath(const TVersion& v, std::string_view dottedPath, bool link) {
  std::uint16_t type = kFileType;
  const TChild* child = nullptr;
  for (;;) {
    const std::size_t dot = dottedPath.find('.');
    const std::string_view tag = dottedPath.substr(0, dot);
    // Only the last step can ask for the link form: in INDI.BIRT.DATE, INDI and BIRT are looked up
    // as other values.
    child = FindChild(v, type, tag, dot == std::string_view::npos && link);
    if (!child) return nullptr;
    if (dot == std::string_view::npos) return child;
    type = child->Type;
    dottedPath.remove_prefix(dot + 1);
  }
}

bool InSet(const TVersion& v, std::uint16_t set, std::string_view value) {
  if (set == kNoSet) return false;
  const TEnumSet& s = v.Sets[set];
  // Read up to the value's length and its end, without measuring each known value first.
  for (std::uint32_t i = 0; i < s.Count; ++i) {
    const char* known = v.Values[s.First + i];
    std::size_t at = 0;
    if (v.FoldValues) {
      while (at < value.size() && known[at] &&
             AsciiUpper(static_cast<unsigned char>(known[at])) == AsciiUpper(static_cast<unsigned char>(value[at])))
        ++at;
    } else {
      while (at < value.size() && known[at] && known[at] == value[at]) ++at;
    }
    // Both must end together: "Y" does not match a known "YES", nor the reverse.
    if (at == value.size() && !known[at]) return true;
  }
  return false;
}

const TVersion* FindVersion(std::string_view version) {
  // The prefix must be followed by a dot, so "7.0.14" passes for "7.0" but "7.05" does not.
  auto is = [&](std::string_view prefix) {
    return version == prefix || (version.size() > prefix.size() && version.substr(0, prefix.size()) == prefix &&
                                 version[prefix.size()] == '.');
  };
  if (version == "5.5.1") return &kV551;
  if (version == "5.5.5") return &kV555;
  if (version == "5.5") return &kV55;
  if (is("7.0") || version == "7") return &kV70;
  return nullptr;
}

}  // namespace tagmetry::standard
