#include "ValueClasses.h"

#include <algorithm>

#include "ValuePairing.h"

namespace tagmetry {

namespace {

using TValue = TFileValues::TValue;

std::int64_t MatchBy(std::vector<const TValue*>& a, std::vector<const TValue*>& b, std::uint64_t TValue::*hash,
                     std::vector<TValueExample>& examples, const TFileValues& from) {
  const auto key = [hash](const TValue& v) { return v.*hash; };
  return PairValues(a, b, key, key, examples, from);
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
  if (paired)
    c.Changed = PairValues(
        a, b, [&](const TValue& v) { return paired(v.Record); }, [](const TValue& v) { return v.Record; },
        c.ChangedFirst, referenceFile);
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
      for (auto* list :
           {&c->SpacingFirst, &c->CaseFirst, &c->ChangedFirst, &c->GoneFirst, &c->NewFirst, &c->DroppedFirst})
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
