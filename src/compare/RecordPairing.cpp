#include "RecordPairing.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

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

struct TSide {
  const TFileValues& File;
  std::unordered_map<std::string, TIndex> ByLabel;  // LabelKey -> record
  std::vector<std::string> Labels;                  // LabelKey per record
  explicit TSide(const TFileValues& file) : File(file) {
    Labels.resize(file.RecordCount());
    for (TIndex r = 0; r < file.RecordCount(); ++r) {
      Labels[r] = LabelKey(file.RecordLabel(r));
      if (!Labels[r].empty()) ByLabel.emplace(Labels[r], r);
    }
  }
};

// Pairs the records of the given types by their keys: one on each side with
// a key pair; of several alike, those whose labels agree.
void PairByKeys(const TSide& a, const TSide& b, const std::vector<std::uint64_t>& keyA,
                const std::vector<std::uint64_t>& keyB, std::vector<TIndex>& pairs, std::vector<bool>& pairedB,
                std::vector<bool>& ambiguousA, std::vector<bool>& ambiguousB) {
  std::unordered_map<std::uint64_t, std::vector<TIndex>> groupsA, groupsB;
  for (TIndex r = 0; r < keyA.size(); ++r)
    if (keyA[r] && pairs[r] == kNoRecord) groupsA[keyA[r]].push_back(r);
  for (TIndex r = 0; r < keyB.size(); ++r)
    if (keyB[r] && !pairedB[r]) groupsB[keyB[r]].push_back(r);
  for (auto& [key, as] : groupsA) {
    auto it = groupsB.find(key);
    if (it == groupsB.end()) continue;
    std::vector<TIndex>& bs = it->second;
    if (as.size() == 1 && bs.size() == 1) {
      pairs[as[0]] = bs[0];
      pairedB[bs[0]] = true;
      continue;
    }
    // Alike in content: the labels decide, or nothing does.
    std::unordered_map<std::string, TIndex> byLabel;
    for (TIndex r : bs) byLabel.emplace(b.Labels[r], r);
    for (TIndex r : as) {
      auto m = byLabel.find(a.Labels[r]);
      if (!a.Labels[r].empty() && m != byLabel.end() && !pairedB[m->second]) {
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
    std::vector<std::string> people;
    for (const std::string& label : content.Links(r)) {
      auto it = side.ByLabel.find(LabelKey(label));
      if (it == side.ByLabel.end()) {
        people.push_back("?" + label);
        continue;
      }
      const TIndex person = viaPairs ? toRef[it->second] : it->second;
      people.push_back(person == kNoRecord ? "?" + label : std::to_string(person));
    }
    if (people.empty()) return 0;
    std::sort(people.begin(), people.end());
    std::string all = std::to_string(content.Key(r));
    for (const std::string& p : people) (all += '\n') += p;
    return ValueHash(all) | 1;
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
    if (pairs[r] != kNoRecord || a.Labels[r].empty()) continue;
    const auto& k = labelsKept[std::string(reference.RecordType(r))];
    if (k.first * 10 < k.second * 9) continue;
    auto it = b.ByLabel.find(a.Labels[r]);
    if (it == b.ByLabel.end() || pairedB[it->second] || other.RecordType(it->second) != reference.RecordType(r))
      continue;
    pairs[r] = it->second;
    pairedB[it->second] = true;
    ambiguousA[r] = false;
    ambiguousB[it->second] = false;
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
