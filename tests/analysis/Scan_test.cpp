#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "FileErrors.h"
#include "SliceSort.h"
#include "TestSupport.h"

using tagmetry::TButton;
using tagmetry::TDialogType;
using tagmetry::TStats;
using tagmetry::test::Analysed;
using Strings = std::vector<std::string>;

namespace {

TEST(Scan, EntriesListsAndLinesOfASmallFile) {
  Analysed r("0 HEAD\n1 SOUR x\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
  Strings firstSeen;
  for (const auto& e : r.Analysis.StatsList()) firstSeen.emplace_back(e->Path());
  EXPECT_EQ(firstSeen, (Strings{"HEAD", "HEAD.SOUR,V", "INDI", "INDI.NAME,V", "TRLR"}));
  EXPECT_EQ(r.TargetsSeen, Strings{"I1"});
  EXPECT_TRUE(r.LinksSeen.empty());
  EXPECT_TRUE(r.Questions.Asked.empty());
  EXPECT_EQ(r.Progress.Stages,
            (Strings{"Reading file", "Computing Occurrences", "Checking Links", "Done"}));
  EXPECT_TRUE(r.Progress.HadEntries);
  EXPECT_FALSE(r.Progress.IsBusy);
  // The working lists are gone after the run.
  EXPECT_TRUE(r.Analysis.TargetList().empty());
}

TEST(Scan, LineOmittedAtALevelGapMakesNoEntry) {
  tagmetry::test::ScriptedQuestions q;
  tagmetry::test::RecordingProgress p;
  tagmetry::TAnalysis a(q, p);
  tagmetry::test::TempFile f("0 HEAD\n1 SOUR x\n0 @I1@ INDI\n1 NAME A /B/\n3 X y\n0 TRLR\n");
  a.ScanFile(f.Path());
  Strings paths;
  for (const auto& e : a.StatsList()) paths.emplace_back(e->Path());
  EXPECT_EQ(paths, (Strings{"HEAD", "HEAD.SOUR,V", "INDI", "INDI.NAME,V", "TRLR"}));
  EXPECT_EQ(a.LinesRead(), 6);
}

TEST(Scan, RecordSizesCountEachRecordOnce) {
  // Two records of 120 and 80 bytes of values.
  std::string s = "0 @I1@ INDI\n1 NAME " + std::string(100, 'a') + "\n1 NOTE " + std::string(20, 'b') +
                  "\n0 @I2@ INDI\n1 NAME " + std::string(80, 'c') + "\n0 TRLR\n";
  Analysed r(s);
  const TStats* indi = r.Entry("INDI");
  ASSERT_NE(indi, nullptr);
  EXPECT_EQ(indi->Count, 2);
  EXPECT_EQ(indi->MinSize, 80);
  EXPECT_EQ(indi->MaxSize, 120);
  EXPECT_EQ(indi->TotalSize, 200);

  Analysed notes("0 @N1@ NOTE 0123456789\n0 @N2@ NOTE abcdefghij\n");
  const TStats* note = notes.Entry("NOTE");
  EXPECT_EQ(note->Count, 2);
  EXPECT_EQ(note->MinSize, 10);
  EXPECT_EQ(note->MaxSize, 10);
  EXPECT_EQ(note->TotalSize, 20);

  Analysed big("0 @I1@ INDI\n1 NOTE " + std::string(1500, 'x') + "\n");
  EXPECT_EQ(big.Entry("INDI")->MinSize, 1500);
  EXPECT_EQ(big.Entry("INDI")->MaxSize, 1500);

  // Lines before the first record never count into a record.
  Analysed before("1 NOTE " + std::string(50, 'x') + "\n0 @I1@ INDI\n1 NAME ab\n");
  EXPECT_EQ(before.Entry("INDI")->TotalSize, 2);
  EXPECT_EQ(before.Entry(".NOTE,V")->TotalSize, 50);

  // Alternating record types each add to their own entry.
  Analysed alt("0 @I1@ INDI\n1 NAME abc\n0 @F1@ FAM\n1 NOTE 12345\n0 @I2@ INDI\n1 NAME a\n0 @F2@ FAM\n");
  EXPECT_EQ(alt.Entry("INDI")->TotalSize, 4);
  EXPECT_EQ(alt.Entry("INDI")->MinSize, 1);
  EXPECT_EQ(alt.Entry("FAM")->TotalSize, 5);
  EXPECT_EQ(alt.Entry("FAM")->MinSize, 0);
}

TEST(Scan, ValueSizesBelowLevelZero) {
  Analysed r("0 @I1@ INDI\n1 NAME abc\n1 NAME abcdef\n1 NOTE line\n2 CONT two\n");
  const TStats* name = r.Entry("INDI.NAME,V");
  EXPECT_EQ(name->Count, 2);
  EXPECT_EQ(name->MinSize, 3);
  EXPECT_EQ(name->MaxSize, 6);
  EXPECT_EQ(name->TotalSize, 9);
  EXPECT_EQ(r.Entry("INDI.NOTE,V")->MaxSize, 8);  // CR of the CONT counts
}

TEST(Scan, PathsDifferingInCaseShareTheFirstSpelling) {
  Analysed r("0 @I1@ INDI\n1 Name a\n0 @I2@ indi\n1 NAME b\n1 name c\n");
  ASSERT_EQ(r.Analysis.StatsList().size(), 2u);
  EXPECT_EQ(r.Analysis.StatsList()[1]->Path(), "INDI.Name,V");
  EXPECT_EQ(r.Entry("indi.name,v")->Count, 3);
  EXPECT_EQ(r.Entry("INDI")->Count, 2);
}

TEST(Scan, FlagsAndLinks) {
  struct Case {
    const char* Value;
    char Flag;
    const char* Target;  // nullptr: no link
  } cases[] = {
      {"@F1@", 'L', "F1"}, {"@@@", 'L', "@"},     {"@", 'V', nullptr},    {"@@", 'V', nullptr},
      {"@F1@ x", 'V', nullptr}, {"", 'N', nullptr}, {"x@F1@", 'V', nullptr},
  };
  for (const auto& c : cases) {
    Analysed r(std::string("0 @I1@ INDI\n1 FAMS") + (*c.Value ? " " : "") + c.Value + "\n");
    const auto& list = r.Analysis.StatsList();
    ASSERT_EQ(list.size(), 2u) << c.Value;
    EXPECT_EQ(list[1]->Flag, c.Flag) << c.Value;
    EXPECT_EQ(list[1]->Path(), std::string("INDI.FAMS,") + c.Flag);
    EXPECT_EQ(r.LinksSeen, c.Target ? Strings{c.Target} : Strings{}) << c.Value;
  }
  // A link spanning a continuation line keeps the CR inside its target.
  Analysed cr("0 @I1@ INDI\n1 FAMS @F\n2 CONT 1@\n");
  EXPECT_EQ(cr.LinksSeen, Strings{"F\r1"});
  // One entry per distinct target, in any letter case.
  Analysed many("0 @F1@ FAM\n0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @f1@\n0 @I2@ INDI\n1 FAMS @F1@\n");
  EXPECT_EQ(many.LinksSeen, Strings{"F1"});
}

// Values longer than the scan keeps: counted by their size, flagged by their
// ends, on one thread and in parts alike.
TEST(Scan, ValuesLongerThanTheScanKeepsAreCountedWhole) {
  const std::int64_t big = (std::int64_t{3} << 20) + 17;
  const std::string longLine(static_cast<std::size_t>(big), 'x');
  std::string joined = "1 ASSO @" + std::string(700000, 'L');
  for (int i = 0; i < 3; ++i) joined += "\n2 CONC " + std::string(700000, 'L');
  joined += "@\n";
  std::string plus = "1 NOTE " + std::string(1500000, 'p') + "+\n2 CONT\n2 CONT +\n";
  for (int i = 0; i < 3; ++i) plus += "2 CONT\n";
  const std::string text = "0 HEAD\n0 @I1@ INDI\n1 NOTE " + longLine + "\n" + joined + plus + "0 TRLR\n";
  Analysed r(text);
  const TStats* note = r.Entry("INDI.NOTE,V");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Count, 2);
  EXPECT_EQ(note->MaxSize, big);
  // The "+" is taken back by the empty CONT after it; each CONT after that adds a CR.
  EXPECT_EQ(note->MinSize, 1500000 + 4);
  const TStats* link = r.Entry("INDI.ASSO,L");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->MaxSize, 4 * 700000 + 2);
  // The link keeps its first bytes and names no record.
  ASSERT_EQ(r.LinksSeen.size(), 1u);
  EXPECT_EQ(r.LinksSeen[0].back(), '@');
  EXPECT_EQ(r.Entry("INDI")->MaxSize, big + 4 * 700000 + 2 + 1500000 + 4);
}

