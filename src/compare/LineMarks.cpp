/*
 * Marks the lines of two records that find no match in each other. Keys first turns each line into
 * the text it is compared by, following the tag path from line to line, so lines must come in file
 * order. MarkDifferingLines then works on those keys alone: it marks each line as differing,
 * clears the equal beginning and end, and settles the middle by a subsequence table or, if that
 * grows too large, by counting equal keys.
 */
#include "LineMarks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>

namespace tagmetry {

namespace {

// Longest common subsequences are found on a table of this many cells at
// most; longer records are matched line by line as multisets.
constexpr std::size_t kTableCells = std::size_t{1} << 22;

// Applied to tags and given link paths alike, so they meet in any letter case. The cast is needed:
// toupper is undefined for most negative values.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Each line as it is matched, its path kept alongside: "1 FAMS @@" unless
// the path is one of `links`.
std::vector<std::string> Keys(const std::vector<std::string>& lines, const std::set<std::string>& links) {
  std::vector<std::string> keys, path;
  for (const std::string& line : lines) {
    std::string_view rest(line);
    const std::size_t space = rest.find(' ');
    const std::string_view levelText = rest.substr(0, space);
    std::size_t level = 0;
    bool number = !levelText.empty();
    for (char c : levelText) {
      number = number && std::isdigit(static_cast<unsigned char>(c));
      // The cap keeps a long run of digits from overflowing.
      if (number) level = std::min<std::size_t>(level * 10 + static_cast<std::size_t>(c - '0'), 100);
    }
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    if (number && !rest.empty() && rest.front() == '@') {  // a label before the tag
      const std::size_t end = rest.find("@ ", 1);
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
    const std::string_view tag = rest.substr(0, rest.find(' '));
    if (number) {
      // Drops the tags at this level and deeper: after levels 0, 1, 2 a new level 1 keeps the
      // first tag alone.
      path.resize(std::min(level, path.size()));
      path.push_back(Upper(tag));
    }
    std::string joined;
    for (const std::string& t : path) joined += (joined.empty() ? "" : ".") + t;
    if (number && level > 0 && links.count(joined)) {
      keys.push_back(line);
      continue;
    }
    // Every @...@ as @@ (an escape "@@" stays as it is).
    std::string key;
    for (std::size_t i = 0; i < line.size(); ++i) {
      key += line[i];
      if (line[i] != '@') continue;
      const std::size_t close = line.find('@', i + 1);
      if (close == std::string::npos) continue;
      if (close == i + 1) {
        key += '@';
        i = close;
      } else if (line.find(' ', i + 1) > close) {
        // Stops before the closing sign, which the next round copies: "1 FAMS @F12@" becomes "1
        // FAMS @@".
        i = close - 1;
      }
    }
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

TLineMarks MarkDifferingLines(const std::vector<std::string>& from, const std::vector<std::string>& to,
                              const std::vector<std::string>& linkPaths) {
  std::set<std::string> links;
  for (const std::string& p : linkPaths) links.insert(Upper(p));
  const std::vector<std::string> a = Keys(from, links), b = Keys(to, links);
  TLineMarks marks{std::vector<bool>(a.size(), true), std::vector<bool>(b.size(), true)};
  // The common beginning and end need no table.
  std::size_t head = 0, tailA = a.size(), tailB = b.size();
  while (head < tailA && head < tailB && a[head] == b[head]) marks.From[head] = marks.To[head] = false, ++head;
  // Staying above head keeps a line from matching twice: with {x} against {x, x} the second x
  // stays marked.
  while (tailA > head && tailB > head && a[tailA - 1] == b[tailB - 1])
    marks.From[--tailA] = marks.To[--tailB] = false;
  const std::size_t n = tailA - head, m = tailB - head;
  if (n == 0 || m == 0) return marks;
  if ((n + 1) * (m + 1) > kTableCells) {
    // Each match erases one entry, so {x, x} against {x} leaves the second x marked.
    std::multiset<std::string_view> others(b.begin() + static_cast<std::ptrdiff_t>(head),
                                           b.begin() + static_cast<std::ptrdiff_t>(tailB));
    std::multiset<std::string_view> ours(a.begin() + static_cast<std::ptrdiff_t>(head),
                                         a.begin() + static_cast<std::ptrdiff_t>(tailA));
    for (std::size_t i = head; i < tailA; ++i)
      if (auto it = others.find(a[i]); it != others.end()) marks.From[i] = false, others.erase(it);
    for (std::size_t j = head; j < tailB; ++j)
      if (auto it = ours.find(b[j]); it != ours.end()) marks.To[j] = false, ours.erase(it);
    return marks;
  }
  // lcs[i][j]: the common subsequence of a[head+i..] and b[head+j..].
  std::vector<std::uint16_t> lcs((n + 1) * (m + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return lcs[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      at(i, j) = a[head + i] == b[head + j] ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                            : std::max(at(i + 1, j), at(i, j + 1));
  // Skips the line whose loss keeps the longer remainder, on a tie the one in `from`: P, Q against
  // Q, P matches Q and leaves both P marked.
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (a[head + i] == b[head + j]) {
      marks.From[head + i++] = false;
      marks.To[head + j++] = false;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return marks;
}

}  // namespace tagmetry
