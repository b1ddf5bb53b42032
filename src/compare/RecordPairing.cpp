#include "RecordPairing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <unordered_map>
#include <thread>

#include "SideBySide.h"
#include "ValueForms.h"

namespace tagmetry {

namespace {

void LabelKeyInto(std::string_view label, std::string& key) {
  key.clear();
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    const bool afterDigit = !key.empty() && key.back() >= '0' && key.back() <= '9';
    if (c == '0' && !afterDigit && i + 1 < label.size() && std::isdigit(static_cast<unsigned char>(label[i + 1])))
      continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
}

}  // namespace

std::string LabelKey(std::string_view label) {
  std::string key;
  LabelKeyInto(label, key);
  return key;
}

namespace {

using TIndex = std::uint32_t;

// A label key by a hash of it (LabelKey); 0 for an empty label.
std::uint64_t LabelHash(std::string_view label, std::string& scratch) {
  LabelKeyInto(label, scratch);
  return scratch.empty() ? 0 : ValueHash(scratch) | 1;
}

// Indexes by nonzero 64-bit keys (hashes), open addressed and at most half
// full, so that a look-up reads a slot or two.
class THashIndex {
 public:
  explicit THashIndex(std::size_t expected) {
    std::size_t slots = 1024;
    while (slots < 2 * expected) slots <<= 1;
    FKeys.assign(slots, 0);
    FValues.assign(slots, 0);
  }
  // The index of `key`, or kNoRecord.
  TIndex Find(std::uint64_t key) const {
    for (std::size_t s = Slot(key);; s = (s + 1) & (FKeys.size() - 1)) {
      if (FKeys[s] == key) return FValues[s];
      if (FKeys[s] == 0) return kNoRecord;
    }
  }
  // The index of `key`, given `value` when it had none; whether it was given.
  std::pair<TIndex, bool> Insert(std::uint64_t key, TIndex value) {
    if (const TIndex had = Find(key); had != kNoRecord) return {had, false};
    if (2 * (FSize + 1) > FKeys.size()) Grow();
    Place(key, value);
    ++FSize;
    return {value, true};
  }

 private:
  std::size_t Slot(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (FKeys.size() - 1);
  }
  void Place(std::uint64_t key, TIndex value) {
    std::size_t s = Slot(key);
    while (FKeys[s]) s = (s + 1) & (FKeys.size() - 1);
    FKeys[s] = key;
    FValues[s] = value;
  }
  void Grow() {
    std::vector<std::uint64_t> keys(FKeys.size() * 2, 0);
    std::vector<TIndex> values(keys.size(), 0);
    keys.swap(FKeys);
    values.swap(FValues);
    for (std::size_t s = 0; s < keys.size(); ++s)
      if (keys[s]) Place(keys[s], values[s]);
  }
  std::vector<std::uint64_t> FKeys;  // 0: a free slot
  std::vector<TIndex> FValues;
  std::size_t FSize = 0;
};

struct TSide {
  const TFileValues& File;
  std::vector<std::uint64_t> Labels;  // label key hash per record
  THashIndex ByLabel;                 // of records alike, the first
  explicit TSide(const TFileValues& file) : File(file), ByLabel(file.RecordCount()) {
    std::string scratch;
    Labels.resize(file.RecordCount());
    for (TIndex r = 0; r < file.RecordCount(); ++r) {
      Labels[r] = LabelHash(file.RecordLabel(r), scratch);
      if (Labels[r]) ByLabel.Insert(Labels[r], r);
    }
  }
  // The first record of a label key hash, or kNoRecord.
  TIndex Find(std::uint64_t label) const { return label ? ByLabel.Find(label) : kNoRecord; }
};

// Records with a key not yet paired, by key, each key's in record order.
std::vector<std::pair<std::uint64_t, TIndex>> Unpaired(const std::vector<std::uint64_t>& keys,
                                                       const std::vector<TIndex>& partner) {
  std::vector<std::pair<std::uint64_t, TIndex>> out;
  for (TIndex r = 0; r < keys.size(); ++r)
    if (keys[r] && partner[r] == kNoRecord) out.emplace_back(keys[r], r);
  std::sort(out.begin(), out.end());
  return out;
}

// Records not yet paired, grouped by key on both sides: per key how many of
// each side are left and the XOR of their indexes, which is the record itself
// once one is left. Groups that changed are listed until the next look, so
// that a round looks only at those.
class TKeyGroups {
 public:
  explicit TKeyGroups(std::size_t records) : FIndex(records) {}
  void Add(std::size_t side, std::uint64_t key, TIndex r) {
    if (!key) return;
    TGroup& g = Touch(key);
    ++g.Count[side];
    g.Xor[side] ^= r;
  }
  void Remove(std::size_t side, std::uint64_t key, TIndex r) {
    if (!key) return;
    TGroup& g = Touch(key);
    --g.Count[side];
    g.Xor[side] ^= r;
  }
  // Some record of `side` not yet paired has the key.
  bool Has(std::size_t side, std::uint64_t key) const {
    const TIndex g = key ? FIndex.Find(key) : kNoRecord;
    return g != kNoRecord && FGroups[g].Count[side] > 0;
  }
  // The one record of each side of every key left with one on each side,
  // of the keys whose groups changed since the last call.
  std::vector<std::pair<TIndex, TIndex>> Unique() {
    std::vector<std::pair<TIndex, TIndex>> out;
    for (TIndex g : FTouched) {
      FGroups[g].Touched = false;
      if (FGroups[g].Count[0] == 1 && FGroups[g].Count[1] == 1) out.emplace_back(FGroups[g].Xor[0], FGroups[g].Xor[1]);
    }
    FTouched.clear();
    return out;
  }