TEST(Scan, LongTagsAreCut) {
  const std::string tag40(40, 'T');
  Analysed r("0 @I1@ INDI\n1 " + tag40 + " x\n1 " + tag40.substr(0, 30) + "ZZ y\n");
  const auto& list = r.Analysis.StatsList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->Path(), "INDI." + std::string(30, 'T') + ",V");
  EXPECT_EQ(list[1]->Tag(), std::string(10, 'T'));
  EXPECT_EQ(list[1]->Count, 2);
}

TEST(Scan, LevelGapIsAskedAndOmittedOrAborted) {
  const std::string file = "0 @I1@ INDI\n1 BIRT\n3 DATE x\n3 DATE y\n2 PLAC z\n0 TRLR\n";
  Analysed ok(file, {TButton::OK, TButton::OK});
  ASSERT_EQ(ok.Questions.Asked.size(), 2u);
  const auto& q = ok.Questions.Asked[0];
  EXPECT_EQ(q.Type, TDialogType::Warning);
  EXPECT_EQ(q.Text(),
            "Record I1: gap 1 to 3 in level not allowed\rOK to omit entry, Abort to quit\rLine 3");
  EXPECT_EQ(q.Buttons, (std::vector<TButton>{TButton::OK, TButton::Abort}));
  EXPECT_EQ(q.Kind, tagmetry::TQuestionKind::LevelGap);
  EXPECT_EQ(q.LineNo, 3);
  EXPECT_EQ(q.Record, "I1");
  EXPECT_EQ(ok.Questions.Asked[1].LineNo, 4);
  EXPECT_EQ(ok.Entry("INDI.BIRT.DATE,V"), nullptr);
  EXPECT_NE(ok.Entry("INDI.BIRT.PLAC,V"), nullptr);
  EXPECT_NE(ok.Entry("TRLR"), nullptr);

  Analysed abort(file, {TButton::Abort});
  EXPECT_EQ(abort.Questions.Asked.size(), 1u);
  EXPECT_EQ(abort.Entry("TRLR"), nullptr);
  EXPECT_NE(abort.Entry("INDI.BIRT,N"), nullptr);
  EXPECT_EQ(abort.Progress.Stages.back(), "Done");

  Analysed first("2 DATE x\n0 HEAD\n", {TButton::OK});
  EXPECT_EQ(first.Questions.Asked.at(0).Message, "Record : gap 0 to 2 in level not allowed");
}

