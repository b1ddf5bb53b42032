#include "KeptElsewhere.h"

#include <algorithm>
#include <bit>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "ByteText.h"
#include "EntryComparison.h"
#include "FileValues.h"
#include "LinkClasses.h"
#include "RecordPairing.h"

namespace tagmetry {

namespace {

using TValues = TFileValues::TValues;
using TBits = std::vector<std::uint64_t>;

bool Has(const TBits& bits, std::size_t i) { return bits[i / 64] >> (i % 64) & 1; }
void Clear(TBits& bits, std::size_t i) { bits[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }

// A value of the counterpart record `record`: values and links apart.
std::uint64_t KeyIn(std::uint32_t record, std::uint64_t value, bool link) {
  std::uint64_t h = (value ^ (std::uint64_t{record} << 1 | (link ? 1 : 0)) * 0x9E3779B97F4A7C15ull);
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 29);
}

bool WithValues(const TCompareRow& row) {
  return row.Shown->Level > 0 && (row.Shown->Flag == 'V' || row.Shown->Flag == 'L');
}

// Calls `f(i)` for each value of `values` no stage paired: every one where
// the entry was not compared (the other file lacks it), else those of `bits`.
template <class F>
void EachLeft(const TValues& values, const TValueClasses& c, const TBits& bits, F f) {
  if (!c.Compared) {
    for (std::size_t i = 0; i < values.size(); ++i) f(i);
    return;
  }
  for (std::size_t w = 0; w < bits.size(); ++w)
    for (std::uint64_t word = bits[w]; word; word &= word - 1)
      f(w * 64 + static_cast<std::size_t>(std::countr_zero(word)));
}

// The first gone and new values again, once some of them were found elsewhere.
void PickExamples(TValueClasses& c, const TValues* a, const TValues* b, const TFileValues& from,
                  const TFileValues& to) {
  c.GoneFirst.clear();
  c.NewFirst.clear();
  if (a && !c.GoneBits.empty())
    for (std::size_t i = 0; i < a->size() && c.GoneFirst.size() < kValueExamples; ++i)
      if (Has(c.GoneBits, i))
        c.GoneFirst.push_back(ExampleAt(std::string(from.RecordLabel(a->Record(i))), a->At(i), 0, a->Record(i)));
  if (b && !c.NewBits.empty())
    for (std::size_t j = 0; j < b->size() && c.NewFirst.size() < kValueExamples; ++j)
      if (Has(c.NewBits, j))
        c.NewFirst.push_back(ExampleAt(std::string(to.RecordLabel(b->Record(j))), 0, b->At(j), b->Record(j)));
}

}  // namespace

TElsewhere FindKeptElsewhere(std::vector<TCompareRow>& rows, std::size_t reference, std::size_t file,
                             const TFileValues& from, const TFileValues& to, const std::vector<std::uint32_t>& pairs,
                             const TLinkTargets& fromTargets, const TLinkTargets& toTargets) {
  TElsewhere out;
  const TRecordPairing paired = [&](std::uint32_t r) { return r < pairs.size() ? pairs[r] : kNoRecord; };
  const auto valuesOf = [&](const TCompareRow& row, std::size_t f, const TFileValues& values) {
    return row.Files[f] ? values.Find(row.Shown->Path()) : nullptr;
  };

  // What paired records lost, keyed by their counterpart.
  struct TLost {
    std::uint64_t Key;
    std::uint32_t Row, Record, Index;
    bool Found = false;
  };
  std::vector<TLost> lost;
  std::vector<std::uint8_t> wanted(to.RecordCount(), 0);
  std::vector<std::int64_t> lostAt(rows.size(), 0);  // per row, every value it lost
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TCompareRow& row = rows[r];
    if (!WithValues(row)) continue;
    const TValues* a = valuesOf(row, reference, from);
    if (!a) continue;
    const bool link = row.Shown->Flag == 'L';
    const TValueClasses& c = row.Values[file];
    lostAt[r] = c.Compared ? c.Gone : static_cast<std::int64_t>(a->size());
    EachLeft(*a, c, c.GoneBits, [&](std::size_t i) {
      const std::uint32_t record = a->Record(i);
      const std::uint32_t counterpart = paired(record);
      if (counterpart == kNoRecord) return;
      const std::uint64_t value = link ? LinkKeyOfReference(LinkOf(*a, i), fromTargets, paired) : a->Folded(i);
      lost.push_back({KeyIn(counterpart, value, link), static_cast<std::uint32_t>(r), record,
                      static_cast<std::uint32_t>(i)});
      wanted[counterpart] = 1;
    });
  }
  if (lost.empty()) return out;

