#include "ValueMoves.h"

#include <algorithm>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "ByteText.h"
#include "Comparison.h"
#include "LowerBoundFrom.h"
#include "RadixSort.h"
#include "SideBySide.h"

namespace tagmetry {

namespace {

// Of one value, the holders of one record type counted for each lost entry.
constexpr std::size_t kHoldersCounted = 256;

// Folded values and how often each stands, by value: two arrays, as a pair
// would take a third more room for millions of them.
struct TCounts {
  std::vector<std::uint64_t> Hashes;
  std::vector<std::uint32_t> Counts;
};

// The record type of a key: its first tag.
std::string TypeOf(const TStats& e) {
  const std::string_view path = e.Path();
  return UpperAscii(path.substr(0, path.find_first_of(".,")));
}

std::vector<std::uint64_t> SortedFolded(const TFileValues::TValues* values) {
  std::vector<std::uint64_t> folded;
  if (!values) return folded;
  folded.reserve(values->size());
  for (std::size_t i = 0; i < values->size(); ++i) folded.push_back(values->Folded(i));
  SortHashes(folded);
  return folded;
}

// The values of `values` (sorted) that `against` (sorted) lacks, as a multiset.
TCounts Surplus(const std::vector<std::uint64_t>& values, const std::vector<std::uint64_t>& against) {
  TCounts counts;
  std::size_t j = 0;
  for (std::size_t i = 0; i < values.size();) {
    const std::uint64_t h = values[i];
    std::int64_t n = 0;
    for (; i < values.size() && values[i] == h; ++i) ++n;
    while (j < against.size() && against[j] < h) ++j;
    for (; j < against.size() && against[j] == h; ++j) --n;
    if (n > 0) {
      counts.Hashes.push_back(h);
      counts.Counts.push_back(static_cast<std::uint32_t>(n));  // an entry holds fewer than 2^32 values
    }
  }
  counts.Hashes.shrink_to_fit();
  counts.Counts.shrink_to_fit();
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
    std::uint32_t Type;  // the record type's number among the candidates'
    TCounts Values;
    std::int64_t Total = 0;
  };
  // What each row lost and gained, the rows side by side.
  const auto& rows = cmp.Rows();
  struct TCandidate {
    std::size_t Row;
    const TFileValues::TValues *A, *B;  // the row's values in each file, or null
    bool Loses, Gains;
    std::uint32_t Type;
  };
  std::vector<TCandidate> candidates;
  std::unordered_map<std::string, std::uint32_t> types;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TCompareRow& row = rows[r];
    if (row.Shown->Level == 0 || row.Shown->Flag != 'V') continue;
    const auto* a = row.Files[ref] ? from.Find(row.Shown->Path()) : nullptr;
    const auto* b = row.Files[file] ? to.Find(row.Shown->Path()) : nullptr;
    // Entries in both files whose values were all kept lose and gain nothing.
    const TValueClasses& classes = row.Values[file];
    const bool loses = a && !(classes.Compared && classes.Gone == 0);
    const bool gains = b && !(classes.Compared && classes.New == 0);
    if (loses || gains)
      candidates.push_back({r, a, b, loses, gains, types.emplace(TypeOf(*row.Shown), types.size()).first->second});
  }
  std::vector<TSide> lostOf(candidates.size()), gainedOf(candidates.size());
  RunSideBySide(candidates.size(), std::max(1u, std::thread::hardware_concurrency()), [&](std::size_t k) {
    const TCandidate& candidate = candidates[k];
    const std::size_t r = candidate.Row;
    const std::vector<std::uint64_t> fa = SortedFolded(candidate.A), fb = SortedFolded(candidate.B);
    const auto side = [&](const std::vector<std::uint64_t>& values, const std::vector<std::uint64_t>& against) {
      TSide s{r, candidate.Type, Surplus(values, against)};
      for (const std::uint32_t n : s.Values.Counts) s.Total += n;
      return s;
    };
    if (candidate.Loses) lostOf[k] = side(fa, fb);
    if (candidate.Gains) gainedOf[k] = side(fb, fa);
  });
  std::vector<TSide> lost, gained;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (lostOf[k].Total > 0) lost.push_back(std::move(lostOf[k]));
    if (gainedOf[k].Total > 0) gained.push_back(std::move(gainedOf[k]));
  }
  // Which gained entries hold each value, and how often: by value. The
  // gained entries' own lists are let go once their values stand here.
  struct THolder {
    std::uint64_t Hash;
    std::uint32_t Type, Side, Count;
    auto Key() const { return std::make_pair(Hash, Type); }
  };
  std::vector<THolder> holders;
  std::size_t held = 0;
  for (const TSide& g : gained) held += g.Values.Hashes.size();
  holders.reserve(held);
  for (std::size_t k = 0; k < gained.size(); ++k) {
    TCounts& values = gained[k].Values;
    for (std::size_t i = 0; i < values.Hashes.size(); ++i)
      holders.push_back({values.Hashes[i], gained[k].Type, static_cast<std::uint32_t>(k), values.Counts[i]});
    values = TCounts();
  }
  // By value and record type, each value's holders in row order. In place:
  // a radix sort's second copy would raise the peak.
  std::sort(holders.begin(), holders.end(), [](const THolder& x, const THolder& y) {
    return std::tie(x.Hash, x.Type, x.Side) < std::tie(y.Hash, y.Type, y.Side);
  });
  // Each lost entry's best match, the entries side by side.
  std::vector<TValueMove> bestOf(lost.size());
  RunSideBySide(lost.size(), std::max(1u, std::thread::hardware_concurrency()), [&](std::size_t x) {
    // Per thread, zero between entries: a file may have a million entries.
    thread_local std::vector<std::int64_t> found;
    thread_local std::vector<std::size_t> touched;
    // What an entry left behind when it failed part way.
    for (std::size_t k : touched) found[k] = 0;
    touched.clear();
    if (found.size() < gained.size()) found.resize(gained.size(), 0);
    TSide& l = lost[x];
    // The lost values are sorted too: each search starts where the last ended.
    const auto holdersOf = [&](std::uint64_t h, std::size_t& at) {
      const auto key = std::make_pair(h, l.Type);
      at = LowerBoundFrom(holders.size(), at, [&](std::size_t k) { return holders[k].Key() < key; });
      // Galloped to as well: a value may have a million holders.
      return LowerBoundFrom(holders.size(), at, [&](std::size_t k) { return holders[k].Key() <= key; });
    };
    std::size_t at = 0;
    bool cut = false;
    for (std::size_t i = 0; i < l.Values.Hashes.size(); ++i) {
      const std::int64_t n = l.Values.Counts[i];
      std::size_t end = holdersOf(l.Values.Hashes[i], at);
      // A value that hundreds of entries gained ("Y", "x") tells little of
      // where this one went: only its first holders are looked at, so that
      // garbage of a million such entries does not take hours.
      if (end - at > kHoldersCounted) {
        end = at + kHoldersCounted;
        cut = true;
      }
      for (std::size_t k = at; k < end; ++k) {
        const THolder& holder = holders[k];
        if (gained[holder.Side].Row == l.Row) continue;
        if (found[holder.Side] == 0) touched.push_back(holder.Side);
        found[holder.Side] += std::min<std::int64_t>(n, holder.Count);
      }
    }
    if (cut) {
      // Those counted get their whole count, also of the values cut short:
      // an entry that holds a common value and a rare one is still found.
      for (std::size_t k : touched) found[k] = 0;
      at = 0;
      for (std::size_t i = 0; i < l.Values.Hashes.size(); ++i) {
        const auto begin = holders.begin() + static_cast<std::ptrdiff_t>(at);
        const auto end = holders.begin() + static_cast<std::ptrdiff_t>(holdersOf(l.Values.Hashes[i], at));
        for (std::size_t k : touched) {
          const auto it = std::lower_bound(begin, end, k, [](const THolder& h, std::size_t side) { return h.Side < side; });
          if (it != end && it->Side == k) found[k] += std::min<std::int64_t>(l.Values.Counts[i], it->Count);
        }
      }
    }
    TValueMove best;
    for (std::size_t k : touched) {
      const std::int64_t values = found[k];
      if (values > best.Values || (values == best.Values && values > 0 && gained[k].Row < best.To))
        best = {l.Row, gained[k].Row, values, l.Total};
      found[k] = 0;
    }
    touched.clear();
    l.Values = TCounts();
    bestOf[x] = best;
  });
  // At least 80 % of what it lost.
  for (const TValueMove& best : bestOf)
    if (best.Values > 0 && best.Values * 5 >= best.Lost * 4) moves.push_back(best);
  std::sort(moves.begin(), moves.end(), [](const TValueMove& a, const TValueMove& b) { return a.Values > b.Values; });
  return moves;
}

}  // namespace tagmetry