TEST(Scan, DuplicateLabels) {
  const std::string file = "0 @I1@ INDI\n0 @I1@ INDI\n0 @i1@ INDI\n0 @I1@ INDI\n";
  Analysed ok(file);  // OK every time: each duplicate is reported
  ASSERT_EQ(ok.Questions.Asked.size(), 3u);
  EXPECT_EQ(ok.Questions.Asked[0].Text(), "Duplicate XRef I1 not allowed");
  EXPECT_EQ(ok.Questions.Asked[1].Text(), "Duplicate XRef i1 not allowed");
  EXPECT_EQ(ok.Questions.Asked[0].Buttons, (std::vector<TButton>{TButton::OK, TButton::Ignore}));
  EXPECT_EQ(ok.Questions.Asked[1].Kind, tagmetry::TQuestionKind::DuplicateLabel);
  EXPECT_EQ(ok.Questions.Asked[1].LineNo, 3);
  EXPECT_EQ(ok.Questions.Asked[1].Record, "i1");
  EXPECT_EQ(ok.TargetsSeen, Strings{"I1"});
  EXPECT_EQ(ok.Entry("INDI")->Count, 4);

  EXPECT_EQ(ok.Analysis.DuplicateLabels(), 3);

  // Passed over after Ignore, still counted.
  Analysed ignore(file, {TButton::Ignore});
  EXPECT_EQ(ignore.Questions.Asked.size(), 1u);
  EXPECT_EQ(ignore.Analysis.DuplicateLabels(), 3);

  // Abort at a gap: only the duplicates before it count.
  Analysed abort("0 @I1@ INDI\n0 @I1@ INDI\n1 BIRT\n3 DATE x\n0 @I1@ INDI\n",
                 {TButton::OK, TButton::Abort});
  EXPECT_EQ(abort.Questions.Asked.size(), 2u);
  EXPECT_EQ(abort.Analysis.DuplicateLabels(), 1);
}