 private:
  struct TGroup {
    TIndex Count[2] = {0, 0}, Xor[2] = {0, 0};
    bool Touched = false;
  };
  TGroup& Touch(std::uint64_t key) {
    const auto [g, added] = FIndex.Insert(key, static_cast<TIndex>(FGroups.size()));
    if (added) FGroups.emplace_back();
    if (!FGroups[g].Touched) {
      FGroups[g].Touched = true;
      FTouched.push_back(g);
    }
    return FGroups[g];
  }
  THashIndex FIndex;  // key to group
  std::vector<TGroup> FGroups;
  std::vector<TIndex> FTouched;
};

// Each record's neighbours: the records it links to and those linking to it,
// by the place of the link (cut to 32 bits: places are few), sorted by place
// and record.
struct TNeighbours {
  std::vector<std::size_t> Begin;                    // per record, and one past the last
  std::vector<std::pair<std::uint32_t, TIndex>> Of;  // place, record
  TNeighbours(const TSide& side, const TRecordContent& content, TIndex records) {
    // Each link once: its place and target, in the order of the records.
    std::vector<std::pair<std::uint32_t, TIndex>> links;
    std::vector<std::size_t> linksEnd(records, 0);
    Begin.assign(std::size_t{records} + 1, 0);
    std::string scratch;
    for (TIndex r = 0; r < records; ++r) {
      if (r < content.Count())
        content.EachLink(r, [&](std::uint64_t place, std::string_view label) {
          const TIndex to = side.Find(LabelHash(label, scratch));
          if (to == kNoRecord || to == r) return;
          links.emplace_back(static_cast<std::uint32_t>(place ^ (place >> 32)), to);
          ++Begin[r + 1];
          ++Begin[to + 1];
        });
      linksEnd[r] = links.size();
    }
    for (std::size_t r = 1; r < Begin.size(); ++r) Begin[r] += Begin[r - 1];
    Of.resize(Begin.back());
    std::vector<std::size_t> next(Begin.begin(), Begin.end() - 1);
    std::size_t l = 0;
    for (TIndex r = 0; r < records; ++r)
      for (; l < linksEnd[r]; ++l) {
        const auto [place, to] = links[l];
        Of[next[r]++] = {place, to};
        Of[next[to]++] = {~place, r};  // the link seen from its target
      }
    for (TIndex r = 0; r < records; ++r) {
      const auto first = Of.begin() + static_cast<std::ptrdiff_t>(Begin[r]);
      const auto last = Of.begin() + static_cast<std::ptrdiff_t>(Begin[r + 1]);
      std::sort(first, last);
    }
  }
  template <class F>
  void Each(TIndex r, F f) const {
    for (std::size_t k = Begin[r]; k < Begin[r + 1]; ++k) f(Of[k].second);
  }
};

// The state of the pairing both ways, with each record's key in this round.
struct TPairing {
  std::vector<TIndex> OfA, OfB;
  std::vector<std::uint64_t> KeyA, KeyB;
  std::size_t Count = 0;
  // Paired since the keys were last brought up to date.
  std::vector<TIndex> FreshA, FreshB;
  // Records not yet paired by every line alike, and by their key once keyed.
  const std::vector<std::uint64_t>&WholeA, &WholeB;
  TKeyGroups Whole, Keys;
  bool Keyed = false;
  // Records around which a pairing or a key changed since links were last
  // looked at, on each side.
  const TNeighbours &LinksA, &LinksB;
  std::vector<TIndex> DirtyA, DirtyB;
  std::vector<bool> IsDirtyA, IsDirtyB;

