/*
 * Answers an analysis run's questions from fixed choices, so a run can finish with no one to ask.
 * RunWithPolicy sets the header choice, scans, then resolves; each question passes through the
 * observer, if one is given, before the policy answers it.
 */
#include "AnswerPolicy.h"

#include "Analysis.h"

namespace tagmetry {

TButton TAnswerPolicy::Answer(const TQuestion& question) const {
  switch (question.Kind) {
    case TQuestionKind::LevelGap: return AbortOnGap ? TButton::Abort : TButton::OK;
    case TQuestionKind::DuplicateLabel: return IgnoreDuplicates ? TButton::Ignore : TButton::OK;
    case TQuestionKind::MissingTarget: return TButton::OK;
    case TQuestionKind::NotGedcom: return AnalyseWithoutHeader ? TButton::Yes : TButton::No;
    case TQuestionKind::SaveLinks:
    case TQuestionKind::EncodingAdvice: return TButton::No;
  }
  return TButton::None;
}

namespace {
class TPolicyQuestions : public TQuestions {
 public:
  TPolicyQuestions(const TAnswerPolicy& policy, const std::function<void(const TQuestion&)>& told)
      : FPolicy(policy), FTold(told) {}
  TButton Ask(const TQuestion& question) override {
    if (FTold) FTold(question);
    return FPolicy.Answer(question);
  }

 private:
  // Both are references, so the policy and the callback must outlive this object; in RunWithPolicy
  // they do, as it lives on the stack only while Resolve runs.
  const TAnswerPolicy& FPolicy;
  const std::function<void(const TQuestion&)>& FTold;
};
}  // namespace

void RunWithPolicy(TAnalysis& run, const std::string& gedPath, const TAnswerPolicy& policy,
                   const std::function<void(const TQuestion&)>& told) {
  run.ReadWithoutHeader = policy.AnalyseWithoutHeader;
  run.Scan(gedPath);
  TPolicyQuestions questions(policy, told);
  run.Resolve(questions);
}

}  // namespace tagmetry