TEST(Scan, ProgressMovesEvery32Lines) {
  std::string s31, s64;
  for (int i = 0; i < 31; ++i) s31 += "0 NOTE x\n";
  for (int i = 0; i < 64; ++i) s64 += "0 NOTE x\n";
  Analysed r31(s31);
  // The scan starts at 0 and says nothing else for 31 lines; the occurrence
  // pass goes over the entries (here one) from 0 to 100.
  EXPECT_EQ(r31.Progress.Positions, (std::vector<int>{0, 0, 100}));
  Analysed r64(s64);
  // The scan shows the bytes its lines cover, one line read ahead.
  EXPECT_EQ(r64.Progress.Positions, (std::vector<int>{0, 51, 100, 0, 100}));
  EXPECT_EQ(r64.Progress.Shows, 2);
  EXPECT_EQ(r64.Progress.Hides, 2);
}

TEST(Scan, Utf16FileOffersAdvice) {
  bool advised = false;
  tagmetry::test::ScriptedQuestions q;
  q.Script = {TButton::Yes};
  tagmetry::test::RecordingProgress p;
  tagmetry::TAnalysis a(q, p);
  a.OnShowAdvice = [&] { advised = true; };
  tagmetry::test::TempFile f(std::string("\xFF\xFE" "0\0 \0H\0", 8));
  a.RunAnalysis(f.Path());
  EXPECT_TRUE(advised);
  ASSERT_EQ(q.Asked.size(), 1u);
  EXPECT_EQ(q.Asked[0].Type, TDialogType::Information);
  EXPECT_EQ(q.Asked[0].Kind, tagmetry::TQuestionKind::EncodingAdvice);
  EXPECT_EQ(q.Asked[0].Text(), "File is in UTF-16 - cannot read\rView advice on how to correct?");
  EXPECT_EQ(p.Stages, (Strings{"Reading file", "Done"}));
  EXPECT_TRUE(a.SortedStats().empty());
  EXPECT_FALSE(p.HadEntries);
  EXPECT_EQ(p.Shows, 0);
}

TEST(Scan, UnreadableFileEndsTheRunWithItsMessage) {
  tagmetry::test::ScriptedQuestions q;
  tagmetry::test::RecordingProgress p;
  tagmetry::TAnalysis a(q, p);
  EXPECT_THROW(a.RunAnalysis("/nonexistent/dir/x.ged"), tagmetry::EFileIOError);
  EXPECT_EQ(p.Stages, Strings{"Reading file"});
  EXPECT_FALSE(p.IsBusy);
}

