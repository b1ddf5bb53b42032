#include "GridOrder.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "ByteText.h"
#include "ColumnText.h"

namespace tagmetry {

namespace {

// Digits with "," between groups; false for anything else or an overflow.
bool ParseNumber(std::string_view s, std::int64_t& value) {
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() == ',' || s.back() == ',') return false;
  std::int64_t v = 0;
  for (const char c : s) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return false;
    if (v > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return false;
    v = v * 10 + (c - '0');
  }
  value = negative ? -v : v;
  return true;
}

}  // namespace

TCellKey CellKey(std::string_view cell) {
  TCellKey key;
  std::string_view s = cell;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (HasMark(s)) s.remove_suffix(kMark.size());
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return key;
  // A range "low-high" sorts by its upper bound.
  const auto dash = s.find('-', 1);
  std::int64_t low = 0;
  if (ParseNumber(s, key.Value) ||
      (dash != std::string_view::npos && ParseNumber(s.substr(0, dash), low) &&
       ParseNumber(s.substr(dash + 1), key.Value))) {
    key.Kind = TCellKey::Number;
    return key;
  }
  key.Kind = TCellKey::Text;
  key.Folded = UpperAscii(cell);
  return key;
}

int CompareCellKeys(const TCellKey& a, const TCellKey& b) {
  if (a.Kind != b.Kind) return a.Kind < b.Kind ? -1 : 1;
  switch (a.Kind) {
    case TCellKey::Number:
      return a.Value < b.Value ? -1 : a.Value > b.Value ? 1 : 0;
    case TCellKey::Text:
      return a.Folded.compare(b.Folded) < 0 ? -1 : a.Folded == b.Folded ? 0 : 1;
    default:
      return 0;
  }
}

std::vector<int> SortedRows(int rows, const std::function<std::string(int row)>& cell,
                            bool descending) {
  const auto n = static_cast<std::size_t>(std::max(rows, 0));
  std::vector<TCellKey> keys(n);
  for (std::size_t r = 0; r < n; ++r) keys[r] = CellKey(cell(static_cast<int>(r)));
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const TCellKey& a = keys[static_cast<std::size_t>(x)];
    const TCellKey& b = keys[static_cast<std::size_t>(y)];
    // Empty cells stay last whichever way the rest goes.
    if ((a.Kind == TCellKey::Empty) != (b.Kind == TCellKey::Empty)) return b.Kind == TCellKey::Empty;
    const int c = CompareCellKeys(a, b);
    return descending ? c > 0 : c < 0;
  });
  return order;
}

TFilteredRows KeepRows(const std::vector<int>& order, const std::function<bool(int row)>& keep) {
  TFilteredRows kept;
  for (const int row : order) {
    if (!keep(row)) continue;
    kept.Rows.push_back(row);
    kept.Context.push_back(false);
    ++kept.Matches;
  }
  return kept;
}

TFilteredRows KeepRowsInTree(const std::vector<int>& levels, const std::function<bool(int row)>& keep) {
  TFilteredRows kept;
  // The nearest row above of each level: the ancestors of the row at hand,
  // and whether each is shown already.
  struct TOpen {
    int Row;
    int Level;
    bool Shown;
  };
  std::vector<TOpen> open;
  for (int row = 0; row < static_cast<int>(levels.size()); ++row) {
    const int level = levels[static_cast<std::size_t>(row)];
    while (!open.empty() && open.back().Level >= level) open.pop_back();
    const bool match = keep(row);
    if (match) {
      for (TOpen& a : open) {
        if (a.Shown) continue;
        a.Shown = true;
        kept.Rows.push_back(a.Row);
        kept.Context.push_back(true);
      }
      kept.Rows.push_back(row);
      kept.Context.push_back(false);
      ++kept.Matches;
    }
    open.push_back({row, level, match});
  }
  return kept;
}

bool ContainsNoCase(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > text.size()) return false;
  const auto first = AsciiUpper(static_cast<unsigned char>(needle.front()));
  for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
    if (AsciiUpper(static_cast<unsigned char>(text[i])) != first) continue;
    if (EqualNoCase(text.substr(i, needle.size()), needle)) return true;
  }
  return false;
}

std::string RowCountText(std::int64_t shown, std::int64_t total, bool filtered) {
  if (filtered) return IntWithCommas(shown, 4) + " of " + IntWithCommas(total, 4);
  return IntWithCommas(total, 4) + (total == 1 ? " row" : " rows");
}

}  // namespace tagmetry
