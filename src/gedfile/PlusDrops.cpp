/*
 * Puts a marker byte into a value at each dropped '+', and turns such bytes into visible text once
 * the value is decoded.
 */
#include "PlusDrops.h"

namespace tagmetry {

std::string WithPlusDrops(std::string_view value, const std::vector<std::int64_t>& drops, bool cut) {
  std::string marked;
  marked.reserve(value.size() + drops.size());
  // For 5 bytes, a whole value takes drops up to place 5, a cut one up to 4.
  const std::size_t last = cut && !value.empty() ? value.size() - 1 : value.size();
  std::size_t from = 0;
  for (const std::int64_t at : drops) {
    const auto to = static_cast<std::size_t>(at);
    if (to > last) break;
    marked.append(value.substr(from, to - from));
    marked += kPlusDropByte;
    from = to;
  }
  marked.append(value.substr(from));
  return marked;
}

std::string MarkPlusDrops(std::string_view decoded) {
  std::string text;
  text.reserve(decoded.size());
  for (const char c : decoded) {
    if (c == kPlusDropByte)
      text += kPlusDropMark;
    else
      text += c;
  }
  return text;
}

}  // namespace tagmetry
