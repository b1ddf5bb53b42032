/*
 * Runs whole comparisons of two small GEDCOM texts and checks what is reported for each record
 * that differs, then checks the marking of differing lines by itself. The first three tests write
 * both texts to files, run the comparison and take the records from its Differing list. That list
 * says where values changed, while their texts are read from the files afterwards, so both files
 * must stay as they were compared until then. The last test touches no file: it passes two lists
 * of lines to the marker and checks one flag per line on either side.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CompareTexts.h"
#include "Comparison.h"
#include "LineMarks.h"
#include "RecordDiffFixtures.h"
#include "RecordDiffTexts.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

// Members are initialised in the order declared, so both files exist before Comparison takes their
// paths. They also live as long as it does, which reading the texts after the run depends on.
struct Compared {
  test::TempFile Before, After;
  test::RecordingProgress Progress;
  TComparison Comparison;
  Compared(const std::string& before, const std::string& after)
      : Before(before, "before.ged"), After(after, "after.ged"), Comparison({Before.Path(), After.Path()}) {
    Comparison.Run(Progress);
  }
};

TEST(RecordDiffs, EveryRecordThatDiffersWithWhatChanged) {
  Compared c(test::kPeople, test::kPeopleLater);
  const TComparison& cmp = c.Comparison;
  // Index 1 is the second file held against the first. INDI is the only type reported here, as
  // HEAD and TRLR get no entry of their own.
  ASSERT_EQ(cmp.Records(1).size(), 1u);
  const TRecordMatch& indi = cmp.Records(1).front();
  ASSERT_TRUE(PairingAddsUp(indi));
  // The change date every paired person gained is one finding, no one's gain.
  ASSERT_EQ(indi.GainedByAll.size(), 1u);
  EXPECT_EQ(PathText(cmp, cmp.Rows()[indi.GainedByAll[0]]), "INDI.CHAN.DATE");
  // Cy's note, Ann's birth date and Bob's _UID make the one each. Ed, who is gone, and Flo, who is
  // new, count in none of the three.
  EXPECT_EQ((std::vector<std::int64_t>{indi.Lost, indi.Changed, indi.Gained}), (std::vector<std::int64_t>{1, 1, 1}));

  struct Want {
    std::string Record, Label, Partner, Kinds, What;
  };
  const Want want[] = {
      {"I1 Ann Lee", "I1", "I1", "changed", "changed INDI.BIRT.DATE \"1 JAN 1900\" -> \"1 JAN 1901\""},
      {"I2 Bob Lee", "I2", "I2", "gained", "gained INDI._UID \"0A1B\""},
      {"I3 Cy Lee", "I3", "I3", "lost", "lost INDI.NOTE \"kept once\""},
      {"I4 Ed Ray", "I4", "", "gone", ""},
      {"I5 Flo Fox", "", "I5", "new", ""},
  };
  // Fatal on a mismatch, because the loop below indexes Differing by the position in `want`. The
  // order is part of the check: records of the first file come first, the new one last.
  ASSERT_EQ(indi.Differing.size(), std::size(want));
  std::vector<const TRecordDiff*> all;
  for (const TRecordDiff& d : indi.Differing) all.push_back(&d);
  const TDiffTexts texts = ReadDiffTexts(cmp, 1, all);
  for (std::size_t k = 0; k < std::size(want); ++k) {
    const TRecordDiff& d = indi.Differing[k];
    EXPECT_EQ(DiffRecordText(cmp, 1, d), want[k].Record) << k;
    EXPECT_EQ(DiffLabel(cmp, d), want[k].Label) << k;
    EXPECT_EQ(DiffPartner(cmp, 1, d), want[k].Partner) << k;
    EXPECT_EQ(DiffKindsText(d.Kinds), want[k].Kinds) << k;
    EXPECT_EQ(RecordDiffText(cmp, d, texts), want[k].What) << k;
  }
  // Without the texts, the paths alone.
  EXPECT_EQ(RecordDiffText(cmp, indi.Differing[0], {}), "changed INDI.BIRT.DATE");
  EXPECT_FALSE(cmp.Same());
}

TEST(RecordDiffs, EachRecordReadInBatchesOncePerRecord) {
  // More people than a batch reads at once, each with a changed date.
  std::string before = "0 HEAD\n", after = "0 HEAD\n";
  // Three more than a batch holds, so one read cannot cover them all and the last batch is only
  // partly filled.
  const std::size_t people = kDiffTextsBatch + 3;
  for (std::size_t i = 1; i <= people; ++i) {
    const std::string head = "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i) + " /X/\n1 RIN ";
    before += head + std::to_string(i) + "\n";
    // Person 7 has RIN 7 before and 7b after; the name and label stay equal, so each pair differs
    // in that one value.
    after += head + std::to_string(i) + "b\n";
  }
  Compared c(before + "0 TRLR\n", after + "0 TRLR\n");
  std::size_t seen = 0;
  bool allTexts = true;
  EachRecordDiff(c.Comparison, 1, [&](const TRecordMatch&, const TRecordDiff& d, const TDiffTexts& texts) {
    ++seen;
    const std::string what = RecordDiffText(c.Comparison, d, texts);
    // The new value ends in b just before its closing quote, as in "7b". A text made of the path
    // alone has no quote, so a record whose values were not handed over turns this false for good.
    allTexts = allTexts && what.find("b\"") != std::string::npos;
  });
  // A record skipped or repeated where one batch ends and the next begins would shift this count.
  EXPECT_EQ(seen, people);
  EXPECT_TRUE(allTexts);
}

TEST(RecordDiffs, ARecordFileChangedSinceIsNotRead) {
  Compared c(test::kPeople, test::kPeopleLater);
  // The comparison has already run in the constructor. The unnamed stream closes at the end of
  // this statement, so the new content is on disk before the read below.
  std::ofstream(c.After.Path(), std::ios::binary) << "0 HEAD\n0 TRLR\n";
  const TRecordDiff& ann = c.Comparison.Records(1).front().Differing.front();
  EXPECT_THROW(ReadDiffTexts(c.Comparison, 1, {&ann}), EChangedSinceComparison);
}

TEST(LineMarks, TheLinesThatDiffer) {
  struct Case {
    const char* Name;
    // Links names, in lower case, the paths whose links count as changed. For other paths a
    // differing label leaves the line unmarked, since relabelling alone is no difference.
    std::vector<std::string> From, To, Links;
    std::vector<bool> FromMarks, ToMarks;
  };
  const Case cases[] = {
      {"relabelled, nothing else", {"0 @I1@ INDI", "1 NAME Ann", "1 FAMS @F1@"},
       {"0 @P7@ INDI", "1 NAME Ann", "1 FAMS @U1@"}, {}, {false, false, false}, {false, false, false}},
      {"a date changed, a line gained",
       {"0 @I1@ INDI", "1 BIRT", "2 DATE 1900", "1 RIN 1"},
       {"0 @I1@ INDI", "1 BIRT", "2 DATE 1901", "1 RIN 1", "1 _UID X"}, {},
       {false, false, true, false}, {false, false, true, false, true}},
      {"a line lost", {"0 @I1@ INDI", "1 NOTE a", "1 SEX M"}, {"0 @I1@ INDI", "1 SEX M"}, {},
       {false, true, false}, {false, false}},
      {"a changed link keeps its label", {"0 @F1@ FAM", "1 CHIL @I3@", "1 CHIL @I4@"},
       {"0 @F1@ FAM", "1 CHIL @I4@", "1 CHIL @I3@"}, {"fam.chil"}, {false, true, false}, {false, false, true}},
      {"an escaped @@ is text", {"0 @I1@ INDI", "1 EMAI a@@b"}, {"0 @I1@ INDI", "1 EMAI a@@c"}, {},
       {false, true}, {false, true}},
      {"a new record", {}, {"0 @I5@ INDI", "1 NAME Flo"}, {}, {}, {true, true}},
  };
  for (const Case& c : cases) {
    // In the changed link case CHIL I3, I4 becomes I4, I3. The I4 line is matched on both sides,
    // which leaves I3 marked as the second line of From and the third of To.
    const TLineMarks marks = MarkDifferingLines(c.From, c.To, c.Links);
    EXPECT_EQ(marks.From, c.FromMarks) << c.Name;
    EXPECT_EQ(marks.To, c.ToMarks) << c.Name;
  }
}

}  // namespace
}  // namespace tagmetry
