#include "LineAlignment.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "LineKeys.h"
#include "LinkClasses.h"
#include "LowerBoundFrom.h"
#include "RecordLines.h"
#include "RecordPairing.h"
#include "SideBySide.h"
#include "ValueForms.h"

namespace tagmetry {

namespace {

using TValues = TFileValues::TValues;

constexpr std::uint32_t kNoLine = 0xFFFFFFFFu;

std::uint64_t Mix(std::uint64_t h) {
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

// The slot of line `line` of the other file's record `record`; a reference
// substructure without partner gets one no line of the other file has.
TSlot SlotOf(std::uint32_t record, std::uint32_t line) {
  return (Mix(std::uint64_t{record} << 32 | line) >> 2) | (std::uint64_t{1} << 63);
}
TSlot UnmatchedSlot(std::uint32_t record, std::uint32_t line) {
  return (Mix(~(std::uint64_t{record} << 32 | line)) >> 2) | (std::uint64_t{3} << 62);
}

// One line of a record as read again.
struct TNode {
  std::uint32_t Parent = kNoLine;
  std::uint64_t Tag = 0;             // tag and flag
  std::uint64_t Exact = 0, Spaced = 0, Folded = 0;  // a link's key in all three
  std::uint64_t Subtree = 0;         // its own line and every line below it, in any order
  const TValues* Values = nullptr;   // its entry's values, when it holds one
  std::uint32_t Index = 0;           // in Values
  std::uint32_t Partner = kNoLine;   // the partner's line
  std::uint32_t RawAt = 0, RawSize = 0;  // its value as read, in the record's bytes
  bool Whole = false;                    // a value read whole, to confirm matches on
  bool Repeated = false;             // it or a line above it shares its tag with a sibling
  std::vector<std::uint32_t> Children;
};

// A tag in the low 56 bits, the line's flag above them.
constexpr std::uint64_t kTagBits = (std::uint64_t{1} << 56) - 1;
std::uint64_t TagKey(const std::string& tag, char flag) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (char c : tag) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return (h & kTagBits) | std::uint64_t{static_cast<unsigned char>(flag)} << 56;
}

bool IsAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The first value of `values` in `record` or after it, searched from where
// the last search of the list ended: records come mostly in file order.
std::size_t FirstOf(const TValues& values, std::uint32_t record, std::size_t& hint) {
  hint = LowerBoundFrom(values.size(), hint, [&](std::size_t i) { return values.Record(i) < record; });
  return hint;
}

using TSlotLists = TLineAlignment::TSlots;

class TAligner {
 public:
  TAligner(const TFileValues& from, const TFileValues& to, const std::vector<std::uint32_t>& pairs,
           const TLinkTargets& fromTargets, const TLinkTargets& toTargets, const TTextDecoder& fromText,
           const TTextDecoder& toText, bool sameText)
      : FFrom(from),
        FTo(to),
        FPairs(pairs),
        FFromTargets(fromTargets),
        FToTargets(toTargets),
        FFromText(fromText),
        FToText(toText),
        FSameText(sameText) {}

  // Aligns the reference record `record` with its partner, adding the slots
  // of the values below a repeated substructure to `out`.
  void Align(const TGedFile& fromFile, const TGedFile& toFile, std::uint32_t record, TSlotLists& fromOut,
             TSlotLists& toOut, TSlotLists& fromDistinct, TSlotLists& toDistinct) {
    const std::uint32_t partner = FPairs[record];
    std::vector<TNode> a = Read(fromFile, FFrom, record, true, FRawA);
    std::vector<TNode> b = Read(toFile, FTo, partner, false, FRawB);
    Match(a, b, 0, 0);
    Confirm(a, b, 0, 0, fromDistinct, toDistinct);
    for (std::uint32_t x = 1; x < a.size(); ++x)
      if (a[x].Partner != kNoLine && !a[x].Children.empty()) Confirm(a, b, x, a[x].Partner, fromDistinct, toDistinct);
    for (std::uint32_t x = 1; x < a.size(); ++x) {
      const TNode& n = a[x];
      const TNode& parent = a[n.Parent];
      if (!n.Values || n.Parent == 0 || !parent.Repeated) continue;
      const std::uint32_t line = parent.Partner == kNoLine ? n.Parent | TLineAlignment::kUnmatched : parent.Partner;
      fromOut[ListOf(*n.Values)].emplace_back(n.Index, line);
    }
    for (std::uint32_t y = 1; y < b.size(); ++y) {
      const TNode& n = b[y];
      if (!n.Values || n.Parent == 0 || !b[n.Parent].Repeated) continue;
      toOut[ListOf(*n.Values)].emplace_back(n.Index, n.Parent);
    }
  }