  TPairing(const std::vector<std::uint64_t>& wholeA, const std::vector<std::uint64_t>& wholeB,
           const TNeighbours& linksA, const TNeighbours& linksB)
      : OfA(wholeA.size(), kNoRecord),
        OfB(wholeB.size(), kNoRecord),
        WholeA(wholeA),
        WholeB(wholeB),
        Whole(wholeA.size() + wholeB.size()),
        Keys(wholeA.size() + wholeB.size()),
        LinksA(linksA),
        LinksB(linksB),
        IsDirtyA(wholeA.size(), false),
        IsDirtyB(wholeB.size(), false) {
    for (TIndex r = 0; r < OfA.size(); ++r) Whole.Add(0, WholeA[r], r);
    for (TIndex r = 0; r < OfB.size(); ++r) Whole.Add(1, WholeB[r], r);
  }
  void Pair(TIndex a, TIndex b) {
    OfA[a] = b;
    OfB[b] = a;
    ++Count;
    FreshA.push_back(a);
    FreshB.push_back(b);
    Whole.Remove(0, WholeA[a], a);
    Whole.Remove(1, WholeB[b], b);
    if (Keyed) {
      Keys.Remove(0, KeyA[a], a);
      Keys.Remove(1, KeyB[b], b);
    }
    MarkAround(0, a);
    MarkAround(1, b);
  }
  // The keys as first set, for the records not yet paired.
  void KeysSet() {
    for (TIndex r = 0; r < OfA.size(); ++r)
      if (OfA[r] == kNoRecord) Keys.Add(0, KeyA[r], r);
    for (TIndex r = 0; r < OfB.size(); ++r)
      if (OfB[r] == kNoRecord) Keys.Add(1, KeyB[r], r);
    Keyed = true;
  }
  // Record `r` of `side` was keyed anew; it had key `was`.
  void Rekeyed(std::size_t side, TIndex r, std::uint64_t was) {
    if ((side == 0 ? OfA : OfB)[r] == kNoRecord) {
      Keys.Remove(side, was, r);
      Keys.Add(side, (side == 0 ? KeyA : KeyB)[r], r);
    }
    MarkAround(side, r);
  }
  void MarkAround(std::size_t side, TIndex r) {
    std::vector<TIndex>& dirty = side == 0 ? DirtyA : DirtyB;
    std::vector<bool>& is = side == 0 ? IsDirtyA : IsDirtyB;
    const auto mark = [&](TIndex n) {
      if (is[n]) return;
      is[n] = true;
      dirty.push_back(n);
    };
    mark(r);
    (side == 0 ? LinksA : LinksB).Each(r, mark);
  }
  // Pairing `a` with `b` goes against content when their keys differ and a
  // record not yet paired on the other side has the same content as either.
  bool AgainstContent(TIndex a, TIndex b) const {
    if (KeyA[a] && KeyA[a] == KeyB[b]) return false;
    return (KeyA[a] && Keys.Has(1, KeyA[a])) || (KeyB[b] && Keys.Has(0, KeyB[b]));
  }
};

// Walks two lists sorted by key side by side, handing `f` the records of
// each key both lists have, as many of each as `f` asks for: each group's
// records from `a` and `b` as [begin, end) ranges.
template <class F>
void EachKeyGroup(const std::vector<std::pair<std::uint64_t, TIndex>>& a,
                  const std::vector<std::pair<std::uint64_t, TIndex>>& b, F f) {
  for (std::size_t i = 0, j = 0; i < a.size();) {
    const std::uint64_t key = a[i].first;
    const std::size_t i0 = i;
    while (i < a.size() && a[i].first == key) ++i;
    while (j < b.size() && b[j].first < key) ++j;
    const std::size_t j0 = j;
    while (j < b.size() && b[j].first == key) ++j;
    if (j > j0) f(i0, i, j0, j);
  }
}

// The records of each key one of which each list has.
template <class F>
void EachUniqueKey(const std::vector<std::pair<std::uint64_t, TIndex>>& a,
                   const std::vector<std::pair<std::uint64_t, TIndex>>& b, F f) {
  EachKeyGroup(a, b, [&](std::size_t i0, std::size_t i, std::size_t j0, std::size_t j) {
    if (i - i0 == 1 && j - j0 == 1) f(a[i0].second, b[j0].second);
  });
}

// Pairs the records whose key one record on each side has, of the keys
// whose records changed since the last look.
void PairByKeys(TPairing& p, TKeyGroups& groups) {
  for (const auto& [a, b] : groups.Unique()) p.Pair(a, b);
}

// What paired records' links say of records not yet paired: a paired
// record and its partner link (or are linked from) in the same place to
// records of a type, one on each side, or one of a type and content on each
// side. A paired record's say changes only when a record around it or its
// partner pairs or is keyed anew, so only those are looked at again.
class TLinkEvidence {
 public:
  TLinkEvidence(const TNeighbours& na, const TNeighbours& nb, const std::vector<TIndex>& typeA,
                const std::vector<TIndex>& typeB)
      : FNa(na), FNb(nb), FTypeA(typeA), FTypeB(typeB) {}

