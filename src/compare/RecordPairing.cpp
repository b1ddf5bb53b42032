#include "RecordPairing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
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

struct TSide {
  const TFileValues& File;
  std::vector<std::uint64_t> Labels;                   // label key hash per record
  std::vector<std::pair<std::uint64_t, TIndex>> ByLabel;  // sorted; of records alike, the first
  explicit TSide(const TFileValues& file) : File(file) {
    std::string scratch;
    Labels.resize(file.RecordCount());
    for (TIndex r = 0; r < file.RecordCount(); ++r) {
      Labels[r] = LabelHash(file.RecordLabel(r), scratch);
      if (Labels[r]) ByLabel.emplace_back(Labels[r], r);
    }
    std::sort(ByLabel.begin(), ByLabel.end());
    ByLabel.erase(std::unique(ByLabel.begin(), ByLabel.end(),
                              [](const auto& x, const auto& y) { return x.first == y.first; }),
                  ByLabel.end());
  }
  // The first record of a label key hash, or kNoRecord.
  TIndex Find(std::uint64_t label) const {
    auto it = std::lower_bound(ByLabel.begin(), ByLabel.end(), std::make_pair(label, TIndex{0}));
    return it != ByLabel.end() && it->first == label ? it->second : kNoRecord;
  }
};

