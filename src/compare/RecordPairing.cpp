#include "RecordPairing.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "ValueForms.h"

namespace tagmetry {

std::string LabelKey(std::string_view label) {
  std::string key;
  for (std::size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    const bool afterDigit = !key.empty() && key.back() >= '0' && key.back() <= '9';
    if (c == '0' && !afterDigit && i + 1 < label.size() && std::isdigit(static_cast<unsigned char>(label[i + 1])))
      continue;
    key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

namespace {

using TIndex = std::uint32_t;

// A label key by a hash of it (LabelKey); 0 for an empty label.
std::uint64_t LabelHash(std::string_view label, std::string& scratch) {
  scratch = LabelKey(label);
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
  const auto groupsA = ByKey(keyA, pairedB, true, &pairs);
  const auto groupsB = ByKey(keyB, pairedB, true, nullptr);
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

}  // namespace

TRecordPairs PairRecords(const TFileValues& reference, const TFileValues& other) {
  const TSide a(reference), b(other);
  const TRecordContent& ca = reference.Content();
  const TRecordContent& cb = other.Content();
  const TIndex na = reference.RecordCount(), nb = other.RecordCount();
  TRecordPairs result;
  result.OfReference.assign(na, kNoRecord);
  std::vector<TIndex>& pairs = result.OfReference;
  std::vector<bool> pairedB(nb, false), ambiguousA(na, false), ambiguousB(nb, false);

  // People and everything else first, families once their people are paired.
  const auto isFam = [](const TFileValues& f, TIndex r) { return f.RecordType(r) == "FAM"; };
  std::vector<std::uint64_t> keyA(na, 0), keyB(nb, 0);
  for (TIndex r = 0; r < na && r < ca.Count(); ++r)
    if (!isFam(reference, r)) keyA[r] = ca.Key(r);
  for (TIndex r = 0; r < nb && r < cb.Count(); ++r)
    if (!isFam(other, r)) keyB[r] = cb.Key(r);
  PairByKeys(a, b, keyA, keyB, pairs, pairedB, ambiguousA, ambiguousB);

  // A family: its people as reference records (the other file's through the
  // pairing), and its marriage date.
  std::vector<TIndex> ofB(nb, kNoRecord);
  for (TIndex r = 0; r < na; ++r)
    if (pairs[r] != kNoRecord) ofB[pairs[r]] = r;
  const auto familyKey = [](const TSide& side, const TRecordContent& content, TIndex r, bool viaPairs,
                            const std::vector<TIndex>& toRef) -> std::uint64_t {
    // Each person as a token: a reference record, or an unknown label.
    std::vector<std::uint64_t> people;
    std::string scratch;
    for (const std::string& label : content.Links(r)) {
      const TIndex at = side.Find(LabelHash(label, scratch));
      const TIndex person = at == kNoRecord ? kNoRecord : viaPairs ? toRef[at] : at;
      people.push_back(person == kNoRecord ? ValueHash("?" + label) << 1 : (std::uint64_t{person} << 1 | 1));
    }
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
  for (TIndex r = 0; r < na && r < ca.Count(); ++r)
    if (isFam(reference, r)) keyA[r] = familyKey(a, ca, r, false, ofB);
  for (TIndex r = 0; r < nb && r < cb.Count(); ++r)
    if (isFam(other, r)) keyB[r] = familyKey(b, cb, r, true, ofB);
  PairByKeys(a, b, keyA, keyB, pairs, pairedB, ambiguousA, ambiguousB);

  // Where most records paired by content kept their labels, or none could be
  // paired by content, the labels are trusted for the rest: a record whose
  // content changed keeps its partner.
  std::map<std::string, std::pair<std::int64_t, std::int64_t>> labelsKept;  // type -> kept, paired
  for (TIndex r = 0; r < na; ++r)
    if (pairs[r] != kNoRecord) {
      auto& k = labelsKept[std::string(reference.RecordType(r))];
      ++k.second;
      if (a.Labels[r] == b.Labels[pairs[r]]) ++k.first;
    }
  for (TIndex r = 0; r < na; ++r) {
    if (pairs[r] != kNoRecord || !a.Labels[r]) continue;
    const auto& k = labelsKept[std::string(reference.RecordType(r))];
    if (k.first * 10 < k.second * 9) continue;
    const TIndex it = b.Find(a.Labels[r]);
    if (it == kNoRecord || pairedB[it] || other.RecordType(it) != reference.RecordType(r)) continue;
    pairs[r] = it;
    pairedB[it] = true;
    ambiguousA[r] = false;
    ambiguousB[it] = false;
  }
  // A record type with one record in each file (HEAD) pairs it.
  std::map<std::string, std::pair<std::vector<TIndex>, std::vector<TIndex>>> ofType;
  for (TIndex r = 0; r < na; ++r) ofType[std::string(reference.RecordType(r))].first.push_back(r);
  for (TIndex r = 0; r < nb; ++r) ofType[std::string(other.RecordType(r))].second.push_back(r);
  for (auto& [type, rs] : ofType)
    if (rs.first.size() == 1 && rs.second.size() == 1 && pairs[rs.first[0]] == kNoRecord &&
        !pairedB[rs.second[0]]) {
      pairs[rs.first[0]] = rs.second[0];
      pairedB[rs.second[0]] = true;
      ambiguousA[rs.first[0]] = ambiguousB[rs.second[0]] = false;
    }

  // The counts per record type, of records with a label.
  std::map<std::string, TRecordMatch> types;
  const auto ref = [](const TFileValues& f, TIndex r) {
    return TRecordRef{std::string(f.RecordLabel(r)), r < f.Content().Count() ? f.Content().Name(r) : std::string()};
  };
  for (TIndex r = 0; r < na; ++r) {
    if (reference.RecordLabel(r).empty()) continue;
    TRecordMatch& m = types[std::string(reference.RecordType(r))];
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
    TRecordMatch& m = types[std::string(other.RecordType(r))];
    if (ambiguousB[r]) continue;  // counted on the reference's side
    ++m.New;
    if (m.NewFirst.size() < kFirstRecords) m.NewFirst.push_back(ref(other, r));
  }
  for (auto& [type, m] : types) {
    m.Type = type;
    result.Types.push_back(std::move(m));
  }
  return result;
}

}  // namespace tagmetry