  // The records of the other file without partner that a counterpart links
  // to by their own type's tag (NOTE to a note, SOUR to a source): records it
  // refers to for text, not the people of a family.
  std::vector<std::uint8_t> hasPartner(to.RecordCount(), 0);
  for (const std::uint32_t p : pairs)
    if (p < hasPartner.size()) hasPartner[p] = 1;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> linkedFrom;  // record, counterpart linking to it
  for (const TCompareRow& row : rows) {
    if (!WithValues(row) || row.Shown->Flag != 'L') continue;
    const TValues* b = valuesOf(row, file, to);
    if (!b) continue;
    const std::string tag = UpperAscii(row.Shown->Tag());
    for (std::size_t j = 0; j < b->size(); ++j) {
      const std::uint32_t record = b->Record(j);
      if (!wanted[record]) continue;
      const std::uint32_t target = toTargets.Find(LinkOf(*b, j));
      if (target != kNoRecord && target != record && !hasPartner[target] && to.RecordType(target) == tag)
        linkedFrom.emplace_back(target, record);
    }
  }
  std::sort(linkedFrom.begin(), linkedFrom.end());
  linkedFrom.erase(std::unique(linkedFrom.begin(), linkedFrom.end()), linkedFrom.end());
  std::vector<std::uint8_t> linked(to.RecordCount(), 0);
  for (const auto& [target, record] : linkedFrom) linked[target] = 1;

