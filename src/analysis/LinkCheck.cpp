// Every link must name a record of the same file.
#include "Analysis.h"
#include "QuestionTexts.h"

namespace tagmetry {

void TAnalysis::CheckLinks() {
  const std::size_t count = FLinkList.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 1024 == 0 && FProgress.Cancelled()) throw ERunCancelled();
    const std::string& id = FLinkList[i];
    if (FTargets.Contains(id)) continue;
    if (FQuestions.Ask(MissingTargetQuestion(id)) != TButton::Abort) continue;
    if (FQuestions.Ask(SaveLinksQuestion()) == TButton::Yes && OnSaveLinks)
      OnSaveLinks(*this);
    break;
  }
  FLinkList.clear();
  FTargetList.clear();
  FTargets.Clear();
}

}  // namespace tagmetry
