#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "CompareFixtures.h"
#include "CompareTexts.h"
#include "Comparison.h"
#include "FlagChanges.h"
#include "KeptElsewhere.h"
#include "ValueMoves.h"
#include "RoundTripSummary.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

struct Compared {
  std::vector<std::unique_ptr<test::TempFile>> Files;
  test::RecordingProgress Progress;
  std::unique_ptr<TComparison> Comparison;
  explicit Compared(const std::vector<const std::string*>& texts) {
    std::vector<std::string> paths;
    for (const std::string* t : texts) {
      Files.push_back(std::make_unique<test::TempFile>(*t));
      paths.push_back(Files.back()->Path());
    }
    Comparison = std::make_unique<TComparison>(paths);
    Comparison->Run(Progress);
  }
};

const TCompareRow& RowOf(const TComparison& cmp, std::string_view path) {
  for (const TCompareRow& r : cmp.Rows())
    if (r.Shown->Path() == path) return r;
  throw std::out_of_range(std::string(path));
}

const TRecordMatch& TypeOf(const TComparison& cmp, std::size_t file, const std::string& type) {
  for (const TRecordMatch& m : cmp.Records(file))
    if (m.Type == type) return m;
  throw std::out_of_range(type);
}

std::string Paths(const TComparison& cmp, const std::vector<std::size_t>& rows) {
  std::string out;
  for (std::size_t r : rows) out += (out.empty() ? "" : ", ") + PathText(cmp, cmp.Rows()[r]);
  return out;
}

// Everyone renumbered and written in another order: every link points to the
// same person as before, though each link row is resized.
const std::string kRenumbered =
    "0 HEAD\n"
    "0 @F10@ FAM\n1 HUSB @P20@\n1 WIFE @P10@\n1 CHIL @P40@\n1 CHIL @P30@\n"
    "0 @P30@ INDI\n1 NAME Cy /Lee/\n1 SEX M\n1 BIRT\n2 DATE 3 MAR 1930\n1 FAMC @F10@\n"
    "0 @P10@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n1 FAMS @F10@\n"
    "0 @P40@ INDI\n1 NAME Di /Lee/\n1 SEX F\n1 BIRT\n2 DATE 4 APR 1932\n1 FAMC @F10@\n"
    "0 @P20@ INDI\n1 NAME Bob /Lee/\n1 SEX M\n1 BIRT\n2 DATE 2 FEB 1902\n1 FAMS @F10@\n"
    "0 TRLR\n";
const std::string kOriginal =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 SEX M\n1 BIRT\n2 DATE 2 FEB 1902\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Cy /Lee/\n1 SEX M\n1 BIRT\n2 DATE 3 MAR 1930\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Di /Lee/\n1 SEX F\n1 BIRT\n2 DATE 4 APR 1932\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 TRLR\n";

TEST(LinkClasses, RenumberingAloneKeepsEveryLink) {
  Compared c({&kOriginal, &kRenumbered});
  const TComparison& cmp = *c.Comparison;
  const struct {
    const char* Path;
    std::int64_t Kept;
  } cases[] = {{"FAM.HUSB,L", 1}, {"FAM.WIFE,L", 1}, {"FAM.CHIL,L", 2}, {"INDI.FAMS,L", 2}, {"INDI.FAMC,L", 2}};
  for (const auto& k : cases) {
    const TCompareRow& row = RowOf(cmp, k.Path);
    // The entry statistics stay as they are: the labels' sizes changed.
    EXPECT_EQ(row.Statuses[1], TEntryStatus::Resized) << k.Path;
    EXPECT_TRUE(row.Values[1].Compared) << k.Path;
    EXPECT_EQ(row.Values[1].Kept, k.Kept) << k.Path;
    EXPECT_FALSE(row.Values[1].Differs()) << k.Path;
    EXPECT_NE(SizesText(row).find("; every link kept"), std::string::npos) << k.Path;
  }
  for (const TRecordMatch& m : cmp.Records(1)) {
    EXPECT_EQ(m.Lost + m.Gained + m.Changed, 0) << m.Type;
    EXPECT_TRUE(m.ChangedFirst.empty()) << m.Type;
  }
}