 private:
  static std::uint32_t ListOf(const TValues& values) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(values.At(0) - 1) >> 32);
  }

  // The lines of `record`, the level-0 line first, each with its entry's
  // value and the keys it is matched by.
  std::vector<TNode> Read(const TGedFile& file, const TFileValues& values, std::uint32_t record, bool reference,
                          std::string& raw) {
    raw.clear();
    const TRecordPlace place = values.Place(record);
    char mark[3] = {};
    const bool skipMark = place.Begin == 0 && file.Size() >= 3 &&
                          (file.ReadAt(0, mark, 3), mark[0] == '\xEF' && mark[1] == '\xBB' && mark[2] == '\xBF');
    const auto bytes =
        static_cast<std::size_t>(std::clamp<std::int64_t>(place.End - place.Begin, 4096, TLineBlocks::kBlockBytes));
    std::vector<TNode> nodes;
    std::uint32_t stack[kPathLevels] = {};
    std::vector<std::pair<const TValues*, std::pair<std::size_t, std::uint32_t>>> seen;  // first index, how many
    TLineKeys keys;
    const std::vector<std::uint32_t>& pairs = FPairs;
    const TRecordPairing paired = [&](std::uint32_t r) { return r < pairs.size() ? pairs[r] : kNoRecord; };
    try {
      TReadGed reader(file, place.Begin, place.End, bytes, skipMark);
      for (bool first = true; reader.NextLine(); first = false) {
        if (first ? !IsRecordStart(reader, place) : reader.Level == 0) throw EChangedSinceComparison(file.FileName());
        if (!keys.Next(reader)) continue;
        const auto level = static_cast<std::size_t>(reader.Level);
        TNode n;
        const auto at = static_cast<std::uint32_t>(nodes.size());
        if (level > 0) n.Parent = stack[level - 1];
        stack[level] = at;
        n.Tag = TagKey(keys.Tags[level], keys.Flag);
        const TValues* list = keys.HasValue && level > 0 ? Entry(values, keys.Key, reference) : nullptr;
        if (list) {
          auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == list; });
          if (it == seen.end()) {
            std::vector<std::size_t>& hints = reference ? FFromHints : FToHints;
            const std::uint32_t id = ListOf(*list);
            if (id >= hints.size()) hints.resize(id + 1, 0);
            seen.push_back({list, {FirstOf(*list, record, hints[id]), 0}});
            it = seen.end() - 1;
          }
          const std::size_t i = it->second.first + it->second.second++;
          if (i < list->size() && list->Record(i) == record) {
            n.Values = list;
            n.Index = static_cast<std::uint32_t>(i);
            if (keys.Flag == 'L') {
              n.Exact = reference ? LinkKeyOfReference(LinkOf(*list, i), FFromTargets, paired)
                                  : LinkKeyOfOther(LinkOf(*list, i), FToTargets);
              n.Spaced = n.Folded = n.Exact;
            } else {
              n.Exact = list->Exact(i);
              n.Spaced = list->Spaced(i);
              n.Folded = list->Folded(i);
              n.Whole = !reader.ValueCut && raw.size() + reader.Value.size() < 0xFFFFFFFFu;
              if (n.Whole) {
                n.RawAt = static_cast<std::uint32_t>(raw.size());
                n.RawSize = static_cast<std::uint32_t>(reader.Value.size());
                raw.append(reader.Value);
              }
            }
          }
        }
        if (level > 0) nodes[n.Parent].Children.push_back(at);
        nodes.push_back(std::move(n));
      }
    } catch (const EFileChanged&) {
      throw EChangedSinceComparison(file.FileName());
    }
    if (nodes.empty()) throw EChangedSinceComparison(file.FileName());
    // Each subtree's key, children summed so that their order does not count.
    for (TNode& n : nodes) n.Subtree = Mix(n.Tag ^ Mix(n.Exact + 0x9E3779B97F4A7C15ull));
    for (std::size_t x = nodes.size(); x-- > 1;) nodes[nodes[x].Parent].Subtree += Mix(nodes[x].Subtree);
    return nodes;
  }

  // The values of `x`'s children (in `a`) and `y`'s (in `b`) whose hashes
  // match are held to their texts: where the texts differ, the hashes met by
  // chance, and each such value is marked to pair at no stage whose form the
  // texts do not share (1 exact, 2 spaced, 4 folded).
  void Confirm(const std::vector<TNode>& a, const std::vector<TNode>& b, std::uint32_t x, std::uint32_t y,
               TSlotLists& fromDistinct, TSlotLists& toDistinct) {
    const auto values = [](const std::vector<TNode>& nodes, std::uint32_t parent) {
      std::vector<std::uint32_t> list;
      for (const std::uint32_t c : nodes[parent].Children)
        if (nodes[c].Whole) list.push_back(c);
      std::sort(list.begin(), list.end(), [&](std::uint32_t i, std::uint32_t j) {
        return std::pair(nodes[i].Tag, nodes[i].Exact) < std::pair(nodes[j].Tag, nodes[j].Exact);
      });
      return list;
    };
    const std::vector<std::uint32_t> va = values(a, x), vb = values(b, y);
    const auto key = [](const TNode& n) { return std::pair(n.Tag, n.Exact); };
    for (std::size_t i = 0, j = 0; i < va.size() && j < vb.size();) {
      if (key(a[va[i]]) < key(b[vb[j]])) {
        ++i;
        continue;
      }
      if (key(b[vb[j]]) < key(a[va[i]])) {
        ++j;
        continue;
      }
      std::size_t ie = i, je = j;
      while (ie < va.size() && key(a[va[ie]]) == key(a[va[i]])) ++ie;
      while (je < vb.size() && key(b[vb[je]]) == key(a[va[i]])) ++je;
      ConfirmGroup(a, b, {va.begin() + static_cast<std::ptrdiff_t>(i), va.begin() + static_cast<std::ptrdiff_t>(ie)},
                   {vb.begin() + static_cast<std::ptrdiff_t>(j), vb.begin() + static_cast<std::ptrdiff_t>(je)},
                   fromDistinct, toDistinct);
      i = ie;
      j = je;
    }
  }

  // Values of one tag whose exact hashes are equal on both sides: each
  // paired with one of equal text; what is left on both sides met by chance.
  void ConfirmGroup(const std::vector<TNode>& a, const std::vector<TNode>& b, std::vector<std::uint32_t> ga,
                    std::vector<std::uint32_t> gb, TSlotLists& fromDistinct, TSlotLists& toDistinct) {
    const auto rawA = [&](std::uint32_t i) { return std::string_view(FRawA).substr(a[i].RawAt, a[i].RawSize); };
    const auto rawB = [&](std::uint32_t j) { return std::string_view(FRawB).substr(b[j].RawAt, b[j].RawSize); };
    const auto forms = [&](std::uint32_t i, std::uint32_t j) {
      MakeValueForms(FFromText.Text(rawA(i)), FFormsA);
      MakeValueForms(FToText.Text(rawB(j)), FFormsB);
    };
    // Equal bytes are equal texts, unless the files' character sets read them apart.
    const auto same = [&](std::uint32_t i, std::uint32_t j) {
      if (rawA(i) == rawB(j) && (FSameText || IsAsciiText(rawA(i)))) return true;
      forms(i, j);
      return FFormsA.Exact == FFormsB.Exact;
    };
    for (auto i = ga.begin(); i != ga.end();) {
      const auto j = std::find_if(gb.begin(), gb.end(), [&](std::uint32_t k) { return same(*i, k); });
      if (j == gb.end()) {
        ++i;
        continue;
      }
      gb.erase(j);
      i = ga.erase(i);
    }
    if (ga.empty() || gb.empty()) return;
    // The forms each pair of what is left shares, in order; the rest none.
    for (std::size_t k = 0; k < std::max(ga.size(), gb.size()); ++k) {
      std::uint32_t distinct = 7;
      if (k < ga.size() && k < gb.size()) {
        forms(ga[k], gb[k]);
        distinct = 1u | (FFormsA.Spaced != FFormsB.Spaced ? 2u : 0u) | (FFormsA.Folded != FFormsB.Folded ? 4u : 0u);
      }
      if (k < ga.size()) fromDistinct[ListOf(*a[ga[k]].Values)].emplace_back(a[ga[k]].Index, distinct);
      if (k < gb.size()) toDistinct[ListOf(*b[gb[k]].Values)].emplace_back(b[gb[k]].Index, distinct);
    }
  }

  // Matches the children of `x` (in `a`) with those of `y` (in `b`), tag by
  // tag, and so on below each pair.
  void Match(std::vector<TNode>& a, std::vector<TNode>& b, std::uint32_t x, std::uint32_t y) {
    const bool repeated = x != 0 && a[x].Repeated;
    const auto byTag = [](const std::vector<TNode>& nodes, std::vector<std::uint32_t> list) {
      std::stable_sort(list.begin(), list.end(), [&](std::uint32_t i, std::uint32_t j) {
        return (nodes[i].Tag & kTagBits) < (nodes[j].Tag & kTagBits);
      });
      return list;
    };
    const std::vector<std::uint32_t> sa = byTag(a, a[x].Children), sb = byTag(b, b[y].Children);
    const auto tagOf = [](const TNode& n) { return n.Tag & kTagBits; };
    for (std::size_t i = 0, j = 0; i < sa.size() || j < sb.size();) {
      // The next tag of either side, and its lines on each.
      const std::uint64_t tag = j == sb.size() || (i < sa.size() && tagOf(a[sa[i]]) < tagOf(b[sb[j]]))
                                    ? tagOf(a[sa[i]])
                                    : tagOf(b[sb[j]]);
      std::size_t ie = i, je = j;
      while (ie < sa.size() && tagOf(a[sa[ie]]) == tag) ++ie;
      while (je < sb.size() && tagOf(b[sb[je]]) == tag) ++je;
      const bool many = repeated || ie - i != 1 || je - j != 1;
      for (std::size_t k = i; k < ie; ++k) a[sa[k]].Repeated = many;
      for (std::size_t k = j; k < je; ++k) b[sb[k]].Repeated = many;
      MatchGroup(a, b, {sa.begin() + static_cast<std::ptrdiff_t>(i), sa.begin() + static_cast<std::ptrdiff_t>(ie)},
                 {sb.begin() + static_cast<std::ptrdiff_t>(j), sb.begin() + static_cast<std::ptrdiff_t>(je)});
      i = ie;
      j = je;
    }
    for (const std::uint32_t i : a[x].Children)
      if (a[i].Partner != kNoLine) Match(a, b, i, a[i].Partner);
  }

  // Lines of one tag, in file order on each side, matched in rounds, each on
  // what the ones before left: the whole subtree alike, the line's own value
  // alike (exact, spaced, folded), the most lines below alike, then in
  // order, first with the same flag.
  static void MatchGroup(std::vector<TNode>& a, std::vector<TNode>& b, const std::vector<std::uint32_t>& ga,
                         const std::vector<std::uint32_t>& gb) {
    if (ga.empty() || gb.empty()) return;
    const auto round = [&](auto key) {
      if (ga.size() * gb.size() <= 1024) {
        for (const std::uint32_t i : ga) {
          if (a[i].Partner != kNoLine || key(a[i]) == 0) continue;
          for (const std::uint32_t j : gb)
            if (b[j].Partner == kNoLine && key(a[i]) == key(b[j])) {
              a[i].Partner = j;
              b[j].Partner = i;
              break;
            }
        }
        return;
      }
      std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> open;  // reversed: the first last
      for (auto j = gb.rbegin(); j != gb.rend(); ++j)
        if (b[*j].Partner == kNoLine) open[key(b[*j])].push_back(*j);
      for (const std::uint32_t i : ga) {
        if (a[i].Partner != kNoLine || key(a[i]) == 0) continue;
        const auto it = open.find(key(a[i]));
        if (it == open.end() || it->second.empty()) continue;
        const std::uint32_t j = it->second.back();
        it->second.pop_back();
        a[i].Partner = j;
        b[j].Partner = i;
      }
    };
    round([](const TNode& n) { return n.Subtree; });
    // Lines without a value of their own (events) are alike by none of these.
    round([](const TNode& n) { return n.Values ? n.Tag ^ Mix(n.Exact) : 0; });
    round([](const TNode& n) { return n.Values ? n.Tag ^ Mix(n.Spaced) : 0; });
    round([](const TNode& n) { return n.Values ? n.Tag ^ Mix(n.Folded) : 0; });
    Likeness(a, b, ga, gb);
    round([](const TNode& n) { return n.Tag; });
    round([](const TNode&) { return std::uint64_t{1}; });
  }

  // Lines left that have lines below them alike, the most alike first: an
  // event whose date changed is still the one with its place and citation.
  static void Likeness(std::vector<TNode>& a, std::vector<TNode>& b, const std::vector<std::uint32_t>& ga,
                       const std::vector<std::uint32_t>& gb) {
    if (ga.size() * gb.size() > 1024) return;
    struct TLike {
      std::size_t Alike;
      std::uint32_t I, J;
    };
    std::vector<TLike> likes;
    std::vector<std::uint64_t> below;
    for (const std::uint32_t i : ga) {
      if (a[i].Partner != kNoLine || a[i].Children.empty()) continue;
      below.clear();
      for (const std::uint32_t c : a[i].Children) below.push_back(a[c].Subtree);
      std::sort(below.begin(), below.end());
      for (const std::uint32_t j : gb) {
        if (b[j].Partner != kNoLine) continue;
        std::vector<std::uint64_t> other;
        for (const std::uint32_t c : b[j].Children) other.push_back(b[c].Subtree);
        std::sort(other.begin(), other.end());
        std::vector<std::uint64_t> common;
        std::set_intersection(below.begin(), below.end(), other.begin(), other.end(), std::back_inserter(common));
        if (!common.empty()) likes.push_back({common.size(), i, j});
      }
    }
    // The most alike first, else in file order.
    std::stable_sort(likes.begin(), likes.end(), [](const TLike& x, const TLike& y) { return x.Alike > y.Alike; });
    for (const TLike& l : likes)
      if (a[l.I].Partner == kNoLine && b[l.J].Partner == kNoLine) {
        a[l.I].Partner = l.J;
        b[l.J].Partner = l.I;
      }
  }

  const TFileValues &FFrom, &FTo;
  std::vector<std::size_t> FFromHints, FToHints;  // per list, where its last search ended
  // The entries by key as read here, found once.
  struct TKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, const TValues*, TKeyHash, std::equal_to<>> FFromEntries, FToEntries;
  const TValues* Entry(const TFileValues& values, const std::string& key, bool reference) {
    auto& entries = reference ? FFromEntries : FToEntries;
    if (const auto it = entries.find(std::string_view(key)); it != entries.end()) return it->second;
    return entries.emplace(key, values.Find(key)).first->second;
  }
  const std::vector<std::uint32_t>& FPairs;
  const TLinkTargets &FFromTargets, &FToTargets;
  const TTextDecoder &FFromText, &FToText;
  bool FSameText;            // both files read in one character set
  std::string FRawA, FRawB;  // the records' values as read
  TValueForms FFormsA, FFormsB;
};

}  // namespace

