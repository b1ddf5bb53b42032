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

void TAnalysis::MakeLinkLists() {
  FTargetList = FTargets.Sorted();
  std::vector<std::vector<std::string>> sorted(FLinkParts.size());
  RunSideBySide(sorted.size(), FThreads, [&](std::size_t k) {
    sorted[k] = FLinkParts[k].SortedDistinct();
    FLinkParts[k].Clear();
  });
  FLinkParts = {};
  FLinkList = MergeSortedDistinct(std::move(sorted));
  DropNullPointers(FLinkList);
  FListsMade = true;
}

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
  RunSideBySide(missing.size(), FThreads, [&](std::size_t k) {
    const TIdList& links = FLinkParts[k];
    TIdList without;
    for (std::size_t i = 0; i < links.Size(); ++i) {
      if (i + kLookAhead < links.Size()) FTargets.Prefetch(links.At(i + kLookAhead));
      if (!FTargets.Contains(links.At(i))) without.Add(links.At(i));
    }
    missing[k] = without.SortedDistinct();
  });
  std::vector<std::string> merged = MergeSortedDistinct(std::move(missing));
  DropNullPointers(merged);
  return merged;
}

void TAnalysis::FindMissingTargets() {
  if (FProgress.Cancelled()) throw ERunCancelled();
  std::vector<std::string> missing = MissingLinks();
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