TEST(LinkClasses, ALinkToAnotherPersonIsChanged) {
  // Cy's place in the family taken by Ann (the family pairs by its label, as
  // every other record kept its own), and a child link to a record that
  // exists in neither file kept as it is.
  std::string original = kOriginal;
  original.replace(original.find("0 TRLR"), 0, "0 @F2@ FAM\n1 CHIL @X1@\n");
  std::string wrong = original;
  wrong.replace(wrong.find("1 CHIL @I3@"), 11, "1 CHIL @I1@");
  Compared c({&original, &wrong});
  const TComparison& cmp = *c.Comparison;
  const TValueClasses& v = RowOf(cmp, "FAM.CHIL,L").Values[1];
  EXPECT_EQ(v.Kept, 2);
  EXPECT_EQ(v.Changed, 1);
  EXPECT_EQ(v.Gone + v.New, 0);
  ASSERT_EQ(v.ChangedFirst.size(), 1u);
  EXPECT_EQ(v.ChangedFirst[0].From, "@I3@");
  EXPECT_EQ(v.ChangedFirst[0].To, "@I1@");
  EXPECT_EQ(v.ChangedFirst[0].Record, "F1");
  const TRecordMatch& fam = TypeOf(cmp, 1, "FAM");
  EXPECT_EQ(fam.Matched, 2);
  EXPECT_EQ(SizesText(RowOf(cmp, "FAM.CHIL,L")), "");  // the same sizes
  EXPECT_EQ(fam.Changed, 1);
  EXPECT_EQ(fam.Lost, 0);
}

TEST(RecordChanges, WhatEachPairedRecordLost) {
  Compared c({&test::kTree, &test::kTreeReexported});
  const TComparison& cmp = *c.Comparison;
  const TRecordMatch& indi = TypeOf(cmp, 1, "INDI");
  EXPECT_EQ(indi.Matched, 4);
  // Each its RIN, which moved to FACT: a record that lost nothing else kept
  // its values elsewhere and only changed.
  EXPECT_EQ(indi.Lost, 2);
  EXPECT_EQ(indi.Changed, 2);
  // FACT, written into every person, is one finding of the type: no one gained it.
  EXPECT_EQ(indi.Gained, 0);
  EXPECT_EQ(Paths(cmp, indi.GainedByAll), "INDI.FACT, INDI.FACT.TYPE");
  ASSERT_EQ(indi.ChangedFirst.size(), 2u);
  const struct {
    const char* Label;
    const char* To;
    const char* Lost;
  } cases[] = {
      {"I3", "I0003", "INDI.RESN, INDI.RIN"},
      {"I4", "I0004", "INDI.BIRT.DATE, INDI.RESN, INDI.RIN"},
  };
  for (std::size_t k = 0; k < 2; ++k) {
    const TRecordChange& r = indi.ChangedFirst[k];
    EXPECT_EQ(r.Label, cases[k].Label);
    EXPECT_EQ(r.To, cases[k].To);
    EXPECT_EQ(Paths(cmp, r.Lost), cases[k].Lost) << r.Label;
    EXPECT_TRUE(r.Gained.empty()) << r.Label;
    EXPECT_TRUE(r.Changed.empty()) << r.Label;
  }
  EXPECT_EQ(indi.ChangedFirst[1].Name, "Di Lee");
  // The family kept its people and the people their family.
  const TRecordMatch& fam = TypeOf(cmp, 1, "FAM");
  EXPECT_EQ(fam.Lost + fam.Gained + fam.Changed, 0);
  EXPECT_FALSE(RowOf(cmp, "INDI.FAMC,L").Values[1].Differs());
}

TEST(RecordChanges, ANoteIsNamedOnOneLine) {
  const std::string a = "0 HEAD\n0 @N1@ NOTE First\n1 CONT second\n1 CHAN\n2 DATE 1 JAN 2000\n0 TRLR\n";
  const std::string b = "0 HEAD\n0 @N0001@ NOTE First\n1 CONT second\n0 TRLR\n";
  Compared c({&a, &b});
  const TRecordMatch& note = TypeOf(*c.Comparison, 1, "NOTE");
  ASSERT_EQ(note.ChangedFirst.size(), 1u);
  EXPECT_EQ(note.ChangedFirst[0].Name, "First second");
  EXPECT_EQ(RecordChangeName(note.ChangedFirst[0]), "N1 First second -> N0001");
  EXPECT_EQ(Paths(*c.Comparison, note.ChangedFirst[0].Lost), "NOTE.CHAN.DATE");
}

