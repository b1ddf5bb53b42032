#include "IdList.h"

#include <algorithm>
#include <stdexcept>

#include "ByteText.h"
#include "HugePages.h"

namespace tagmetry {

void TIdList::Clear() {
  FArena = std::string();
  FRefs = {};
}

void TIdList::Reserve(std::size_t count, std::size_t bytes) {
  FRefs.reserve(count);
  FArena.reserve(bytes);
  AdviseHugePages(FRefs.data(), FRefs.capacity() * sizeof(Ref));
  AdviseHugePages(FArena.data(), FArena.capacity());
}

void TIdList::Add(std::string_view id) {
  if (FArena.size() + id.size() >= 0xFFFFFFFFu) throw std::length_error("too many link targets");
  FRefs.push_back(Ref{static_cast<std::uint32_t>(FArena.size()), static_cast<std::uint32_t>(id.size())});
  FArena.append(id);
}

std::vector<std::string> TIdList::SortedDistinct() const {
  // Sort on (key of the first seven bytes, sequence): integer compares only.
  // Texts of up to seven bytes are equal without regard to case exactly when
  // their keys are equal; runs holding longer texts are sorted by text after.
  struct Keyed {
    std::uint64_t Key;
    std::uint32_t Seq;
  };
  std::vector<Keyed> items;
  items.reserve(FRefs.size());
  AdviseHugePages(items.data(), items.capacity() * sizeof(Keyed));
  for (std::uint32_t i = 0; i < FRefs.size(); ++i) items.push_back(Keyed{PathSortKey(Text(i)), i});
  std::sort(items.begin(), items.end(), [](const Keyed& a, const Keyed& b) {
    return a.Key != b.Key ? a.Key < b.Key : a.Seq < b.Seq;
  });

  std::vector<std::string> out;
  out.reserve(items.size());  // room for the most: growing would copy them all
  std::vector<std::uint32_t> run;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t j = i + 1;
    bool longTexts = FRefs[items[i].Seq].Length > 7;
    while (j < items.size() && items[j].Key == items[i].Key) {
      longTexts = longTexts || FRefs[items[j].Seq].Length > 7;
      ++j;
    }
    if (!longTexts) {
      out.emplace_back(Text(items[i].Seq));  // the first seen of equal texts
    } else {
      run.clear();
      for (std::size_t k = i; k < j; ++k) run.push_back(items[k].Seq);
      std::stable_sort(run.begin(), run.end(), [this](std::uint32_t a, std::uint32_t b) {
        return PathCompareNoCase(Text(a), Text(b)) < 0;
      });
      for (std::size_t k = 0; k < run.size(); ++k)
        if (k == 0 || !EqualNoCase(Text(run[k - 1]), Text(run[k]))) out.emplace_back(Text(run[k]));
    }
    i = j;
  }
  return out;
}

namespace {

// The order of SortedDistinct: the seven-byte key, then the texts without case.
bool IdBefore(std::uint64_t ka, std::string_view a, std::uint64_t kb, std::string_view b) {
  return ka != kb ? ka < kb : PathCompareNoCase(a, b) < 0;
}

}  // namespace

std::vector<std::string> MergeSortedDistinct(std::vector<std::vector<std::string>> parts) {
  if (parts.size() == 1) return std::move(parts.front());
  // One pass over all lists, their heads in a heap: the least text first, of
  // equal texts the earliest list's.
  struct Head {
    std::uint64_t Key;
    std::size_t List, At;
  };
  std::vector<std::string> out;
  std::size_t total = 0;
  for (const auto& p : parts) total += p.size();
  out.reserve(total);
  auto after = [&](const Head& a, const Head& b) {  // heap order: a comes out after b
    const std::string& ta = parts[a.List][a.At];
    const std::string& tb = parts[b.List][b.At];
    if (IdBefore(a.Key, ta, b.Key, tb)) return false;
    if (IdBefore(b.Key, tb, a.Key, ta)) return true;
    return a.List > b.List;
  };
  std::vector<Head> heap;
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (!parts[k].empty()) heap.push_back({PathSortKey(parts[k][0]), k, 0});
  std::make_heap(heap.begin(), heap.end(), after);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), after);
    Head h = heap.back();
    heap.pop_back();
    std::string& text = parts[h.List][h.At];
    if (out.empty() || !EqualNoCase(out.back(), text)) out.push_back(std::move(text));
    if (++h.At < parts[h.List].size()) {
      h.Key = PathSortKey(parts[h.List][h.At]);
      heap.push_back(h);
      std::push_heap(heap.begin(), heap.end(), after);
    }
  }
  return out;
}

}  // namespace tagmetry