  // Pairs records not yet paired that paired records' links point to, where
  // no other paired record's links say otherwise. True when any pair was made.
  bool Pair(TPairing& p) {
    // The records whose say may have changed.
    for (TIndex w : p.DirtyB) {
      p.IsDirtyB[w] = false;
      const TIndex a = p.OfB[w];
      if (a != kNoRecord && !p.IsDirtyA[a]) {
        p.IsDirtyA[a] = true;
        p.DirtyA.push_back(a);
      }
    }
    p.DirtyB.clear();
    std::vector<std::pair<TIndex, TIndex>> said;
    for (TIndex a : p.DirtyA) {
      p.IsDirtyA[a] = false;
      if (auto it = FSaid.find(a); it != FSaid.end()) {
        for (const auto& pair : it->second) Count(pair, -1);
        FSaid.erase(it);
      }
      if (p.OfA[a] == kNoRecord) continue;
      said.clear();
      Say(p, a, said);
      if (said.empty()) continue;
      std::sort(said.begin(), said.end());
      said.erase(std::unique(said.begin(), said.end()), said.end());
      for (const auto& pair : said) Count(pair, +1);
      FSaid.emplace(a, said);
    }
    p.DirtyA.clear();
    if (FFound.empty()) return false;
    std::vector<std::pair<TIndex, TIndex>> found;
    found.reserve(FFound.size());
    for (const auto& [pair, n] : FFound) found.emplace_back(static_cast<TIndex>(pair >> 32), static_cast<TIndex>(pair));
    // A record with two different partners in the evidence stays unpaired.
    std::sort(found.begin(), found.end());
    std::vector<TIndex> doubtA, doubtB;
    for (std::size_t k = 1; k < found.size(); ++k)
      if (found[k].first == found[k - 1].first) doubtA.push_back(found[k].first);
    std::vector<std::pair<TIndex, TIndex>> byB(found.size());
    std::transform(found.begin(), found.end(), byB.begin(), [](const auto& x) { return std::make_pair(x.second, x.first); });
    std::sort(byB.begin(), byB.end());
    for (std::size_t k = 1; k < byB.size(); ++k)
      if (byB[k].first == byB[k - 1].first) doubtB.push_back(byB[k].first);
    const auto doubted = [](const std::vector<TIndex>& doubt, TIndex r) {
      return std::binary_search(doubt.begin(), doubt.end(), r);
    };
    std::vector<std::pair<TIndex, TIndex>> pairs;
    for (const auto& [a, b] : found)
      // (What is said of records paired since is read again: never stale.)
      if (!doubted(doubtA, a) && !doubted(doubtB, b) && !p.AgainstContent(a, b) && p.OfA[a] == kNoRecord &&
          p.OfB[b] == kNoRecord)
        pairs.emplace_back(a, b);
    for (const auto& [a, b] : pairs) p.Pair(a, b);
    return !pairs.empty();
  }

 private:
  void Count(std::pair<TIndex, TIndex> pair, int by) {
    const std::uint64_t k = std::uint64_t{pair.first} << 32 | pair.second;
    if (by > 0) {
      ++FFound[k];
    } else if (--FFound[k] == 0) {
      FFound.erase(k);
    }
  }
  // What paired record `a`'s links and its partner's say.
  void Say(const TPairing& p, TIndex a, std::vector<std::pair<TIndex, TIndex>>& found) {
    const TNeighbours &na = FNa, &nb = FNb;
    const TIndex b = p.OfA[a];
    std::vector<std::pair<TIndex, TIndex>>& ua = FUa;
    std::vector<std::pair<TIndex, TIndex>>& ub = FUb;
    std::vector<std::pair<std::uint64_t, TIndex>>& ka = FKa;
    std::vector<std::pair<std::uint64_t, TIndex>>& kb = FKb;
    std::size_t i = na.Begin[a], j = nb.Begin[b];
    const std::size_t iEnd = na.Begin[a + 1], jEnd = nb.Begin[b + 1];
    while (i < iEnd && j < jEnd) {
      const std::uint32_t place = na.Of[i].first;
      if (nb.Of[j].first < place) {
        ++j;
        continue;
      }
      ua.clear();
      // A record linked twice from one place counts once.
      for (; i < iEnd && na.Of[i].first == place; ++i)
        if (p.OfA[na.Of[i].second] == kNoRecord && (ua.empty() || ua.back().second != na.Of[i].second))
          ua.emplace_back(FTypeA[na.Of[i].second], na.Of[i].second);
      if (nb.Of[j].first != place) continue;
      ub.clear();
      for (; j < jEnd && nb.Of[j].first == place; ++j)
        if (p.OfB[nb.Of[j].second] == kNoRecord && (ub.empty() || ub.back().second != nb.Of[j].second))
          ub.emplace_back(FTypeB[nb.Of[j].second], nb.Of[j].second);
      if (ua.empty() || ub.empty()) continue;
      // Per type, one on each side; else per type and content.
      std::sort(ua.begin(), ua.end());
      std::sort(ub.begin(), ub.end());
      for (std::size_t x = 0, y = 0; x < ua.size();) {
        const TIndex type = ua[x].first;
        const std::size_t x0 = x;
        while (x < ua.size() && ua[x].first == type) ++x;
        while (y < ub.size() && ub[y].first < type) ++y;
        const std::size_t y0 = y;
        while (y < ub.size() && ub[y].first == type) ++y;
        if (x - x0 == 1 && y - y0 == 1) {
          found.emplace_back(ua[x0].second, ub[y0].second);
          continue;
        }
        if (x == x0 || y == y0) continue;
        ka.clear();
        kb.clear();
        for (std::size_t k = x0; k < x; ++k) ka.emplace_back(p.KeyA[ua[k].second], ua[k].second);
        for (std::size_t k = y0; k < y; ++k) kb.emplace_back(p.KeyB[ub[k].second], ub[k].second);
        std::sort(ka.begin(), ka.end());
        std::sort(kb.begin(), kb.end());
        EachUniqueKey(ka, kb, [&](TIndex ra, TIndex rb) { found.emplace_back(ra, rb); });
      }
    }
  }