TEST(FlagChanges, ATagWrittenWithoutItsValuesNamesThem) {
  Compared c({&test::kTree, &test::kTreeReexported});
  const TComparison& cmp = *c.Comparison;
  const std::vector<TFlagChange> changes = FindFlagChanges(cmp, 1, FindValueMoves(cmp, 1));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(cmp.Rows()[changes[0].From].Shown->Path(), "INDI.RESN,V");
  EXPECT_EQ(cmp.Rows()[changes[0].To].Shown->Path(), "INDI.RESN,N");
  const std::vector<std::string> summary = RoundTripSummary(cmp, 1);
  EXPECT_NE(std::find(summary.begin(), summary.end(),
                      "Flag changed: INDI.RESN V -> N (2 lines), values dropped: locked, privacy"),
            summary.end());
  EXPECT_NE(std::find(summary.begin(), summary.end(), "Moved: INDI.RIN to INDI.FACT (4 of 4 values)"),
            summary.end());

  // Values that went while the lines with values stay are no flag change;
  // nor is a gone entry whose other flag the file has no more of.
  const std::string kept = "0 HEAD\n0 @I1@ INDI\n1 RESN locked\n1 RESN\n0 @I2@ INDI\n1 RESN\n0 TRLR\n";
  const std::string fewer = "0 HEAD\n0 @I1@ INDI\n1 RESN\n0 @I2@ INDI\n0 TRLR\n";
  Compared none({&kept, &fewer});
  EXPECT_TRUE(FindFlagChanges(*none.Comparison, 1, {}).empty());
  // A value written as a TYPE line below a tag without one moved: none dropped.
  const std::string typed = "0 HEAD\n0 @F1@ FAM\n1 DIV\n2 TYPE Y\n0 @F2@ FAM\n1 DIV\n2 TYPE N\n0 TRLR\n";
  const std::string divorced = "0 HEAD\n0 @F1@ FAM\n1 DIV Y\n0 @F2@ FAM\n1 DIV N\n0 TRLR\n";
  Compared moved({&divorced, &typed});
  EXPECT_TRUE(FindFlagChanges(*moved.Comparison, 1, FindValueMoves(*moved.Comparison, 1)).empty());
  EXPECT_EQ(FindFlagChanges(*moved.Comparison, 1, {}).size(), 1u);
  Compared same({&test::kTree, &test::kTree});
  EXPECT_TRUE(FindFlagChanges(*same.Comparison, 1, {}).empty());
}

// Where each entry's values moved: "path values/lost" by the path they left.
std::map<std::string, std::string> MovesOf(const TComparison& cmp) {
  std::map<std::string, std::string> moved;
  for (const TValueMove& m : cmp.Moves(1))
    moved[PathText(cmp, cmp.Rows()[m.From])] =
        PathText(cmp, cmp.Rows()[m.To]) + " " + std::to_string(m.Values) + "/" + std::to_string(m.Lost);
  return moved;
}

// A person as one program wrote her and as another wrote her back: the inline
// note as a NOTE record, the married name and the alias as NAMEs, the
// citation's text under DATA, the date's citation on the event.
const std::string kWrittenOnce =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n2 _MARNM Smith\n1 _MARNM Ann /Smith/\n1 ALIA Annie Lee\n"
    "1 BIRT\n2 DATE 1 JAN 1900\n3 SOUR @S1@\n1 NOTE An inline note\n2 CONT on two lines\n"
    "1 SOUR @S1@\n2 TEXT Ann was born here\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 NOTE Bob's own note\n"
    "0 @S1@ SOUR\n1 TITL Parish book\n"
    "0 TRLR\n";
const std::string kWrittenBack =
    "0 HEAD\n"
    "0 @I0001@ INDI\n1 NAME Ann /Lee/\n2 GIVN Ann\n2 SURN Lee\n"
    "1 NAME Ann /Smith/\n2 TYPE married\n2 GIVN Ann\n2 SURN Smith\n"
    "1 NAME Annie Lee //\n2 TYPE aka\n2 GIVN Annie Lee\n"
    "1 BIRT\n2 DATE 1 JAN 1900\n2 SOUR @S0001@\n1 SOUR @S0001@\n2 DATA\n3 TEXT Ann was born here\n"
    "1 NOTE @N0000@\n"
    "0 @I0002@ INDI\n1 NAME Bob /Lee/\n1 NOTE @N0001@\n"
    "0 @S0001@ SOUR\n1 TITL Parish book\n"
    "0 @N0000@ NOTE An inline note\n1 CONT on two lines\n"
    // Bob's note in a record nobody links to is not kept for him.
    "0 @N0001@ NOTE Bob's note rewritten\n"
    "0 @N0002@ NOTE Bob's own note\n"
    "0 TRLR\n";

