#include <gtest/gtest.h>

#include "TestSupport.h"

using tagmetry::TAnalysis;
using tagmetry::TButton;
using tagmetry::TDialogType;
using tagmetry::test::Analysed;
using Strings = std::vector<std::string>;

namespace {

Strings Texts(const Analysed& r) {
  Strings t;
  for (const auto& q : r.Questions.Asked) t.push_back(q.Text());
  return t;
}

TEST(LinkCheck, ReportsMissingTargetsOnceInOrder) {
  const std::string file =
      "0 @I5@ INDI\n1 FAMS @X1@\n1 FAMC @A7@\n1 NOTE @X1@\n1 ASSO @i5@\n0 @F1@ FAM\n1 HUSB @I5@\n";
  Analysed r(file);
  EXPECT_EQ(Texts(r), (Strings{"Target of link A7 not found", "Target of link X1 not found"}));
  EXPECT_EQ(r.Questions.Asked[0].Type, TDialogType::Warning);
  EXPECT_EQ(r.Questions.Asked[0].Buttons, (std::vector<TButton>{TButton::OK, TButton::Abort}));
  EXPECT_EQ(r.Questions.Asked[0].Kind, tagmetry::TQuestionKind::MissingTarget);
  EXPECT_EQ(r.Questions.Asked[0].Record, "A7");
  EXPECT_EQ(r.Progress.Stages.back(), "Done");
}

TEST(LinkCheck, NoQuestionWhenEveryLinkResolves) {
  Analysed none("0 @I1@ INDI\n1 NAME x\n");
  EXPECT_TRUE(none.Questions.Asked.empty());
  Analysed all("0 @I1@ INDI\n1 FAMS @f1@\n0 @F1@ FAM\n1 HUSB @I1@\n");
  EXPECT_TRUE(all.Questions.Asked.empty());
}

TEST(LinkCheck, AbortOffersTheSaveAndStops) {
  const std::string file = "0 @I1@ INDI\n1 FAMS @A1@\n1 FAMS @B1@\n1 FAMS @C1@\n";
  for (TButton answer : {TButton::Yes, TButton::No}) {
    tagmetry::test::ScriptedQuestions q;
    q.Script = {TButton::OK, TButton::Abort, answer};
    tagmetry::test::RecordingProgress p;
    TAnalysis a(q, p);
    int saves = 0;
    Strings links, targets;
    a.OnSaveLinks = [&](const TAnalysis& an) {
      ++saves;
      links = an.LinkList();
      targets = an.TargetList();
    };
    tagmetry::test::TempFile f(file);
    a.RunAnalysis(f.Path());
    ASSERT_EQ(q.Asked.size(), 3u);
    EXPECT_EQ(q.Asked[2].Text(), "Save links and targets?");
    EXPECT_EQ(q.Asked[2].Type, TDialogType::Information);
    EXPECT_EQ(q.Asked[2].Buttons, (std::vector<TButton>{TButton::Yes, TButton::No}));
    EXPECT_EQ(q.Asked[2].Kind, tagmetry::TQuestionKind::SaveLinks);
    EXPECT_EQ(saves, answer == TButton::Yes ? 1 : 0);
    if (answer == TButton::Yes) {
      EXPECT_EQ(links, (Strings{"A1", "B1", "C1"}));
      EXPECT_EQ(targets, Strings{"I1"});
    }
    EXPECT_EQ(p.Stages.back(), "Done");
  }
}

TEST(LinkCheck, OkToEveryReportNeverOffersTheSave) {
  Analysed r("0 @I1@ INDI\n1 FAMS @A1@\n1 FAMS @B1@\n", {TButton::OK, TButton::OK});
  EXPECT_EQ(Texts(r), (Strings{"Target of link A1 not found", "Target of link B1 not found"}));
}

TEST(LinkCheck, TargetsAndLinksAreSortedInTheFixedOrder) {
  Analysed r("0 @b2@ INDI\n0 @A1@ INDI\n0 @_Z@ INDI\n0 @a1x@ INDI\n1 FAMS @z9@\n1 FAMS @Z8@\n");
  EXPECT_EQ(r.TargetsSeen, (Strings{"A1", "a1x", "b2", "_Z"}));
  EXPECT_EQ(r.LinksSeen, (Strings{"Z8", "z9"}));
}

}  // namespace