// Records with a key, by key, each key's in record order.
std::vector<std::pair<std::uint64_t, TIndex>> ByKey(const std::vector<std::uint64_t>& keys,
                                                    const std::vector<bool>& skip, bool skipWhenSet,
                                                    const std::vector<TIndex>* pairs) {
  std::vector<std::pair<std::uint64_t, TIndex>> out;
  for (TIndex r = 0; r < keys.size(); ++r) {
    if (!keys[r]) continue;
    if (pairs ? (*pairs)[r] != kNoRecord : skip[r] == skipWhenSet) continue;
    out.emplace_back(keys[r], r);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Pairs the records of the given types by their keys: one on each side with
// a key pair; of several alike, those whose labels agree.
void PairByKeys(const TSide& a, const TSide& b, const std::vector<std::uint64_t>& keyA,
                const std::vector<std::uint64_t>& keyB, std::vector<TIndex>& pairs, std::vector<bool>& pairedB,
                std::vector<bool>& ambiguousA, std::vector<bool>& ambiguousB) {
  std::vector<std::pair<std::uint64_t, TIndex>> groupsA, groupsB;
  RunSideBySide(2, std::max(1u, std::thread::hardware_concurrency()), [&](std::size_t side) {
    if (side == 0) groupsA = ByKey(keyA, pairedB, true, &pairs);
    if (side == 1) groupsB = ByKey(keyB, pairedB, true, nullptr);
  });
  std::vector<TIndex> as, bs;
  std::vector<std::pair<std::uint64_t, TIndex>> byLabel;
  for (std::size_t i = 0, j = 0; i < groupsA.size();) {
    const std::uint64_t key = groupsA[i].first;
    as.clear();
    for (; i < groupsA.size() && groupsA[i].first == key; ++i) as.push_back(groupsA[i].second);
    while (j < groupsB.size() && groupsB[j].first < key) ++j;
    bs.clear();
    for (; j < groupsB.size() && groupsB[j].first == key; ++j) bs.push_back(groupsB[j].second);
    if (bs.empty()) continue;
    if (as.size() == 1 && bs.size() == 1) {
      pairs[as[0]] = bs[0];
      pairedB[bs[0]] = true;
      continue;
    }
    // Alike in content: the labels decide, or nothing does.
    byLabel.clear();
    for (TIndex r : bs) byLabel.emplace_back(b.Labels[r], r);
    std::stable_sort(byLabel.begin(), byLabel.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (TIndex r : as) {
      if (!a.Labels[r]) continue;
      auto m = std::lower_bound(byLabel.begin(), byLabel.end(), std::make_pair(a.Labels[r], TIndex{0}),
                                [](const auto& x, const auto& y) { return x.first < y.first; });
      if (m != byLabel.end() && m->first == a.Labels[r] && !pairedB[m->second]) {
        pairs[r] = m->second;
        pairedB[m->second] = true;
      }
    }
    for (TIndex r : as)
      if (pairs[r] == kNoRecord) ambiguousA[r] = true;
    for (TIndex r : bs)
      if (!pairedB[r]) ambiguousB[r] = true;
  }
}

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
  TRecordPairs result;
  result.OfReference.assign(na, kNoRecord);
  std::vector<TIndex>& pairs = result.OfReference;
  std::vector<bool> pairedB(nb, false), ambiguousA(na, false), ambiguousB(nb, false);

  // People and everything else first, families once their people are paired.
  const TIndex fam = types.Of("FAM");
  std::vector<std::uint64_t> keyA(na, 0), keyB(nb, 0);
  for (TIndex r = 0; r < na && r < ca.Count(); ++r)
    if (types.OfA[r] != fam) keyA[r] = ca.Key(r);
  for (TIndex r = 0; r < nb && r < cb.Count(); ++r)
    if (types.OfB[r] != fam) keyB[r] = cb.Key(r);
  PairByKeys(a, b, keyA, keyB, pairs, pairedB, ambiguousA, ambiguousB);

  // A family: its people as reference records (the other file's through the
  // pairing), and its marriage date.
  std::vector<TIndex> ofB(nb, kNoRecord);
  for (TIndex r = 0; r < na; ++r)
    if (pairs[r] != kNoRecord) ofB[pairs[r]] = r;
  const auto familyKey = [](const TSide& side, const TRecordContent& content, TIndex r, bool viaPairs,
                            const std::vector<TIndex>& toRef, std::vector<std::uint64_t>& people,
                            std::string& scratch) -> std::uint64_t {
    // Each person as a token: a reference record, or an unknown label.
    people.clear();
    content.EachLink(r, [&](std::string_view label) {
      const TIndex at = side.Find(LabelHash(label, scratch));
      const TIndex person = at == kNoRecord ? kNoRecord : viaPairs ? toRef[at] : at;
      people.push_back(person == kNoRecord ? ValueHash(label, ValueHash("?")) << 1 : (std::uint64_t{person} << 1 | 1));
    });
    if (people.empty()) return 0;
    std::sort(people.begin(), people.end());
    std::uint64_t h = content.Key(r);
    for (std::uint64_t p : people) {
      h = (h ^ p) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 31;
    }
    return h | 1;
  };
  std::fill(keyA.begin(), keyA.end(), 0);
  std::fill(keyB.begin(), keyB.end(), 0);
  RunSideBySide(2, std::max(1u, std::thread::hardware_concurrency()), [&](std::size_t side) {
    std::vector<std::uint64_t> people;
    std::string scratch;
    if (side == 0)
      for (TIndex r = 0; r < na && r < ca.Count(); ++r)
        if (types.OfA[r] == fam) keyA[r] = familyKey(a, ca, r, false, ofB, people, scratch);
    if (side == 1)
      for (TIndex r = 0; r < nb && r < cb.Count(); ++r)
        if (types.OfB[r] == fam) keyB[r] = familyKey(b, cb, r, true, ofB, people, scratch);
  });
  PairByKeys(a, b, keyA, keyB, pairs, pairedB, ambiguousA, ambiguousB);

  // Where most records paired by content kept their labels, or none could be
  // paired by content, the labels are trusted for the rest: a record whose
  // content changed keeps its partner.
  std::vector<std::pair<std::int64_t, std::int64_t>> labelsKept(types.Names.size());  // per type: kept, paired
  for (TIndex r = 0; r < na; ++r)
    if (pairs[r] != kNoRecord) {
      auto& k = labelsKept[types.OfA[r]];
      ++k.second;
      if (a.Labels[r] == b.Labels[pairs[r]]) ++k.first;
    }
  for (TIndex r = 0; r < na; ++r) {
    if (pairs[r] != kNoRecord || !a.Labels[r]) continue;
    const auto& k = labelsKept[types.OfA[r]];
    if (k.first * 10 < k.second * 9) continue;
    const TIndex it = b.Find(a.Labels[r]);
    if (it == kNoRecord || pairedB[it] || types.OfB[it] != types.OfA[r]) continue;
    pairs[r] = it;
    pairedB[it] = true;
    ambiguousA[r] = false;
    ambiguousB[it] = false;
  }
  // A record type with one record in each file (HEAD) pairs it.
  // Per type: how many records each file has (2 for more than one), and the last.
  std::vector<std::pair<TIndex, TIndex>> onlyA(types.Names.size(), {0, kNoRecord}),
      onlyB(types.Names.size(), {0, kNoRecord});
  for (TIndex r = 0; r < na; ++r) onlyA[types.OfA[r]] = {std::min<TIndex>(onlyA[types.OfA[r]].first + 1, 2), r};
  for (TIndex r = 0; r < nb; ++r) onlyB[types.OfB[r]] = {std::min<TIndex>(onlyB[types.OfB[r]].first + 1, 2), r};
  for (std::size_t t = 0; t < types.Names.size(); ++t) {
    const auto [countA, ra] = onlyA[t];
    const auto [countB, rb] = onlyB[t];
    if (countA == 1 && countB == 1 && pairs[ra] == kNoRecord && !pairedB[rb]) {
      pairs[ra] = rb;
      pairedB[rb] = true;
      ambiguousA[ra] = ambiguousB[rb] = false;
    }
  }

  // The counts per record type, of records with a label.
  std::vector<TRecordMatch> matches(types.Names.size());
  std::vector<bool> seen(types.Names.size(), false);
  const auto ref = [](const TFileValues& f, TIndex r) {
    return TRecordRef{std::string(f.RecordLabel(r)), r < f.Content().Count() ? f.Content().Name(r) : std::string()};
  };
  for (TIndex r = 0; r < na; ++r) {
    if (reference.RecordLabel(r).empty()) continue;
    TRecordMatch& m = matches[types.OfA[r]];
    seen[types.OfA[r]] = true;
    if (pairs[r] != kNoRecord) {
      ++m.Matched;
      if (reference.RecordLabel(r) != other.RecordLabel(pairs[r])) {
        ++m.Relabelled;
        m.Pairs.emplace_back(reference.RecordLabel(r), other.RecordLabel(pairs[r]));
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
    if (other.RecordLabel(r).empty() || pairedB[r]) continue;
    TRecordMatch& m = matches[types.OfB[r]];
    seen[types.OfB[r]] = true;
    if (ambiguousB[r]) continue;  // counted on the reference's side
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
