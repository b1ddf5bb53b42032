// Every link must name a record of the same file.
#include "Analysis.h"
#include "LinkHolders.h"
#include "QuestionTexts.h"
#include "SideBySide.h"

#include <algorithm>

namespace tagmetry {

namespace {
// Lookups started ahead of the one being made.
constexpr std::size_t kLookAhead = 16;
}  // namespace

void TAnalysis::DropNullPointers(std::vector<std::string>& links) const {
  // GEDCOM 7's null pointer names no record: not a missing target, though the
  // line still counts as a link.
  if (!FCharset.VoidIsNull()) return;
  links.erase(std::remove(links.begin(), links.end(), "VOID"), links.end());
}

// Looks up each link of part `k` among the labels. `first` counts the links of all parts before
// it, so link i has the ordinal first + i, and its wanted kind stands at that place in
// LinkTargets(); a wanted kind of 0 accepts any record. Links without a label go to `without` if
// one is given.
void TAnalysis::CheckPartLinks(std::size_t k, std::size_t first, bool judge, TIdList* without,
                               std::vector<TWrongTarget>& wrong) const {
  const TIdList& links = FLinkParts[k];
  const std::uint8_t* wanted = judge ? FConformance.LinkTargets().data() + first : nullptr;
  for (std::size_t i = 0; i < links.Size(); ++i) {
    if (i + kLookAhead < links.Size()) FTargets.Prefetch(links.At(i + kLookAhead));
    const int kind = FTargets.KindOf(links.At(i));
    if (kind < 0) {
      if (without) without->Add(links.At(i));
    } else if (wanted && wanted[i] && kind != wanted[i]) [[unlikely]] {
      // GEDCOM 7's null pointer names no record, whatever a label says.
      if (!(FCharset.VoidIsNull() && links.At(i) == "VOID"))
        wrong.push_back({first + i, wanted[i], std::string(links.At(i))});
    }
  }
}

// Runs `check` on the parts side by side, telling each the ordinal of its first link: parts of 3,
// 5 and 2 links start at 0, 3 and 8. Each part fills a list of its own, and these are joined in
// part order, so FWrongTargets ascends by ordinal, as FindLinkLines requires.
void TAnalysis::CheckLinkParts(
    const std::function<void(std::size_t, std::size_t, bool, std::vector<TWrongTarget>&)>& check) {
  std::vector<std::size_t> first(FLinkParts.size() + 1, 0);
  for (std::size_t k = 0; k < FLinkParts.size(); ++k) first[k + 1] = first[k] + FLinkParts[k].Size();
  // Each link line noted what its record must be, in the same order.
  const bool judge = !FTargetsJudged && FConformance.Judged() && FConformance.LinkTargets().size() == first.back();
  std::vector<std::vector<TWrongTarget>> wrong(FLinkParts.size());
  RunSideBySide(FLinkParts.size(), FThreads, [&](std::size_t k) { check(k, first[k], judge, wrong[k]); });
  for (auto& part : wrong)
    for (TWrongTarget& w : part) FWrongTargets.push_back(std::move(w));
  // Kinds are judged once: MakeLinkLists may pass over the parts again after MissingLinks, and
  // would otherwise note the same wrong targets twice.
  FTargetsJudged = true;
  FConformance.ForgetLinkTargets();
}

// Turns the noted wrong targets into bad values. Only ordinals and labels were kept, so the file
// is read again for each link's line, value and path and for the tag of the record it names.
// Cancelling throws before anything is added, because the answers may then be half filled.
void TAnalysis::SettleWrongTargets() {
  if (FWrongTargets.empty()) return;
  std::vector<std::size_t> ordinals;
  std::vector<std::string> labels;
  for (const TWrongTarget& w : FWrongTargets) {
    ordinals.push_back(w.Ordinal);
    labels.push_back(w.Label);
  }
  std::vector<TLinkLine> lines;
  std::vector<std::string> recordTags;
  FindLinkLines(FGedPath, FIdentity, ordinals, lines, labels, recordTags, [this] { return FProgress.Cancelled(); });
  if (FProgress.Cancelled()) throw ERunCancelled();
  std::vector<std::pair<std::uint32_t, TBadValue>> bad;
  for (std::size_t i = 0; i < FWrongTargets.size(); ++i) {
    const TStats* entry = lines[i].LineNo ? FindEntry(lines[i].Path) : nullptr;
    if (!entry) continue;
    const std::string_view tag = recordTags[i];
    const std::string_view wanted = RecordKindTag(FWrongTargets[i].Wanted);
    // Chooses the article by the tag's first letter, as in "an INDI record" but "a FAM record".
    const bool vowel = !tag.empty() && std::string_view("AEIOUaeiou").find(tag.front()) != std::string_view::npos;
    bad.push_back({entry->Index,
                   {lines[i].LineNo, std::move(lines[i].Value),
                    JoinText({"points to ", vowel ? "an " : "a ", tag, " record, not ", wanted})}});
  }
  FWrongTargets = {};
  FConformance.AddBadValues(std::move(bad));
}

// Builds the sorted labels and links. The parts are given up on the way, so afterwards
// MissingLinks has to work from FLinkList, which FListsMade tells it.
void TAnalysis::MakeLinkLists() {
  FTargetList = FTargets.Sorted();
  std::vector<std::vector<std::string>> sorted(FLinkParts.size());
  CheckLinkParts([&](std::size_t k, std::size_t first, bool judge, std::vector<TWrongTarget>& wrong) {
    // Judging comes before the part is cleared, since ordinals follow the links' places in it.
    if (judge) CheckPartLinks(k, first, true, nullptr, wrong);
    sorted[k] = FLinkParts[k].SortedDistinct();
    FLinkParts[k].Clear();
  });
  FLinkParts = {};
  FLinkList = MergeSortedDistinct(std::move(sorted));
  DropNullPointers(FLinkList);
  FListsMade = true;
}

// With the lists made, filtering FLinkList keeps its order, and null pointers are already gone
// from it. Before that, the parts themselves are searched.
std::vector<std::string> TAnalysis::MissingLinks() {
  if (FListsMade) {
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < FLinkList.size(); ++i) {
      if (i + kLookAhead < FLinkList.size()) FTargets.Prefetch(FLinkList[i + kLookAhead]);
      if (!FTargets.Contains(FLinkList[i])) missing.push_back(FLinkList[i]);
    }
    return missing;
  }
  // Each part's links without target, made distinct and sorted side by side:
  // most files have none, and then nothing is sorted at all.
  std::vector<std::vector<std::string>> missing(FLinkParts.size());
  CheckLinkParts([&](std::size_t k, std::size_t first, bool judge, std::vector<TWrongTarget>& wrong) {
    TIdList without;
    CheckPartLinks(k, first, judge, &without, wrong);
    missing[k] = without.SortedDistinct();
  });
  std::vector<std::string> merged = MergeSortedDistinct(std::move(missing));
  DropNullPointers(merged);
  return merged;
}

