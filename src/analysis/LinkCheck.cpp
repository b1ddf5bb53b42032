// Every link must name a record of the same file.
#include "Analysis.h"
#include "LinkHolders.h"
#include "QuestionTexts.h"

#include <algorithm>

namespace tagmetry {

void TAnalysis::DropNullPointers() {
  // GEDCOM 7's null pointer names no record: not a missing target, though the
  // line still counts as a link.
  if (!FCharset.VoidIsNull()) return;
  FLinkList.erase(std::remove(FLinkList.begin(), FLinkList.end(), "VOID"), FLinkList.end());
}

void TAnalysis::CheckLinks() {
  std::vector<std::string> missing;
  const std::size_t count = FLinkList.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 1024 == 0 && FProgress.Cancelled()) throw ERunCancelled();
    if (!FTargets.Contains(FLinkList[i])) missing.push_back(FLinkList[i]);
  }
  std::vector<TLinkHolder> holders(missing.size());
  if (LocateMissingTargets && !missing.empty()) {
    holders = FindLinkHolders(FGedPath, FIdentity, missing, [this] { return FProgress.Cancelled(); });
    if (FProgress.Cancelled()) throw ERunCancelled();
  }
  bool asking = true;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    ++FMissingTargets;
    if (!asking) continue;
    const TLinkHolder& h = holders[i];
    const TButton answer =
        FQuestions.Ask(MissingTargetQuestion(missing[i], h.Label, h.RecordTag, h.LineNo, FText));
    if (answer == TButton::IgnoreAll) asking = false;
    if (answer != TButton::Abort) continue;
    if (FQuestions.Ask(SaveLinksQuestion()) == TButton::Yes && OnSaveLinks)
      OnSaveLinks(*this);
    break;
  }
  FLinkList.clear();
  FTargetList.clear();
  FTargets.Clear();
}

}  // namespace tagmetry
