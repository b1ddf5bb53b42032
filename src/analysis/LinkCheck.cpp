// Every link must name a record of the same file.
#include "Analysis.h"

namespace tagmetry {

void TAnalysis::CheckLinks() {
  const std::size_t count = FLinkList.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 1024 == 0 && FProgress.Cancelled()) throw ERunCancelled();
    const std::string& id = FLinkList[i];
    if (FTargets.Contains(id)) continue;
    if (Ask(TDialogType::Warning, "Target of link " + ToDisplayText(id) + " not found", "",
            {TButton::OK, TButton::Abort}) != TButton::Abort)
      continue;
    if (Ask(TDialogType::Information, "Save links and targets?", "", {TButton::Yes, TButton::No}) ==
            TButton::Yes &&
        OnSaveLinks)
      OnSaveLinks(*this);
    break;
  }
  FLinkList.clear();
  FTargetList.clear();
  FTargets.Clear();
}

}  // namespace tagmetry