// The order matters: MissingLinks notes the wrong targets that SettleWrongTargets then uses up.
// Holders that are not looked up or not found keep line number 0.
void TAnalysis::FindMissingTargets() {
  if (FProgress.Cancelled()) throw ERunCancelled();
  std::vector<std::string> missing = MissingLinks();
  SettleWrongTargets();
  std::vector<TLinkHolder> holders(missing.size());
  if (LocateMissingTargets && !missing.empty()) {
    holders = FindLinkHolders(FGedPath, FIdentity, missing, [this] { return FProgress.Cancelled(); });
    if (FProgress.Cancelled()) throw ERunCancelled();
  }
  FFindings.MissingTargets.clear();
  FFindings.MissingTargets.reserve(missing.size());
  for (std::size_t i = 0; i < missing.size(); ++i)
    FFindings.MissingTargets.push_back({std::move(missing[i]), std::move(holders[i])});
  // The lists a save needs are sorted here, off the thread that asks.
  if (!FFindings.MissingTargets.empty() && OnSaveLinks && !FListsMade) MakeLinkLists();
}

// IgnoreAll ends the questions, but the loop runs on to count the remaining targets. Abort offers
// to save the lists and leaves the loop: at the second of five targets, FMissingTargets has risen
// by two.
void TAnalysis::AskLinkQuestions(TQuestions& questions) {
  if (FDeclined || !FFindings.FileError.empty() || FFindings.FileEmpty) return;
  if (OnLinkListsReady) OnLinkListsReady(*this);
  bool asking = true;
  for (const TMissingTarget& m : FFindings.MissingTargets) {
    ++FMissingTargets;
    if (!asking) continue;
    const TLinkHolder& h = m.Holder;
    const TButton answer =
        questions.Ask(MissingTargetQuestion(m.Target, h.Label, h.RecordTag, h.LineNo, FText));
    if (answer == TButton::IgnoreAll) asking = false;
    if (answer != TButton::Abort) continue;
    if (questions.Ask(SaveLinksQuestion()) == TButton::Yes && OnSaveLinks) {
      // Needed when OnSaveLinks was not yet set as FindMissingTargets ran.
      if (!FListsMade) MakeLinkLists();
      OnSaveLinks(*this);
    }
    break;
  }
}

void TAnalysis::CheckLinks() {
  FindMissingTargets();
  AskLinkQuestions(Questions());
  ReleaseWorkLists();
}

}  // namespace tagmetry