TEST(Scan, SortedOrderKeepsSubtreesTogether) {
  Analysed r("0 @I1@ INDI\n1 BIRT\n2 DATE x\n1 BIRT y\n1 _X_Y z\n1 B-Q v\n1 b1 w\n0 @I2@ INDIX\n"
        "0 HEAD\n1 SOUR s\n");
  EXPECT_EQ(r.SortedPaths(), (Strings{"HEAD", "HEAD.SOUR,V", "INDI", "INDI.B-Q,V", "INDI.b1,V",
                                      "INDI.BIRT,N", "INDI.BIRT,V", "INDI.BIRT.DATE,V",
                                      "INDI._X_Y,V", "INDIX"}));
}

TEST(Scan, KeysSpelledAlikeShareOneEntry) {
  // A tag holding "." spells the same key as a deeper path.
  Analysed r("0 @I1@ A\n1 B\n2 C x\n1 B.C y\n");
  EXPECT_EQ(r.Entry("A.B.C,V")->Count, 2);
  EXPECT_EQ(r.Analysis.StatsList().size(), 3u);
}

TEST(Scan, PathsBeyondTheNodeTableAreFoundByTheirKeys) {
  // More distinct paths than the node table takes; the paths made after it is
  // full, their children and their case variants must still share entries.
  std::string s = "0 @I1@ INDI\n";
  for (std::size_t i = 0; i < tagmetry::TKeyTable::kMaxNodes + 10; ++i)
    s += "1 T" + std::to_string(i) + "\n";
  s += "1 LATE x\n2 DATE d\n0 @I2@ INDI\n1 late y\n2 date e\n2 DATE\n1 NAME n\n1 T5\n";
  Analysed r(s);
  EXPECT_EQ(r.Entry("INDI")->Count, 2);
  EXPECT_EQ(r.Entry("INDI.LATE,V")->Count, 2);
  EXPECT_EQ(r.Entry("INDI.LATE.DATE,V")->Count, 2);
  EXPECT_EQ(r.Entry("INDI.LATE.DATE,V")->Path(), "INDI.LATE.DATE,V");
  EXPECT_EQ(r.Entry("INDI.LATE.DATE,N")->Count, 1);
  EXPECT_EQ(r.Entry("INDI.NAME,V")->Count, 1);
  EXPECT_EQ(r.Entry("INDI.T5,N")->Count, 2);
  EXPECT_EQ(r.Analysis.StatsList().size(), tagmetry::TKeyTable::kMaxNodes + 10 + 5);
}

}  // namespace

// A progress seam that reports a cancel once `stage` has begun and `polls`
// more polls were made.
class CancellingProgress : public tagmetry::test::RecordingProgress {
 public:
  CancellingProgress(std::string stage, int polls) : FStage(std::move(stage)), FPolls(polls) {}
  bool Cancelled() const override {
    if (Stages.empty() || Stages.back() != FStage) return false;
    return FPolls-- <= 0;
  }

 private:
  std::string FStage;
  mutable int FPolls;
};

TEST(Scan, CancelStopsTheRunInEveryStage) {
  // Enough lines and missing links that reading and the link check poll
  // more than once (occurrences go over four entries: one poll).
  std::string g = "0 HEAD\n";
  for (int i = 0; i < 5000; ++i)
    g += "0 @I" + std::to_string(i) + "@ INDI\n1 FAMS @F" + std::to_string(i) + "@\n";
  g += "0 TRLR\n";
  tagmetry::test::TempFile f(g);
  struct Case {
    const char* Stage;
    int Polls;
  };
  for (const Case& c : {Case{"Reading file", 0}, Case{"Reading file", 100},
                        Case{"Computing Occurrences", 0},
                        Case{"Checking Links", 0}}) {
    SCOPED_TRACE(std::string(c.Stage) + " " + std::to_string(c.Polls));
    tagmetry::test::ScriptedQuestions q;
    CancellingProgress p(c.Stage, c.Polls);
    tagmetry::TAnalysis a(q, p);
    EXPECT_THROW(a.RunAnalysis(f.Path()), tagmetry::ERunCancelled);
    // No missing-link question once cancelled, and the run's display is undone.
    EXPECT_TRUE(q.Asked.empty());
    EXPECT_NE(p.Stages.back(), "Done");
    EXPECT_FALSE(p.IsBusy);
    EXPECT_GE(p.Hides, p.Shows);
  }
}

