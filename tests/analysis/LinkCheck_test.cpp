/*
 * Exercises the step after the scan that compares the links of a file with the labels of its
 * records and asks a question for each label no record has. Every test writes a small text,
 * scripts the answers in the order the questions will come, runs the analysis and looks at the
 * questions, counts and lists left behind. An answer steers what follows: OK goes on to the next
 * label, IgnoreAll goes on silently, and Abort stops and leads to the offer to save the lists.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

using tagmetry::TAnalysis;
using tagmetry::TButton;
using tagmetry::TDialogType;
using tagmetry::test::Analysed;
using Strings = std::vector<std::string>;

namespace {

Strings Texts(const tagmetry::test::ScriptedQuestions& asked) {
  Strings t;
  for (const auto& q : asked.Asked) t.push_back(q.Text());
  return t;
}
Strings Texts(const Analysed& r) { return Texts(r.Questions); }

TEST(LinkCheck, ReportsMissingTargetsOnceInOrder) {
  const std::string file =
      "0 @I5@ INDI\n1 FAMS @X1@\n1 FAMC @A7@\n1 NOTE @X1@\n1 ASSO @i5@\n0 @F1@ FAM\n1 HUSB @I5@\n";
  Analysed r(file);
  EXPECT_EQ(Texts(r), (Strings{"Target of link A7 not found\rLink in record I5, line 3",
                               "Target of link X1 not found\rLink in record I5, line 2"}));
  EXPECT_EQ(r.Questions.Asked[0].Type, TDialogType::Warning);
  EXPECT_EQ(r.Questions.Asked[0].Buttons,
            (std::vector<TButton>{TButton::OK, TButton::Abort, TButton::IgnoreAll}));
  EXPECT_EQ(r.Questions.Asked[0].Kind, tagmetry::TQuestionKind::MissingTarget);
  EXPECT_EQ(r.Questions.Asked[0].Record, "I5");
  EXPECT_EQ(r.Questions.Asked[0].LineNo, 3);
  EXPECT_EQ(r.Analysis.MissingTargets(), 2);
  EXPECT_EQ(r.Progress.Stages.back(), "Done");
}

TEST(LinkCheck, TellsTheFirstLineThatLinksToAMissingTarget) {
  // Line 2: a record without label; line 5: a line the scan omits (level gap,
  // answered OK), so its link is not the first; targets match without regard to case.
  const std::string file =
      "0 HEAD\n1 SUBM @U1@\n0 @I1@ INDI\n1 NAME a\n3 NOTE @z1@\n1 NOTE @x1@\n"
      "0 @I2@ INDI\n1 NOTE @Z1@\n1 NOTE @X1@\n";
  Analysed r(file, {TButton::OK});
  ASSERT_EQ(r.Questions.Asked.size(), 4u);
  EXPECT_EQ(r.Questions.Asked[0].Kind, tagmetry::TQuestionKind::LevelGap);
  EXPECT_EQ(Texts(r)[1], "Target of link U1 not found\rLink in the HEAD record, line 2");
  EXPECT_EQ(Texts(r)[2], "Target of link x1 not found\rLink in record I1, line 6");
  EXPECT_EQ(Texts(r)[3], "Target of link Z1 not found\rLink in record I2, line 8");
}

// OK answers A1 and IgnoreAll answers B1; C1 and D1 are then counted without a question, which
// makes four. With Abort at B1 the count stays at two, and the third question is the offer to
// save.
TEST(LinkCheck, IgnoreAllGoesOnWithoutAskingAndCountsEveryOne) {
  const std::string file = "0 @I1@ INDI\n1 FAMS @A1@\n1 FAMS @B1@\n1 FAMS @C1@\n1 FAMS @D1@\n";
  Analysed r(file, {TButton::OK, TButton::IgnoreAll});
  // No "Save links and targets?": that follows Abort only.
  ASSERT_EQ(r.Questions.Asked.size(), 2u);
  EXPECT_EQ(r.Questions.Asked[1].Kind, tagmetry::TQuestionKind::MissingTarget);
  EXPECT_EQ(r.Analysis.MissingTargets(), 4);
  EXPECT_EQ(r.Progress.Stages.back(), "Done");
  // Abort counts what was reported before it.
  Analysed aborted(file, {TButton::OK, TButton::Abort, TButton::No});
  EXPECT_EQ(aborted.Questions.Asked.size(), 3u);
  EXPECT_EQ(aborted.Analysis.MissingTargets(), 2);
}

TEST(LinkCheck, WithoutLocatingOrWithoutTheFileTheMessageStandsAlone) {
  const std::string file = "0 @I1@ INDI\n1 FAMS @A1@\n";
  {
    tagmetry::test::ScriptedQuestions q;
    tagmetry::test::RecordingProgress p;
    TAnalysis a(q, p);
    a.LocateMissingTargets = false;
    tagmetry::test::TempFile f(file);
    a.RunAnalysis(f.Path());
    EXPECT_EQ(Texts(q), Strings{"Target of link A1 not found"});
  }
  // The file is gone between the scan and the link check.
  tagmetry::test::ScriptedQuestions q;
  tagmetry::test::RecordingProgress p;
  TAnalysis a(q, p);
  {
    tagmetry::test::TempFile f(file);
    // Scanning and checking are called apart here so that the file can vanish between them. The
    // labels are known from the scan, but the line of a link is looked up in the file, so the
    // report loses only its location.
    a.ScanFile(f.Path());
  }
  a.CheckLinks();
  EXPECT_EQ(Texts(q), Strings{"Target of link A1 not found"});
  EXPECT_EQ(q.Asked[0].LineNo, 0);
  EXPECT_EQ(a.MissingTargets(), 1);
}

TEST(LinkCheck, NoQuestionWhenEveryLinkResolves) {
  Analysed none("0 @I1@ INDI\n1 NAME x\n");
  EXPECT_TRUE(none.Questions.Asked.empty());
  Analysed all("0 @I1@ INDI\n1 FAMS @f1@\n0 @F1@ FAM\n1 HUSB @I1@\n");
  EXPECT_TRUE(all.Questions.Asked.empty());
}

// Abort falls on the second of three missing targets. The lists handed to OnSaveLinks are still
// complete: they include C1, which was never reported. The run reaches "Done" whichever answer is
// given.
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
  EXPECT_EQ(Texts(r), (Strings{"Target of link A1 not found\rLink in record I1, line 2",
                               "Target of link B1 not found\rLink in record I1, line 3"}));
}

// Order ignores case and puts the underscore after the letters, so _Z comes last and Z8 goes
// before z9.
TEST(LinkCheck, TargetsAndLinksAreSortedInTheFixedOrder) {
  Analysed r("0 @b2@ INDI\n0 @A1@ INDI\n0 @_Z@ INDI\n0 @a1x@ INDI\n1 FAMS @z9@\n1 FAMS @Z8@\n");
  EXPECT_EQ(r.TargetsSeen, (Strings{"A1", "a1x", "b2", "_Z"}));
  EXPECT_EQ(r.LinksSeen, (Strings{"Z8", "z9"}));
}

// The questions' texts without their detail line.
Strings Headlines(const Analysed& r) {
  Strings out;
  // The detail follows a carriage return; where a text has none, find gives npos and substr keeps
  // the whole text.
  for (const std::string& t : Texts(r)) out.push_back(t.substr(0, t.find('\r')));
  return out;
}

// ASSO @F9@ is missing under every header, which shows that the links were checked even where VOID
// is not reported. Only the version under GEDC counts, and a byte order mark or CRLF line ends do
// not hide it.
TEST(LinkCheck, VoidIsANullPointerFromGedcom7On) {
  const std::string body = "0 @I1@ INDI\n1 FAMC @VOID@\n1 FAMS @VOID@\n1 ASSO @F9@\n0 TRLR\n";
  const struct {
    const char* Header;
    bool VoidMissing;
  } cases[] = {
      {"0 HEAD\n1 GEDC\n2 VERS 7.0\n", false},
      {"\xEF\xBB\xBF" "0 HEAD\r\n1 GEDC\r\n2 VERS 7.0.14\r\n", false},
      {"0 HEAD\n1 GEDC\n2 VERS 5.5.1\n", true},
      {"0 HEAD\n1 SOUR X\n2 VERS 7.0\n", true},  // the program's version, not GEDCOM's
      {"0 HEAD\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Header);
    Analysed r(c.Header + body);
    const Strings missing = c.VoidMissing
                                ? Strings{"Target of link F9 not found", "Target of link VOID not found"}
                                : Strings{"Target of link F9 not found"};
    EXPECT_EQ(Headlines(r), missing);
    // A null pointer is kept out of the link list itself, not just out of the questions.
    EXPECT_EQ(r.LinksSeen, c.VoidMissing ? (Strings{"F9", "VOID"}) : Strings{"F9"});
    // Still a link line in the statistics.
    const tagmetry::TStats* famc = r.Entry("INDI.FAMC,L");
    ASSERT_NE(famc, nullptr);
    EXPECT_EQ(famc->Flag, 'L');
    EXPECT_EQ(famc->Count, 1);
  }
}

TEST(LinkCheck, RealGedcom7FileHasNoMissingVoid) {
  const auto file = tagmetry::test::RealGedcomFile("maximal70.ged");
  ASSERT_FALSE(file.empty()) << tagmetry::test::MissingRealFile("maximal70.ged");
  tagmetry::test::ScriptedQuestions q;
  tagmetry::test::RecordingProgress p;
  TAnalysis a(q, p);
  a.RunAnalysis(file.string());
  // Other questions about this file are allowed; just none may mention VOID. The check for
  // statistics below keeps a run that read nothing from passing.
  for (const auto& asked : q.Asked) EXPECT_EQ(asked.Text().find("VOID"), std::string::npos) << asked.Text();
  EXPECT_FALSE(a.SortedStats().empty());
}

// ANSEL writes a diacritic before its letter: E2 then e becomes one accented letter in UTF-8, and
// E8 then o another. The first literal is split after \xE2 because the e would otherwise be read
// as a further hex digit. The repeated record brings up the duplicate question during the scan,
// ahead of the missing target.
TEST(LinkCheck, MessagesQuoteLabelsInTheFilesCharacterSet) {
  Analysed r("0 HEAD\n1 CHAR ANSEL\n0 @I\xE2" "e@ INDI\n1 FAMS @F\xE8o@\n0 @I\xE2" "e@ INDI\n");
  EXPECT_EQ(Headlines(r), (Strings{"Duplicate XRef I\xC3\xA9 not allowed",
                                   "Target of link F\xC3\xB6 not found"}));
  ASSERT_EQ(Texts(r).size(), 2u);
  EXPECT_NE(Texts(r)[1].find("Link in record I\xC3\xA9, line 4"), std::string::npos) << Texts(r)[1];
}

}  // namespace
