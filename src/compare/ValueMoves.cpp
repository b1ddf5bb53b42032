#include "ValueMoves.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "ByteText.h"
#include "Comparison.h"

namespace tagmetry {

namespace {

using TCounts = std::unordered_map<std::uint64_t, std::int64_t>;

// The record type of a key: its first tag.
std::string TypeOf(const TStats& e) {
  const std::string_view path = e.Path();
  return UpperAscii(path.substr(0, path.find_first_of(".,")));
}

// The folded values of `values` that the other side's `against` lacks, as a
// multiset: the whole list when `against` is null.
TCounts Surplus(const std::vector<TFileValues::TValue>& values, const std::vector<TFileValues::TValue>* against) {
  TCounts counts;
  for (const auto& v : values) ++counts[v.Folded];
  if (against)
    for (const auto& v : *against)
      if (auto it = counts.find(v.Folded); it != counts.end() && --it->second == 0) counts.erase(it);
  return counts;
}

}  // namespace

std::vector<TValueMove> FindValueMoves(const TComparison& cmp, std::size_t file) {
  std::vector<TValueMove> moves;
  const std::size_t ref = cmp.Reference();
  if (ref >= cmp.Files().size() || file >= cmp.Files().size() || file == ref || !cmp.Files()[file]->Readable())
    return moves;
  const TFileValues& from = cmp.Files()[ref]->Values();
  const TFileValues& to = cmp.Files()[file]->Values();
  struct TSide {
    std::size_t Row;
    std::string Type;
    TCounts Values;
    std::int64_t Total = 0;
  };
  std::vector<TSide> lost, gained;
  const auto& rows = cmp.Rows();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TCompareRow& row = rows[r];
    if (row.Shown->Level == 0 || row.Shown->Flag != 'V') continue;
    const auto* a = row.Files[ref] ? from.Find(row.Shown->Path()) : nullptr;
    const auto* b = row.Files[file] ? to.Find(row.Shown->Path()) : nullptr;
    // Entries in both files whose values were all kept lose and gain nothing.
    const TValueClasses& classes = row.Values[file];
    if (a && !(classes.Compared && classes.Gone == 0)) {
      TSide s{r, TypeOf(*row.Shown), Surplus(*a, b)};
      for (const auto& [h, n] : s.Values) s.Total += n;
      if (s.Total > 0) lost.push_back(std::move(s));
    }
    if (b && !(classes.Compared && classes.New == 0)) {
      TSide s{r, TypeOf(*row.Shown), Surplus(*b, a)};
      for (const auto& [h, n] : s.Values) s.Total += n;
      if (s.Total > 0) gained.push_back(std::move(s));
    }
  }
  // Which gained entries hold each value, and how often.
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::size_t, std::int64_t>>> holders;
  for (std::size_t k = 0; k < gained.size(); ++k)
    for (const auto& [h, n] : gained[k].Values) holders[h].emplace_back(k, n);
  std::unordered_map<std::size_t, std::int64_t> found;
  for (const TSide& l : lost) {
    found.clear();
    for (const auto& [h, n] : l.Values) {
      auto it = holders.find(h);
      if (it == holders.end()) continue;
      for (const auto& [k, m] : it->second)
        if (gained[k].Type == l.Type && gained[k].Row != l.Row) found[k] += std::min(n, m);
    }
    TValueMove best;
    for (const auto& [k, values] : found)
      if (values > best.Values || (values == best.Values && values > 0 && gained[k].Row < best.To))
        best = {l.Row, gained[k].Row, values, l.Total};
    // At least 80 % of what it lost.
    if (best.Values > 0 && best.Values * 5 >= best.Lost * 4) moves.push_back(best);
  }
  std::sort(moves.begin(), moves.end(), [](const TValueMove& a, const TValueMove& b) { return a.Values > b.Values; });
  return moves;
}

}  // namespace tagmetry