  const TNeighbours &FNa, &FNb;
  const std::vector<TIndex>&FTypeA, &FTypeB;
  std::unordered_map<TIndex, std::vector<std::pair<TIndex, TIndex>>> FSaid;  // by paired record, what it says
  std::unordered_map<std::uint64_t, std::uint32_t> FFound;                   // every pair said, how many say it
  std::vector<std::pair<TIndex, TIndex>> FUa, FUb;                           // type, record
  std::vector<std::pair<std::uint64_t, TIndex>> FKa, FKb;                    // key, record
};

// The people of each family as it links to them (HUSB, WIFE, CHIL), looked
// up once: where it holds them and the record, or kNoRecord for a link to no
// record, with a hash of the label for a person known by nothing else.
struct TFamilyPeople {
  struct TPerson {
    std::uint64_t Place = 0, Label = 0;
    TIndex At = kNoRecord;
  };
  std::vector<TIndex> Begin;  // per record, and one past the last
  std::vector<TPerson> Of;
  TFamilyPeople(const TSide& side, const TRecordContent& content, const std::vector<TIndex>& typeOf, TIndex family) {
    const std::uint64_t husb = TRecordContent::PlaceOf("HUSB"), wife = TRecordContent::PlaceOf("WIFE"),
                        chil = TRecordContent::PlaceOf("CHIL");
    const std::uint64_t unknown = ValueHash("?");
    std::string scratch;
    Begin.assign(typeOf.size() + 1, 0);
    for (TIndex r = 0; r < typeOf.size(); ++r) {
      Begin[r] = static_cast<TIndex>(Of.size());
      if (r >= content.Count() || typeOf[r] != family) continue;
      content.EachLink(r, [&](std::uint64_t place, std::string_view label) {
        if (place != husb && place != wife && place != chil) return;
        Of.push_back({place, ValueHash(label, unknown), side.Find(LabelHash(label, scratch))});
      });
    }
    Begin.back() = static_cast<TIndex>(Of.size());
  }
};

// The record types of both files under one numbering: the reference's, then
// the other's own.
struct TTypes {
  std::vector<std::string> Names;
  std::vector<TIndex> OfA, OfB;  // per record of each file, its type
  TTypes(const TFileValues& a, const TFileValues& b) {
    std::map<std::string_view, TIndex> index;
    const auto number = [&](const TFileValues& f, std::vector<TIndex>& of) {
      std::vector<TIndex> types(f.TypeCount());
      for (TIndex t = 0; t < f.TypeCount(); ++t) {
        auto [it, added] = index.emplace(f.TypeName(t), static_cast<TIndex>(Names.size()));
        if (added) Names.emplace_back(f.TypeName(t));
        types[t] = it->second;
      }
      of.resize(f.RecordCount());
      for (TIndex r = 0; r < f.RecordCount(); ++r) of[r] = types[f.RecordTypeIndex(r)];
    };
    number(a, OfA);
    number(b, OfB);
  }
  // A type by its name, or kNoRecord when neither file has it.
  TIndex Of(std::string_view name) const {
    auto it = std::find(Names.begin(), Names.end(), name);
    return it == Names.end() ? kNoRecord : static_cast<TIndex>(it - Names.begin());
  }
};

}  // namespace

TRecordPairs PairRecords(const TFileValues& reference, const TFileValues& other) {
  // The two sides' label indexes and the types side by side.
  std::optional<TSide> sideA, sideB;
  std::optional<TTypes> typesOf;
  RunSideBySide(3, std::max(1u, std::thread::hardware_concurrency()), [&](std::size_t job) {
    if (job == 0) sideA.emplace(reference);
    if (job == 1) sideB.emplace(other);
    if (job == 2) typesOf.emplace(reference, other);
  });
  const TSide &a = *sideA, &b = *sideB;
  const TTypes& types = *typesOf;
  const TRecordContent& ca = reference.Content();
  const TRecordContent& cb = other.Content();
  const TIndex na = reference.RecordCount(), nb = other.RecordCount();
  const TIndex fam = types.Of("FAM");
  std::optional<TNeighbours> linksA, linksB;
  std::optional<TFamilyPeople> peopleA, peopleB;
  RunSideBySide(2, std::max(1u, std::thread::hardware_concurrency()), [&](std::size_t side) {
    if (side == 0) {
      linksA.emplace(a, ca, na);
      peopleA.emplace(a, ca, types.OfA, fam);
    } else {
      linksB.emplace(b, cb, nb);
      peopleB.emplace(b, cb, types.OfB, fam);
    }
  });
  TRecordPairs result;
  // Every line alike first (families by their people only).
  std::vector<std::uint64_t> wholeA(na, 0), wholeB(nb, 0);
  for (TIndex r = 0; r < na && r < ca.Count(); ++r)
    if (types.OfA[r] != fam) wholeA[r] = ca.WholeKey(r);
  for (TIndex r = 0; r < nb && r < cb.Count(); ++r)
    if (types.OfB[r] != fam) wholeB[r] = cb.WholeKey(r);
  TPairing p(wholeA, wholeB, *linksA, *linksB);
  TLinkEvidence evidence(*linksA, *linksB, types.OfA, types.OfB);

  // A family's key: its marriage date and its people, as reference records
  // (the other file's through the pairing) once paired, else by what each is
  // and where the family holds them.
  const auto familyKey = [&](const TFamilyPeople& family, const TRecordContent& content, TIndex r, bool otherSide,
                             std::vector<std::uint64_t>& people) -> std::uint64_t {
    people.clear();
    for (TIndex k = family.Begin[r]; k < family.Begin[r + 1]; ++k) {
      const auto [place, label, at] = family.Of[k];
      const TIndex person = at == kNoRecord ? kNoRecord : otherSide ? p.OfB[at] : at;
      const bool known = person != kNoRecord && (otherSide || p.OfA[person] != kNoRecord);
      // A person not yet paired by what the person is; a link to no record
      // by its label.
      const std::uint64_t personKey = at == kNoRecord || at >= content.Count() ? 0 : content.Key(at);
      people.push_back(known ? (std::uint64_t{person} << 1 | 1) : personKey ? (place ^ personKey) << 1 : label << 1);
    }
    if (people.empty()) return 0;
    std::sort(people.begin(), people.end());
    std::uint64_t h = content.Key(r);
    for (std::uint64_t person : people) {
      h = (h ^ person) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 31;
    }
    return h | 1;
  };
  // Only a family's key changes with the pairing, and only when one of its
  // people pairs: after the first time, just the families around records
  // paired since are keyed again.
  bool keyed = false;
  std::vector<std::pair<TIndex, std::uint64_t>> rekeyed[2];  // per side: record, key it had
  const auto setKeys = [&] {
    if (!keyed) {
      p.KeyA.assign(na, 0);
      p.KeyB.assign(nb, 0);
    }
    // Keyed again, a few families: not worth a thread.
    RunSideBySide(2, keyed ? 1u : std::max(1u, std::thread::hardware_concurrency()), [&](std::size_t side) {
      std::vector<std::uint64_t> people;
      const bool otherSide = side == 1;
      const TFamilyPeople& s = otherSide ? *peopleB : *peopleA;
      const TRecordContent& c = otherSide ? cb : ca;
      const std::vector<TIndex>& typeOf = otherSide ? types.OfB : types.OfA;
      const TNeighbours& links = otherSide ? *linksB : *linksA;
      std::vector<std::uint64_t>& key = otherSide ? p.KeyB : p.KeyA;
      std::vector<TIndex>& fresh = otherSide ? p.FreshB : p.FreshA;
      const TIndex n = otherSide ? nb : na;
      const auto keyOf = [&](TIndex r) {
        if (r >= c.Count() || typeOf[r] != fam) return;
        const std::uint64_t was = key[r];
        key[r] = familyKey(s, c, r, otherSide, people);
        if (key[r] != was) rekeyed[side].emplace_back(r, was);
      };
      if (!keyed) {
        for (TIndex r = 0; r < n && r < c.Count(); ++r)
          key[r] = typeOf[r] == fam ? familyKey(s, c, r, otherSide, people) : c.Key(r);
      } else {
        for (TIndex r : fresh) {
          keyOf(r);  // a family that holds itself
          for (std::size_t k = links.Begin[r]; k < links.Begin[r + 1]; ++k) keyOf(links.Of[k].second);
        }
      }
      fresh.clear();
    });
    if (!keyed) p.KeysSet();
    keyed = true;
    for (std::size_t side = 0; side < 2; ++side) {
      for (const auto& [r, was] : rekeyed[side]) p.Rekeyed(side, r, was);
      rekeyed[side].clear();
    }
  };
  // Content, then the links of what content paired, until neither pairs more.
  const auto settle = [&] {
    for (;;) {
      const std::size_t before = p.Count;
      PairByKeys(p, p.Whole);
      setKeys();
      PairByKeys(p, p.Keys);
      if (p.Count != before) setKeys();
      evidence.Pair(p);
      if (p.Count == before) break;
    }
  };
  settle();

  // Labels are trusted for a type where most records paired so far kept
  // them, or none could be paired: they pair what is left of the same label,
  // unless content says a record belongs with another.
  std::vector<std::pair<std::int64_t, std::int64_t>> labelsKept(types.Names.size());  // per type: kept, paired
  for (TIndex r = 0; r < na; ++r)
    if (p.OfA[r] != kNoRecord) {
      auto& k = labelsKept[types.OfA[r]];
      ++k.second;
      if (a.Labels[r] == b.Labels[p.OfA[r]]) ++k.first;
    }
  {
    std::vector<std::pair<TIndex, TIndex>> byLabel;
    for (TIndex r = 0; r < na; ++r) {
      if (p.OfA[r] != kNoRecord || !a.Labels[r]) continue;
      const auto& k = labelsKept[types.OfA[r]];
      if (k.first * 10 < k.second * 9) continue;
      const TIndex it = b.Find(a.Labels[r]);
      if (it == kNoRecord || p.OfB[it] != kNoRecord || types.OfB[it] != types.OfA[r]) continue;
      if (p.AgainstContent(r, it)) continue;
      byLabel.emplace_back(r, it);
    }
    for (const auto& [ra, rb] : byLabel)
      if (p.OfB[rb] == kNoRecord) p.Pair(ra, rb);
  }
  settle();

  // A record type with one record in each file (HEAD) pairs it.
  // Per type: how many records each file has (2 for more than one), and the last.
  std::vector<std::pair<TIndex, TIndex>> onlyA(types.Names.size(), {0, kNoRecord}),
      onlyB(types.Names.size(), {0, kNoRecord});
  for (TIndex r = 0; r < na; ++r) onlyA[types.OfA[r]] = {std::min<TIndex>(onlyA[types.OfA[r]].first + 1, 2), r};
  for (TIndex r = 0; r < nb; ++r) onlyB[types.OfB[r]] = {std::min<TIndex>(onlyB[types.OfB[r]].first + 1, 2), r};
  for (std::size_t t = 0; t < types.Names.size(); ++t) {
    const auto [countA, ra] = onlyA[t];
    const auto [countB, rb] = onlyB[t];
    if (countA == 1 && countB == 1 && p.OfA[ra] == kNoRecord && p.OfB[rb] == kNoRecord) p.Pair(ra, rb);
  }
  settle();

  // Twins: records alike line for line (families in their people) and in
  // how they are linked to the rest, near and far, as paired so far: each
  // record's mark takes in its neighbours' marks, round by round, until the
  // marks tell no more records apart. Nothing can tell twins apart and
  // whichever partner each gets, the comparison reads the same, so they pair
  // in file order.
  for (;;) {
    const std::size_t before = p.Count;
    std::vector<std::uint64_t> markA(na, 0), markB(nb, 0);
    const auto start = [&](const std::vector<std::uint64_t>& whole, const std::vector<std::uint64_t>& key,
                           const std::vector<TIndex>& type, std::vector<std::uint64_t>& mark) {
      for (TIndex r = 0; r < mark.size(); ++r)
        mark[r] = (whole[r] ? whole[r] : key[r] ? key[r] : ValueHash(types.Names[type[r]])) | 1;
    };
    start(wholeA, p.KeyA, types.OfA, markA);
    start(wholeB, p.KeyB, types.OfB, markB);
    // A round: each record not yet paired marked anew; how many marks differ.
    const auto round = [&](const std::vector<std::uint64_t>& mark, const std::vector<TIndex>& partner,
                           const TNeighbours& links, bool otherSide, std::vector<std::uint64_t>& next) {
      next = mark;
      std::vector<std::uint64_t> around;
      for (TIndex r = 0; r < partner.size(); ++r) {
        if (partner[r] != kNoRecord) continue;
        around.clear();
        for (std::size_t k = links.Begin[r]; k < links.Begin[r + 1]; ++k) {
          const TIndex n = links.Of[k].second;
          const TIndex ref = partner[n] == kNoRecord ? kNoRecord : otherSide ? partner[n] : n;
          const std::uint64_t token = ref != kNoRecord ? (std::uint64_t{ref} << 1 | 1) : mark[n] << 1;
          around.push_back((token ^ links.Of[k].first) * 0x9E3779B97F4A7C15ull);
        }
        std::sort(around.begin(), around.end());
        std::uint64_t h = mark[r];
        for (std::uint64_t x : around) h = ((h ^ x) * 0xBF58476D1CE4E5B9ull) ^ (h >> 31);
        next[r] = h | 1;
      }
      std::vector<std::uint64_t> distinct;
      for (TIndex r = 0; r < partner.size(); ++r)
        if (partner[r] == kNoRecord) distinct.push_back(next[r]);
      std::sort(distinct.begin(), distinct.end());
      return static_cast<std::size_t>(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    };
    std::size_t kinds = 0;
    for (std::vector<std::uint64_t> nextA, nextB;;) {
      const std::size_t now = round(markA, p.OfA, *linksA, false, nextA) + round(markB, p.OfB, *linksB, true, nextB);
      markA.swap(nextA);
      markB.swap(nextB);
      if (now <= kinds) break;
      kinds = now;
    }
    // Twins whose neighbours are all paired pair at once; of twins linked to
    // others not yet paired, one pair, whose links then settle the others
    // consistently with it.
    const auto alone = [](const TNeighbours& links, const std::vector<TIndex>& partner, TIndex r) {
      for (std::size_t k = links.Begin[r]; k < links.Begin[r + 1]; ++k)
        if (partner[links.Of[k].second] == kNoRecord) return false;
      return true;
    };
    const auto twinsA = Unpaired(markA, p.OfA), twinsB = Unpaired(markB, p.OfB);
    std::pair<TIndex, TIndex> linked{kNoRecord, kNoRecord};
    EachKeyGroup(twinsA, twinsB, [&](std::size_t i0, std::size_t i, std::size_t j0, std::size_t j) {
      for (std::size_t k = 0; k < std::min(i - i0, j - j0); ++k) {
        const TIndex ra = twinsA[i0 + k].second, rb = twinsB[j0 + k].second;
        if (alone(*linksA, p.OfA, ra) && alone(*linksB, p.OfB, rb))
          p.Pair(ra, rb);
        else if (linked.first == kNoRecord)
          linked = {ra, rb};
      }
    });
    if (p.Count == before && linked.first != kNoRecord) p.Pair(linked.first, linked.second);
    if (p.Count == before) break;
    settle();
  }

  // Records left alike in content on both sides are ambiguous, as many on
  // each side as the smaller side has; the rest of a side is gone or new.
  std::vector<bool> ambiguousA(na, false), ambiguousB(nb, false);
  {
    const auto groupsA = Unpaired(p.KeyA, p.OfA), groupsB = Unpaired(p.KeyB, p.OfB);
    EachKeyGroup(groupsA, groupsB, [&](std::size_t i0, std::size_t i, std::size_t j0, std::size_t j) {
      const std::size_t alike = std::min(i - i0, j - j0);
      for (std::size_t k = 0; k < alike; ++k) {
        ambiguousA[groupsA[i0 + k].second] = true;
        ambiguousB[groupsB[j0 + k].second] = true;
      }
    });
  }
  result.OfReference = p.OfA;
  result.AmbiguousOfReference = ambiguousA;
  result.AmbiguousOfOther = ambiguousB;

  // The counts per record type, of records with a label or paired with one.
  std::vector<TRecordMatch> matches(types.Names.size());
  std::vector<bool> seen(types.Names.size(), false);
  const auto ref = [](const TFileValues& f, TIndex r) {
    return TRecordRef{std::string(f.RecordLabel(r)), r < f.Content().Count() ? f.Content().Name(r) : std::string()};
  };
  for (TIndex r = 0; r < na; ++r) {
    const TIndex partner = p.OfA[r];
    if (reference.RecordLabel(r).empty() && (partner == kNoRecord || other.RecordLabel(partner).empty())) continue;
    TRecordMatch& m = matches[types.OfA[r]];
    seen[types.OfA[r]] = true;
    ++m.Records;
    if (partner != kNoRecord) {
      ++m.Matched;
      if (reference.RecordLabel(r) != other.RecordLabel(partner)) {
        ++m.Relabelled;
        m.Pairs.emplace_back(reference.RecordLabel(r), other.RecordLabel(partner));
      }
    } else if (ambiguousA[r]) {
      ++m.Ambiguous;
      if (m.AmbiguousFirst.size() < kFirstRecords) m.AmbiguousFirst.push_back(ref(reference, r));
    } else {
      ++m.Gone;
      if (m.GoneFirst.size() < kFirstRecords) m.GoneFirst.push_back(ref(reference, r));
    }
  }
  for (TIndex r = 0; r < nb; ++r) {
    const TIndex partner = p.OfB[r];
    if (other.RecordLabel(r).empty() && (partner == kNoRecord || reference.RecordLabel(partner).empty())) continue;
    TRecordMatch& m = matches[types.OfB[r]];
    seen[types.OfB[r]] = true;
    ++m.OtherRecords;
    if (partner != kNoRecord || ambiguousB[r]) continue;  // counted with the reference's
    ++m.New;
    if (m.NewFirst.size() < kFirstRecords) m.NewFirst.push_back(ref(other, r));
  }
  // By type name.
  std::vector<TIndex> order;
  for (TIndex t = 0; t < types.Names.size(); ++t)
    if (seen[t]) order.push_back(t);
  std::sort(order.begin(), order.end(), [&](TIndex x, TIndex y) { return types.Names[x] < types.Names[y]; });
  for (TIndex t : order) {
    matches[t].Type = types.Names[t];
    result.Types.push_back(std::move(matches[t]));
  }
  return result;
}

}  // namespace tagmetry