// Cancels at every poll once the progress bar was hidden `hides` times: the
// end of reading, then the end of the occurrence count.
class CancelAfterHides : public tagmetry::test::RecordingProgress {
 public:
  explicit CancelAfterHides(int hides) : FHides(hides) {}
  bool Cancelled() const override { return Hides >= FHides; }

 private:
  int FHides;
};

TEST(Scan, CancelStopsTheStepsBetweenStages) {
  // The sort of the entries follows the reading, the child lists follow the
  // occurrences: each stops the run before the next stage is shown.
  std::string g = "0 HEAD\n";
  for (int i = 0; i < 300; ++i) g += "0 @I" + std::to_string(i) + "@ T" + std::to_string(i % 40) + "\n1 X" + std::to_string(i) + "\n";
  g += "0 TRLR\n";
  tagmetry::test::TempFile f(g);
  struct Case {
    int Hides;
    std::vector<std::string> Stages;
  };
  for (const Case& c : {Case{1, {"Reading file"}}, Case{2, {"Reading file", "Computing Occurrences"}}}) {
    SCOPED_TRACE(c.Hides);
    CancelAfterHides p(c.Hides);
    tagmetry::TAnalysis a(p);
    EXPECT_THROW(a.Scan(f.Path()), tagmetry::ERunCancelled);
    EXPECT_EQ(p.Stages, c.Stages);
  }
}

TEST(SliceSort, SortsAcrossSlicesAndStopsWhenPolled) {
  std::vector<int> items;
  for (int i = 0; i < 1000; ++i) items.push_back((i * 7919) % 1000);
  std::vector<int> expected = items;
  std::sort(expected.begin(), expected.end());
  for (std::size_t slice : {std::size_t{2}, std::size_t{7}, std::size_t{64}, std::size_t{5000}}) {
    SCOPED_TRACE(slice);
    std::vector<int> sorted = items;
    int polls = 0;
    tagmetry::SortInSlices(sorted, std::less<int>(), [&] { ++polls; }, slice);
    EXPECT_EQ(sorted, expected);
    // Polled before each slice and every slice's worth of merging.
    EXPECT_GE(static_cast<std::size_t>(polls), (items.size() + slice - 1) / slice);
  }
  // A poll that throws in the merges ends the sort there.
  std::vector<int> sorted = items;
  int polls = 0;
  EXPECT_THROW(tagmetry::SortInSlices(sorted, std::less<int>(), [&] {
    if (++polls > 20) throw tagmetry::ERunCancelled();
  }, 64), tagmetry::ERunCancelled);
  EXPECT_EQ(polls, 21);
}