std::vector<std::uint8_t> TLineAlignment::Distinct(const std::vector<TSlots>& parts,
                                                   const TFileValues::TValues& values) {
  std::vector<std::uint8_t> marks;
  if (values.empty()) return marks;
  const auto list = static_cast<std::uint32_t>(static_cast<std::uint64_t>(values.At(0) - 1) >> 32);
  for (const TSlots& part : parts) {
    const auto it = part.find(list);
    if (it == part.end()) continue;
    if (marks.empty()) marks.assign(values.size(), 0);
    for (const auto& [i, mark] : it->second)
      if (i < marks.size()) marks[i] = static_cast<std::uint8_t>(marks[i] | mark);
  }
  return marks;
}

std::vector<TSlot> TLineAlignment::Dense(const std::vector<TSlots>& parts, const TFileValues::TValues& values,
                                         bool reference) const {
  std::vector<TSlot> dense;
  if (values.empty()) return dense;
  const auto list = static_cast<std::uint32_t>(static_cast<std::uint64_t>(values.At(0) - 1) >> 32);
  for (const TSlots& part : parts) {
    const auto it = part.find(list);
    if (it == part.end()) continue;
    if (dense.empty()) dense.assign(values.size(), 0);
    for (const auto& [i, line] : it->second) {
      if (i >= dense.size()) continue;
      const std::uint32_t record = values.Record(i);
      if (!reference)
        dense[i] = SlotOf(record, line);
      else if (line & kUnmatched)
        dense[i] = UnmatchedSlot(record, line & ~kUnmatched);
      else
        dense[i] = SlotOf((*FPairs)[record], line);
    }
  }
  return dense;
}