TEST(KeptElsewhere, WhatARoundTripRewroteIsNotLost) {
  Compared c({&kWrittenOnce, &kWrittenBack});
  const TComparison& cmp = *c.Comparison;
  const std::map<std::string, std::string> moved = MovesOf(cmp);
  EXPECT_EQ(moved, (std::map<std::string, std::string>{
                       {"INDI.ALIA", "INDI.NAME.GIVN 1/1"},
                       {"INDI.BIRT.DATE.SOUR", "INDI.BIRT.SOUR 1/1"},
                       {"INDI.NAME._MARNM", "INDI.NAME.SURN 1/1"},
                       {"INDI.SOUR.TEXT", "INDI.SOUR.DATA.TEXT 1/1"},
                       {"INDI._MARNM", "INDI.NAME 1/1"},
                   }));
  // Ann's note went to a record her counterpart links to; Bob's did not.
  const std::vector<TKeptElsewhere>& elsewhere = cmp.KeptElsewhere(1);
  ASSERT_EQ(elsewhere.size(), 1u);
  EXPECT_EQ(cmp.Rows()[elsewhere[0].From].Shown->Path(), "INDI.NOTE,V");
  EXPECT_EQ(PathText(cmp, cmp.Rows()[elsewhere[0].To]), "NOTE");
  EXPECT_EQ(elsewhere[0].Values, 1);
  EXPECT_EQ(elsewhere[0].Lost, 2);
  EXPECT_EQ(RowOf(cmp, "INDI.NOTE,V").Values[1].Elsewhere, 1);
  EXPECT_EQ(RowOf(cmp, "INDI.NAME,V").Values[1].New, 1);  // Annie Lee //
  EXPECT_EQ(RowOf(cmp, "INDI.NAME,V").Values[1].Arrived, 1);

  // Ann lost nothing; Bob lost his note.
  const TRecordMatch& people = TypeOf(cmp, 1, "INDI");
  EXPECT_EQ(people.Lost, 1);
  EXPECT_EQ(people.Changed, 1);
  ASSERT_EQ(people.ChangedFirst.size(), 1u);
  EXPECT_EQ(people.ChangedFirst[0].Label, "I2");
  const std::vector<std::string> summary = RoundTripSummary(cmp, 1);
  // Only the note is lost by a path: what moved or went elsewhere is not.
  for (const char* line : {"Lost: 1 standard path", "Lost entirely: NOTE with a value under INDI: 1 line in 1 record",
                           "Kept elsewhere: INDI.NOTE with a value in NOTE records (1 of 2 values)",
                           "Moved: INDI.ALIA to INDI.NAME.GIVN (1 of 1 values)"})
    EXPECT_NE(std::find(summary.begin(), summary.end(), line), summary.end()) << line;
  for (const std::string& line : summary) EXPECT_EQ(line.find("_MARNM under"), std::string::npos) << line;
}

TEST(KeptElsewhere, ARenamedTagMovesWithItsChildren) {
  const std::string place = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 RESI\n2 PLAC Boston\n3 MAP\n"
                            "4 LATI N42.36\n4 LONG W71.06\n0 @I2@ INDI\n1 NAME Bob /Lee/\n1 RESI\n2 PLAC Salem\n0 TRLR\n";
  const std::string address = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 RESI\n2 ADDR Boston\n3 MAP\n"
                              "4 LATI N42.36\n4 LONG W71.06\n0 @I2@ INDI\n1 NAME Bob /Lee/\n1 RESI\n2 ADDR Lynn\n0 TRLR\n";
  Compared c({&place, &address});
  const TComparison& cmp = *c.Comparison;
  const std::map<std::string, std::string> moved = MovesOf(cmp);
  // Salem is not Lynn: one of PLAC's two values moved.
  EXPECT_EQ(moved, (std::map<std::string, std::string>{
                       {"INDI.RESI.PLAC", "INDI.RESI.ADDR 1/2"},
                       {"INDI.RESI.PLAC.MAP.LATI", "INDI.RESI.ADDR.MAP.LATI 1/1"},
                       {"INDI.RESI.PLAC.MAP.LONG", "INDI.RESI.ADDR.MAP.LONG 1/1"},
                   }));
  const TRecordMatch& people = TypeOf(cmp, 1, "INDI");
  EXPECT_EQ(people.Lost, 1);  // Bob's Salem
  EXPECT_EQ(people.Changed, 1);
}

}  // namespace
}  // namespace tagmetry