namespace {

// The scan records every finding with where it stands and asks nothing; the
// file is read once for the counts (and again only to locate missing links).
TEST(Scan, RecordsEveryFindingInFileOrderAndAsksNothing) {
  const std::string content =
      "0 HEAD\n0 @I1@ INDI\n1 NAME x\n3 DATE y\n1 FAMS @F9@\n0 @I1@ INDI\n1 FAMC @F8@\n"
      "0 NOTE n\n2 X\n0 @I1@ INDI\n0 TRLR\n";
  for (const tagmetry::TScanOptions& options :
       {tagmetry::TScanOptions{1, 1, 1}, tagmetry::TScanOptions{2, 16, 4}}) {
    tagmetry::test::RecordingProgress p;
    tagmetry::TAnalysis a(p);  // no one to ask
    a.SetScanOptions(options);
    tagmetry::test::TempFile f(content);
    a.Scan(f.Path());
    const tagmetry::TScanFindings& found = a.Findings();
    ASSERT_EQ(found.Gaps.size(), 2u);
    EXPECT_EQ(found.Gaps[0].LineNo, 4);
    EXPECT_EQ(found.Gaps[0].LineIndex, 4);
    EXPECT_EQ(found.Gaps[0].From, 1);
    EXPECT_EQ(found.Gaps[0].To, 3);
    EXPECT_EQ(found.Gaps[0].Record, "I1");
    // Under a record without a label: the last label before it.
    EXPECT_EQ(found.Gaps[1].LineNo, 9);
    EXPECT_EQ(found.Gaps[1].Record, "I1");
    ASSERT_EQ(found.Duplicates.size(), 2u);
    EXPECT_EQ(found.Duplicates[0].LineNo, 6);
    EXPECT_EQ(found.Duplicates[1].LineNo, 10);
    EXPECT_EQ(found.Duplicates[1].Label, "I1");
    ASSERT_EQ(found.MissingTargets.size(), 2u);
    EXPECT_EQ(found.MissingTargets[0].Target, "F8");
    EXPECT_EQ(found.MissingTargets[0].Holder.LineNo, 7);
    EXPECT_EQ(found.MissingTargets[1].Target, "F9");
    EXPECT_EQ(found.MissingTargets[1].Holder.Label, "I1");
    EXPECT_EQ(found.MissingTargets[1].Holder.LineNo, 5);
    EXPECT_FALSE(found.NoHeader);
    // The counts omit both gap lines until an answer says otherwise.
    EXPECT_EQ(a.FindEntry("INDI.NAME.DATE,V"), nullptr);
    EXPECT_EQ(a.LinesRead(), 11);
    EXPECT_THROW(a.RunAnalysis(f.Path()), std::logic_error);
  }
}

// Abort at a gap keeps the lines before it, whichever gap it is.
TEST(Scan, AbortAtAGapCountsTheLinesBeforeIt) {
  const std::string content =
      "0 HEAD\n0 @I1@ INDI\n1 NAME x\n3 DATE y\n1 FAMS @F9@\n0 @F9@ FAM\n2 X\n0 @I2@ INDI\n0 TRLR\n";
  struct Case {
    std::vector<TButton> Answers;
    std::int64_t Lines, Stop;
    Strings Asked;  // kinds, in order
  } cases[] = {
      // The first gap: the link to F9 is not read, so nothing is missing.
      {{TButton::Abort}, 4, 4, {"gap"}},
      // The second: F9 was read, its link found its target.
      {{TButton::OK, TButton::Abort}, 7, 7, {"gap", "gap"}},
  };
  for (const Case& c : cases) {
    tagmetry::test::ScriptedQuestions q;
    q.Script = c.Answers;
    tagmetry::test::RecordingProgress p;
    tagmetry::TAnalysis a(q, p);
    tagmetry::test::TempFile f(content);
    a.RunAnalysis(f.Path());
    Strings asked;
    for (const auto& question : q.Asked)
      asked.push_back(question.Kind == tagmetry::TQuestionKind::LevelGap ? "gap" : "other");
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(a.LinesRead(), c.Lines);
    EXPECT_EQ(a.StoppedAtLine(), c.Stop);
    EXPECT_EQ(a.FindEntry("INDI.FAMS,L") != nullptr, c.Lines > 5);
    EXPECT_EQ(a.FindEntry("FAM") != nullptr, c.Lines > 6);
    EXPECT_EQ(a.FindEntry("TRLR"), nullptr);
    EXPECT_EQ(a.MissingTargets(), 0);
  }
}

}  // namespace
