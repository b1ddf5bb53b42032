#include "ValueClasses.h"

#include <unordered_map>

namespace tagmetry {

namespace {

using TValue = TFileValues::TValue;

// Matches the left-over values of both sides by one hash; matched ones leave
// the lists, in file order, and the first few become examples.
std::int64_t MatchBy(std::vector<const TValue*>& a, std::vector<const TValue*>& b,
                     std::uint64_t TValue::*hash, std::vector<TValueExample>& examples,
                     const TFileValues& from) {
  if (a.empty() || b.empty()) return 0;
  std::unordered_multimap<std::uint64_t, std::size_t> waiting;
  waiting.reserve(b.size());
  for (std::size_t j = 0; j < b.size(); ++j) waiting.emplace(b[j]->*hash, j);
  std::vector<bool> taken(b.size(), false);
  std::vector<const TValue*> restA;
  std::int64_t matched = 0;
  for (const TValue* v : a) {
    auto range = waiting.equal_range(v->*hash);
    if (range.first == range.second) {
      restA.push_back(v);
      continue;
    }
    // Of equal values the first in the other file takes it.
    auto best = range.first;
    for (auto it = range.first; it != range.second; ++it)
      if (it->second < best->second) best = it;
    const std::size_t j = best->second;
    waiting.erase(best);
    taken[j] = true;
    ++matched;
    if (examples.size() < kValueExamples)
      examples.push_back({"", "", std::string(from.RecordLabel(v->Record)), v->Line, b[j]->Line});
  }
  std::vector<const TValue*> restB;
  for (std::size_t j = 0; j < b.size(); ++j)
    if (!taken[j]) restB.push_back(b[j]);
  a.swap(restA);
  b.swap(restB);
  return matched;
}

}  // namespace

TValueClasses CompareValues(const std::vector<TValue>& reference, const std::vector<TValue>& other,
                            const TRecordPairing& paired, const TFileValues& referenceFile,
                            const TFileValues& otherFile) {
  TValueClasses c;
  c.Compared = true;
  std::vector<const TValue*> a, b;
  a.reserve(reference.size());
  b.reserve(other.size());
  for (const TValue& v : reference) a.push_back(&v);
  for (const TValue& v : other) b.push_back(&v);
  std::vector<TValueExample> none;
  c.Kept = MatchBy(a, b, &TValue::Exact, none, referenceFile);
  c.Spacing = MatchBy(a, b, &TValue::Spaced, c.SpacingFirst, referenceFile);
  c.Case = MatchBy(a, b, &TValue::Folded, c.CaseFirst, referenceFile);

  // Changed: in file order, each left-over reference value with the first
  // left-over value of the paired record.
  if (!a.empty() && !b.empty() && paired) {
    std::unordered_multimap<std::uint32_t, std::size_t> byRecord;
    for (std::size_t j = 0; j < b.size(); ++j) byRecord.emplace(b[j]->Record, j);
    std::vector<bool> taken(b.size(), false);
    std::vector<const TValue*> restA;
    for (const TValue* v : a) {
      const std::uint32_t r = paired(v->Record);
      auto range = r == kNoRecord ? byRecord.equal_range(kNoRecord) : byRecord.equal_range(r);
      if (r == kNoRecord || range.first == range.second) {
        restA.push_back(v);
        continue;
      }
      auto best = range.first;
      for (auto it = range.first; it != range.second; ++it)
        if (it->second < best->second) best = it;
      const std::size_t j = best->second;
      byRecord.erase(best);
      taken[j] = true;
      ++c.Changed;
      if (c.ChangedFirst.size() < kValueExamples)
        c.ChangedFirst.push_back({"", "", std::string(referenceFile.RecordLabel(v->Record)), v->Line, b[j]->Line});
    }
    std::vector<const TValue*> restB;
    for (std::size_t j = 0; j < b.size(); ++j)
      if (!taken[j]) restB.push_back(b[j]);
    a.swap(restA);
    b.swap(restB);
  }
  c.Gone = static_cast<std::int64_t>(a.size());
  c.New = static_cast<std::int64_t>(b.size());
  for (std::size_t i = 0; i < a.size() && i < kValueExamples; ++i)
    c.GoneFirst.push_back({"", "", std::string(referenceFile.RecordLabel(a[i]->Record)), a[i]->Line, 0});
  for (std::size_t j = 0; j < b.size() && j < kValueExamples; ++j)
    c.NewFirst.push_back({"", "", std::string(otherFile.RecordLabel(b[j]->Record)), 0, b[j]->Line});
  return c;
}

void FillExampleTexts(std::vector<TValueClasses*>& classes, const TFileValues& from, const TFileValues& to) {
  std::vector<std::int64_t> fromLines, toLines;
  const auto each = [&](auto&& f) {
    for (TValueClasses* c : classes)
      for (auto* list : {&c->SpacingFirst, &c->CaseFirst, &c->ChangedFirst, &c->GoneFirst, &c->NewFirst})
        for (TValueExample& e : *list) f(e);
  };
  each([&](TValueExample& e) {
    if (e.FromLine) fromLines.push_back(e.FromLine);
    if (e.ToLine) toLines.push_back(e.ToLine);
  });
  const auto fromTexts = from.Texts(std::move(fromLines));
  const auto toTexts = to.Texts(std::move(toLines));
  each([&](TValueExample& e) {
    if (auto it = fromTexts.find(e.FromLine); e.FromLine && it != fromTexts.end()) e.From = it->second;
    if (auto it = toTexts.find(e.ToLine); e.ToLine && it != toTexts.end()) e.To = it->second;
  });
}

}  // namespace tagmetry
