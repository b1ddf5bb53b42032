#include "GridOrder.h"

#include <algorithm>
#include <limits>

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

std::vector<int> SortedRows(int rows, const std::function<std::string(int row)>& cell,
                            bool descending) {
  // Each kind sorted apart in small packed records: numbers are most cells,
  // and a million of them sort in a tenth of the time an index sort through
  // the keys takes. Ties go by row, which keeps them in their own order.
  struct TNumber {
    std::int64_t Value;
    int Row;
  };
  // A text's first eight bytes as one number: most comparisons end there.
  struct TText {
    std::uint64_t Prefix;
    std::size_t Size;
    int Row;
    std::size_t Slot;  // in `folded`, when longer than the prefix
  };
  std::vector<std::string> folded;
  std::vector<TNumber> numbers;
  std::vector<TText> texts;
  std::vector<int> empty;
  numbers.reserve(static_cast<std::size_t>(std::max(rows, 0)));
  for (int r = 0; r < rows; ++r) {
    TCellKey key = CellKey(cell(r));
    if (key.Kind == TCellKey::Number) {
      numbers.push_back({key.Value, r});
    } else if (key.Kind == TCellKey::Text) {
      std::uint64_t prefix = 0;
      for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.Folded.size() ? static_cast<unsigned char>(key.Folded[i]) : 0u);
      // Only longer texts need their bytes beyond the prefix.
      texts.push_back({prefix, key.Folded.size(), r, folded.size()});
      if (key.Folded.size() > 8) folded.push_back(std::move(key.Folded));
    } else {
      empty.push_back(r);
    }
  }
  std::sort(numbers.begin(), numbers.end(), [descending](const TNumber& a, const TNumber& b) {
    if (a.Value != b.Value) return descending ? a.Value > b.Value : a.Value < b.Value;
    return a.Row < b.Row;
  });
  std::sort(texts.begin(), texts.end(), [&](const TText& a, const TText& b) {
    int c = 0;
    if (a.Prefix != b.Prefix)
      c = a.Prefix < b.Prefix ? -1 : 1;
    else if (a.Size <= 8 && b.Size <= 8)
      c = a.Size < b.Size ? -1 : a.Size > b.Size ? 1 : 0;
    else if (a.Size <= 8 || b.Size <= 8)
      c = a.Size < b.Size ? -1 : 1;  // the shorter one is the other's start
    else
      c = folded[a.Slot].compare(folded[b.Slot]);
    if (c != 0) return descending ? c > 0 : c < 0;
    return a.Row < b.Row;
  });
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(std::max(rows, 0)));
  const auto addNumbers = [&] {
    for (const TNumber& n : numbers) order.push_back(n.Row);
  };
  const auto addTexts = [&] {
    for (const TText& t : texts) order.push_back(t.Row);
  };
  // Numbers before texts ascending, after them descending; empty cells last.
  if (descending) {
    addTexts();
    addNumbers();
  } else {
    addNumbers();
    addTexts();
  }
  order.insert(order.end(), empty.begin(), empty.end());
  return order;
}

TSortChoice NextSort(TSortChoice now, int column) {
  if (column <= 0) return {};
  if (column == now.Column) return {column, !now.Descending};
  return {column, false};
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