TLineAlignment AlignLines(const TFileValues& from, const std::string& fromPath, const TFileValues& to,
                          const std::string& toPath, const std::vector<std::uint32_t>& pairs, const TDeepEntries& deep,
                          const TLinkTargets& fromTargets, const TLinkTargets& toTargets, const TTextDecoder& fromText,
                          const TTextDecoder& toText, unsigned threads) {
  TLineAlignment out;
  out.FPairs = &pairs;
  // The reference records whose pair may repeat a substructure.
  std::vector<bool> wanted(from.RecordCount(), false);
  std::vector<std::uint32_t> toReference(to.RecordCount(), kNoRecord);
  for (std::uint32_t r = 0; r < pairs.size(); ++r)
    if (pairs[r] < toReference.size()) toReference[pairs[r]] = r;
  const auto mark = [&](const TValues* values, bool reference) {
    if (!values) return;
    for (std::size_t i = 1; i < values->size(); ++i) {
      const std::uint32_t record = values->Record(i);
      if (record != values->Record(i - 1)) continue;
      const std::uint32_t r = reference ? record : toReference[record];
      if (r < wanted.size()) wanted[r] = true;
    }
  };
  for (const TValues* v : deep.From) mark(v, true);
  for (const TValues* v : deep.To) mark(v, false);
  // A record written back line for line (spacing and case aside), its links
  // to the same records in the same order, aligns each line with its own.
  const TRecordPairing paired = [&](std::uint32_t r) { return r < pairs.size() ? pairs[r] : kNoRecord; };
  TValueForms scratch;
  std::string text;
  const auto links = [&](const TFileValues& file, std::uint32_t record, bool reference) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> found;  // place, target key
    file.Content().EachLink(record, [&](std::uint64_t place, std::string_view label) {
      text.clear();
      text += '@';
      text += label;
      text += '@';
      TFileValues::TValue link;
      link.Folded = HashForms(text, scratch).Folded;
      found.emplace_back(place,
                         reference ? LinkKeyOfReference(link, fromTargets, paired) : LinkKeyOfOther(link, toTargets));
    });
    return found;
  };
  const auto alike = [&](std::uint32_t r, std::uint32_t p) {
    return from.Content().WholeKey(r) == to.Content().WholeKey(p) && links(from, r, true) == links(to, p, false);
  };
  std::vector<std::uint32_t> records;
  for (std::uint32_t r = 0; r < wanted.size(); ++r)
    if (wanted[r] && r < pairs.size() && pairs[r] != kNoRecord && !alike(r, pairs[r])) records.push_back(r);
  out.FAligned = records.size();
  if (records.empty()) return out;

  const std::unique_ptr<TGedFile> fromFile = OpenCompared(fromPath, from.Identity());
  const std::unique_ptr<TGedFile> toFile = OpenCompared(toPath, to.Identity());
  // In runs of records, each run's slots gathered on its own.
  const std::size_t runs = std::max<std::size_t>(1, std::min<std::size_t>(records.size() / 256, 64));
  for (auto* parts : {&out.FFrom, &out.FTo, &out.FFromDistinct, &out.FToDistinct}) parts->resize(runs);
  const bool sameText = fromText.Charset() == toText.Charset();
  RunSideBySide(runs, std::max(1u, threads), [&](std::size_t run) {
    TAligner aligner(from, to, pairs, fromTargets, toTargets, fromText, toText, sameText);
    const std::size_t begin = records.size() * run / runs, end = records.size() * (run + 1) / runs;
    for (std::size_t k = begin; k < end; ++k)
      aligner.Align(*fromFile, *toFile, records[k], out.FFrom[run], out.FTo[run], out.FFromDistinct[run],
                    out.FToDistinct[run]);
    for (auto* part : {&out.FFrom[run], &out.FTo[run]})
      for (auto& [list, slots] : *part) slots.shrink_to_fit();
  });
  return out;
}

}  // namespace tagmetry