  // Where they may stand now: values the counterpart gained, values and texts
  // of the records it links to.
  struct TPlace {
    std::uint64_t Key;
    bool OtherRecord;
    std::uint32_t Row, Index;
    std::uint64_t Id;  // the value or text: a record linked from two counterparts stands for one of them
    bool Used = false;
  };
  std::vector<TPlace> places;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const TCompareRow& row = rows[r];
    if (!WithValues(row)) continue;
    const TValues* b = valuesOf(row, file, to);
    if (!b) continue;
    const bool link = row.Shown->Flag == 'L';
    const TValueClasses& c = row.Values[file];
    EachLeft(*b, c, c.NewBits, [&](std::size_t j) {
      const std::uint32_t record = b->Record(j);
      if (!wanted[record] && !linked[record]) return;
      const std::uint64_t value = link ? LinkKeyOfOther(LinkOf(*b, j), toTargets) : b->Folded(j);
      const auto at = static_cast<std::uint32_t>(r);
      const auto index = static_cast<std::uint32_t>(j);
      const std::uint64_t id = std::uint64_t{at} << 32 | index;
      if (wanted[record]) places.push_back({KeyIn(record, value, link), false, at, index, id});
      if (!linked[record]) return;
      auto it = std::lower_bound(linkedFrom.begin(), linkedFrom.end(), std::make_pair(record, std::uint32_t{0}));
      for (; it != linkedFrom.end() && it->first == record; ++it)
        places.push_back({KeyIn(it->second, value, link), true, at, index, id});
    });
  }
  // A record's own text (a note's) stands at its type's row.
  std::unordered_map<std::string, std::size_t> typeRows;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].Shown->Level != 0) continue;
    const std::string_view path = rows[r].Shown->Path();
    const std::string type = UpperAscii(path.substr(0, path.find_first_of(".,")));
    auto [it, added] = typeRows.emplace(type, r);
    if (!added && rows[r].Shown->Flag == 'V') it->second = r;
  }
  for (const auto& [target, record] : linkedFrom) {
    const std::uint64_t text = to.RecordText(target);
    auto row = typeRows.find(std::string(to.RecordType(target)));
    if (text && row != typeRows.end())
      places.push_back(
          {KeyIn(record, text, false), true, static_cast<std::uint32_t>(row->second), 0, std::uint64_t{1} << 63 | target});
  }

  // Each lost value with a place of its key not yet taken: where most of
  // what its entry lost went (an entry renamed takes its values along), in
  // the record itself before the records it links to. A value many places
  // hold is weighed at its first places only.
  constexpr std::size_t kPlacesWeighed = 1024;
  std::vector<std::uint32_t> order(lost.size());
  for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
    return std::tie(lost[x].Key, x) < std::tie(lost[y].Key, y);
  });
  std::sort(places.begin(), places.end(), [](const TPlace& x, const TPlace& y) {
    return std::tie(x.Key, x.OtherRecord, x.Row, x.Index) < std::tie(y.Key, y.OtherRecord, y.Row, y.Index);
  });
  const auto way = [](std::uint32_t source, const TPlace& place) {
    return (std::uint64_t{source} << 32 | place.Row) << 1 | (place.OtherRecord ? 1 : 0);
  };
  std::unordered_map<std::uint64_t, std::uint32_t> votes;
  for (std::size_t k = 0, p = 0; k < order.size(); ++k) {
    const TLost& l = lost[order[k]];
    while (p < places.size() && places[p].Key < l.Key) ++p;
    for (std::size_t q = p; q < places.size() && q < p + kPlacesWeighed && places[q].Key == l.Key; ++q)
      ++votes[way(l.Row, places[q])];
  }
  std::map<std::tuple<std::size_t, std::size_t, bool>, std::int64_t> counts;
  std::vector<std::uint8_t> touched(rows.size(), 0);
  std::unordered_set<std::uint64_t> taken;
  std::size_t p = 0;
  for (const std::uint32_t k : order) {
    TLost& l = lost[k];
    // The places of a key are taken front first where they can: those
    // before p are used.
    while (p < places.size() && (places[p].Key < l.Key || places[p].Used)) ++p;
    std::size_t q = places.size();
    std::uint32_t best = 0;
    for (std::size_t x = p; x < places.size() && x < p + kPlacesWeighed && places[x].Key == l.Key; ++x) {
      if (places[x].Used) continue;
      if (taken.count(places[x].Id)) {
        places[x].Used = true;
        continue;
      }
      const auto vote = votes.find(way(l.Row, places[x]));
      const std::uint32_t v = vote == votes.end() ? 0 : vote->second;
      if (q == places.size() || v > best) {
        q = x;
        best = v;
      }
    }
    if (q == places.size()) continue;
    places[q].Used = true;
    taken.insert(places[q].Id);
    const TPlace& place = places[q];
    l.Found = true;
    ++counts[{l.Row, place.Row, place.OtherRecord}];
    TValueClasses& source = rows[l.Row].Values[file];
    ++source.Elsewhere;
    if (source.Compared) {
      --source.Gone;
      Clear(source.GoneBits, l.Index);
      touched[l.Row] = 1;
    }
    TCompareRow& target = rows[place.Row];
    TValueClasses& arrived = target.Values[file];
    if (target.Shown->Level > 0) {
      ++arrived.Arrived;
      if (arrived.Compared) {
        --arrived.New;
        Clear(arrived.NewBits, place.Index);
        touched[place.Row] = 1;
      }
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (touched[r])
      PickExamples(rows[r].Values[file], valuesOf(rows[r], reference, from), valuesOf(rows[r], file, to), from, to);

  for (const auto& [key, values] : counts)
    out.Paths.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), values, lostAt[std::get<0>(key)]});
  std::stable_sort(out.Paths.begin(), out.Paths.end(),
                   [](const TKeptElsewhere& x, const TKeptElsewhere& y) { return x.Values > y.Values; });
  // Records whose every loss at an entry was found.
  out.CoveredRows.assign(from.RecordCount(), 0);
  for (std::size_t k = 0; k < lost.size();) {
    std::size_t end = k;
    bool all = true;
    for (; end < lost.size() && lost[end].Row == lost[k].Row && lost[end].Record == lost[k].Record; ++end)
      all = all && lost[end].Found;
    if (all) ++out.CoveredRows[lost[k].Record];
    k = end;
  }
  return out;
}

}  // namespace tagmetry
