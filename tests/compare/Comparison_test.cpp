#include "Comparison.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <stdexcept>

#include "CompareFixtures.h"
#include "CompareTexts.h"
#include "DifferenceRows.h"
#include "RoundTripSummary.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

using test::TempFile;

// Runs a comparison of texts written to temporary files; a text of nullptr
// names a file that does not exist.
struct Compared {
  std::vector<std::unique_ptr<TempFile>> Files;
  test::RecordingProgress Progress;
  std::unique_ptr<TComparison> Comparison;
  explicit Compared(const std::vector<const std::string*>& texts) {
    std::vector<std::string> paths;
    for (const std::string* t : texts) {
      Files.push_back(std::make_unique<TempFile>(t ? *t : std::string()));
      paths.push_back(t ? Files.back()->Path() : Files.back()->Path() + ".missing");
    }
    Comparison = std::make_unique<TComparison>(paths);
    Comparison->Run(Progress);
    for (std::size_t file = 1; file < texts.size(); ++file)
      for (const TRecordMatch& m : Comparison->Records(file))
        EXPECT_TRUE(PairingAddsUp(m)) << "file " << file << ", " << m.Type;
  }
  // Path of each row -> status names per file, joined by "/".
  std::map<std::string, std::string> Statuses() const {
    std::map<std::string, std::string> out;
    for (const TCompareRow& r : Comparison->Rows()) {
      std::string s;
      for (TEntryStatus st : r.Statuses) s += std::string(s.empty() ? "" : "/") + StatusName(st);
      out[std::string(r.Shown->Path())] = s;
    }
    return out;
  }
};

TEST(EntryStatus, EachStatus) {
  const auto entry = [](std::int64_t count, std::int64_t total, std::int64_t lo, std::int64_t hi) {
    TStats e("INDI.NAME,V", 1, 5, 4, 'V', lo);
    e.Count = count;
    e.TotalSize = total;
    e.MinSize = lo;
    e.MaxSize = hi;
    return e;
  };
  const TStats ref = entry(3, 30, 5, 15);
  const struct {
    const char* Name;
    TStats Other;
    TEntryStatus Want;
  } cases[] = {
      {"equal", entry(3, 30, 5, 15), TEntryStatus::Same},
      {"fewer lines", entry(2, 30, 5, 15), TEntryStatus::Fewer},
      {"more lines, less text", entry(4, 20, 5, 15), TEntryStatus::More},
      {"total", entry(3, 29, 5, 15), TEntryStatus::Resized},
      {"same total, values moved", entry(3, 30, 4, 16), TEntryStatus::Resized},
      {"largest only", entry(3, 30, 5, 14), TEntryStatus::Resized},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryStatus(&ref, &c.Other), c.Want) << c.Name;
  EXPECT_EQ(EntryStatus(&ref, nullptr), TEntryStatus::Gone);
  EXPECT_EQ(EntryStatus(nullptr, &ref), TEntryStatus::New);
  EXPECT_EQ(EntryStatus(nullptr, nullptr), TEntryStatus::Same);
}

TEST(Comparison, ReexportLostGainedAndRenamed) {
  Compared c({&test::kFamily, &test::kFamilyReexported});
  const TComparison& cmp = *c.Comparison;
  ASSERT_TRUE(cmp.AllRead());
  EXPECT_FALSE(cmp.Same());
  const std::map<std::string, std::string> want = {
      {"FAM", "same/same"},
      {"FAM.HUSB,L", "same/same"},
      {"FAM.WIFE,L", "same/same"},
      {"HEAD", "same/same"},
      {"HEAD.CHAR,V", "same/same"},
      {"INDI", "same/resized"},  // the records lost more text than they gained
      {"INDI.BIRT,N", "same/same"},
      {"INDI.BIRT.DATE,V", "same/same"},  // written "date": the same entry, the reference's spelling
      {"INDI.BIRT.SOUR,L", "same/same"},
      {"INDI.BIRT.SOUR.PAGE,V", "same/gone"},
      {"INDI.FAMS,L", "same/same"},
      {"INDI.NAME,V", "same/same"},
      {"INDI._UID,V", "same/new"},
      {"SOUR", "same/same"},
      {"SOUR.TITL,V", "same/same"},
      {"TRLR", "same/same"},
  };
  EXPECT_EQ(c.Statuses(), want);

  // Rows in the statistics' order, grouped as the tabs are.
  std::vector<std::string> tabs;
  for (const auto& t : cmp.Tabs()) tabs.push_back(t.Name);
  EXPECT_EQ(tabs, (std::vector<std::string>{"FAM", "HEAD", "INDI", "SOUR", "TRLR"}));
  std::vector<std::string> indi;
  for (std::size_t r : cmp.Tabs()[2].Rows) indi.emplace_back(cmp.Rows()[r].Shown->Path());
  EXPECT_EQ(indi, (std::vector<std::string>{"INDI", "INDI.BIRT,N", "INDI.BIRT.DATE,V",
                                            "INDI.BIRT.SOUR,L", "INDI.BIRT.SOUR.PAGE,V",
                                            "INDI.FAMS,L", "INDI.NAME,V", "INDI._UID,V"}));
  const TCompareRow& page = cmp.Rows()[cmp.Tabs()[2].Rows[4]];
  EXPECT_EQ(page.Status, TEntryStatus::Gone);
  ASSERT_NE(page.Files[0], nullptr);
  EXPECT_EQ(page.Files[0]->Count, 2);
  EXPECT_EQ(page.Files[1], nullptr);

  // Every record type renumbered its labels.
  ASSERT_EQ(cmp.Labels(1).size(), 3u);
  for (const TLabelChange& l : cmp.Labels(1)) {
    EXPECT_TRUE(l.Renumbered) << l.RecordType;
    EXPECT_EQ(l.Kept, 0) << l.RecordType;
    EXPECT_TRUE(l.GoneFirst.empty() && l.NewFirst.empty()) << l.RecordType;
  }
  EXPECT_EQ(cmp.Labels(1)[1].RecordType, "INDI");
  EXPECT_EQ(cmp.Labels(1)[1].Gone, 2);
  EXPECT_EQ(cmp.Labels(1)[1].New, 2);

  const TComparedFile& old = *cmp.Files()[0];
  EXPECT_EQ(old.Bytes(), static_cast<std::int64_t>(test::kFamily.size()));
  EXPECT_EQ(old.Lines(), 22);
  EXPECT_EQ(old.Encoding(), "UTF-8");
  EXPECT_EQ(old.Records("indi"), 2);
  EXPECT_EQ(old.Records("INDI.NAME,V"), 0);
  EXPECT_EQ(c.Progress.Stages, (std::vector<std::string>{"Reading files", "Comparing", "Done"}));
  EXPECT_FALSE(c.Progress.IsBusy);
}

TEST(Comparison, OnlyDifferencesKeepTheirParentPaths) {
  Compared c({&test::kFamily, &test::kFamilyReexported});
  const TComparison& cmp = *c.Comparison;
  const TCompareTab* indi = nullptr;
  for (const auto& t : cmp.Tabs())
    if (t.Name == "INDI") indi = &t;
  ASSERT_NE(indi, nullptr);
  const auto shown = [&](bool only) {
    std::vector<std::string> out;
    for (const TShownRow& s : ShownRows(cmp, *indi, only))
      out.push_back(std::string(cmp.Rows()[s.Row].Shown->Path()) + (s.Context ? " (parent)" : ""));
    return out;
  };
  // PAGE is gone: BIRT and its SOUR stay as its parents, NAME and FAMS go.
  EXPECT_EQ(shown(true), (std::vector<std::string>{"INDI", "INDI.BIRT,N (parent)", "INDI.BIRT.SOUR,L (parent)",
                                                   "INDI.BIRT.SOUR.PAGE,V", "INDI._UID,V"}));
  EXPECT_EQ(shown(false).size(), indi->Rows.size());
}

TEST(Comparison, SameStructureIsSame) {
  const std::string crlf = test::WithCrLf(test::kFamily);
  for (const std::string* other : {&test::kFamily, &crlf}) {
    Compared c({&test::kFamily, other});
    EXPECT_TRUE(c.Comparison->Same()) << (other == &crlf ? "CR LF" : "itself");
    for (const TLabelChange& l : c.Comparison->Labels(1)) {
      EXPECT_EQ(l.Gone + l.New, 0) << l.RecordType;
      EXPECT_FALSE(l.Renumbered);
    }
  }
}

TEST(Comparison, UnreadableFilesAreNamedAndNeverCalledSame) {
  const std::string utf16("\xFF\xFE" "0\0 \0H\0E\0A\0D\0", 14);
  {
    Compared c({&test::kFamily, nullptr, &test::kFamilyReexported});
    const TComparison& cmp = *c.Comparison;
    EXPECT_FALSE(cmp.AllRead());
    EXPECT_FALSE(cmp.Same());
    EXPECT_NE(cmp.Files()[1]->Error().find(".missing"), std::string::npos) << cmp.Files()[1]->Error();
    EXPECT_EQ(cmp.Reference(), 0u);
    // The middle file is not read, not the same; the last has its own status.
    EXPECT_EQ(c.Statuses()["INDI._UID,V"], "same/not read/new");
    EXPECT_EQ(c.Statuses()["HEAD"], "same/not read/same");
    EXPECT_TRUE(cmp.Labels(1).empty());
    EXPECT_FALSE(cmp.Labels(2).empty());
    for (const TCompareRow& r : cmp.Rows()) EXPECT_EQ(r.Status, r.Statuses[2]) << r.Shown->Path();
  }
  {
    // An unreadable reference: the next readable file takes its place.
    Compared c({&utf16, &test::kFamily, &test::kFamily});
    const TComparison& cmp = *c.Comparison;
    EXPECT_EQ(cmp.Files()[0]->Error(), "File is in UTF-16 - cannot read");
    EXPECT_EQ(cmp.Reference(), 1u);
    EXPECT_FALSE(cmp.Same());
    for (const TCompareRow& r : cmp.Rows()) {
      EXPECT_FALSE(r.Differs()) << r.Shown->Path();
      EXPECT_EQ(r.Statuses[0], TEntryStatus::Unread);
    }
  }
  {
    // Two files, the second unreadable: no row is called the same.
    Compared c({&test::kFamily, &utf16});
    EXPECT_FALSE(c.Comparison->Same());
    for (const TCompareRow& r : c.Comparison->Rows()) EXPECT_EQ(r.Status, TEntryStatus::Unread);
  }
  {
    Compared c({nullptr, &utf16});
    EXPECT_EQ(c.Comparison->Reference(), 2u);
    EXPECT_TRUE(c.Comparison->Rows().empty());
  }
}

TEST(Comparison, WarningsAreCountedNotAsked) {
  const std::string faulty =
      "0 HEAD\n0 @I1@ INDI\n1 NAME A\n3 DATE x\n1 FAMS @F9@\n1 FAMC @F8@\n0 @I1@ INDI\n"
      "0 @i1@ INDI\n0 TRLR\n";
  Compared c({&test::kFamily, &faulty});
  const TComparedFile& f = *c.Comparison->Files()[1];
  ASSERT_TRUE(f.Readable());
  EXPECT_EQ(f.LevelGaps().Count, 1);
  EXPECT_EQ(f.LevelGaps().First, (std::vector<std::string>{"Record I1: gap 1 to 3 in level not allowed"}));
  EXPECT_EQ(f.DuplicateLabels().Count, 2);
  EXPECT_EQ(f.MissingTargets().Count, 2);
  EXPECT_EQ(f.MissingTargets().First, (std::vector<std::string>{"Target of link F8 not found",
                                                                 "Target of link F9 not found"}));
  // The omitted line is in no entry; the lines after it are.
  EXPECT_EQ(c.Statuses().count("INDI.NAME.DATE,V"), 0u);
  EXPECT_EQ(c.Statuses()["INDI.FAMC,L"], "same/new");
  EXPECT_EQ(c.Comparison->Files()[0]->LevelGaps().Count, 0);
}

TEST(Comparison, FileWithoutHeaderIsComparedAsItIs) {
  const std::string headless = "0 @I1@ INDI\n1 NAME Ann\n";
  Compared c({&test::kFamily, &headless});
  ASSERT_TRUE(c.Comparison->Files()[1]->Readable());
  EXPECT_EQ(c.Statuses()["INDI.NAME,V"], "same/fewer");
  EXPECT_EQ(c.Statuses()["HEAD"], "same/gone");
}

TEST(Comparison, ManyWarningsKeepTheFirstOnly) {
  std::string many = "0 HEAD\n0 @I1@ INDI\n";
  for (int i = 0; i < 50; ++i) many += "1 FAMS @F" + std::to_string(i) + "@\n";
  Compared c({&many, &many});
  const TWarningList& missing = c.Comparison->Files()[0]->MissingTargets();
  EXPECT_EQ(missing.Count, 50);
  EXPECT_EQ(missing.First.size(), TWarningList::kKept);
}

TEST(Comparison, ThreeFilesEachAgainstTheFirst) {
  const std::string gained = test::kFamily + "0 @N1@ NOTE x\n";
  std::string fewer = test::kFamily;
  fewer.erase(fewer.find("1 FAMS @F1@\n0 @F1@"), 12);
  Compared c({&test::kFamily, &gained, &fewer});
  const auto st = c.Statuses();
  EXPECT_EQ(st.at("NOTE"), "same/new/same");
  EXPECT_EQ(st.at("INDI.FAMS,L"), "same/same/fewer");
  // The row's own status is that of both files only where they agree.
  std::map<std::string, TEntryStatus> status;
  for (const TCompareRow& r : c.Comparison->Rows()) status[std::string(r.Shown->Path())] = r.Status;
  EXPECT_EQ(status.at("NOTE"), TEntryStatus::Varies);
  EXPECT_EQ(status.at("INDI.FAMS,L"), TEntryStatus::Varies);
  EXPECT_EQ(status.at("INDI.NAME,V"), TEntryStatus::Same);
  // Each file's record labels against the reference's.
  EXPECT_EQ(c.Comparison->Labels(1).size(), 4u);  // FAM, INDI, NOTE, SOUR
  EXPECT_EQ(c.Comparison->Labels(2).size(), 3u);
  EXPECT_TRUE(c.Comparison->Labels(0).empty());
}

TEST(Comparison, ChangeTexts) {
  const std::string more = test::kFamily + "0 @I3@ INDI\n0 @I4@ INDI\n";
  std::string fewer = test::kFamily;
  fewer.erase(fewer.find("1 NAME Bob"), 17);
  Compared c({&test::kFamily, &test::kFamilyReexported, &more, &fewer});
  std::map<std::string, std::vector<std::string>> changes;
  for (const TCompareRow& r : c.Comparison->Rows())
    for (std::size_t f = 0; f < 4; ++f) changes[std::string(r.Shown->Path())].push_back(ChangeText(r, 0, f));
  const std::vector<std::string> none(4, "");
  EXPECT_EQ(changes["INDI"], (std::vector<std::string>{"", "resized", "+2", "resized"}));
  EXPECT_EQ(changes["INDI.NAME,V"], (std::vector<std::string>{"", "", "", "-1"}));
  EXPECT_EQ(changes["INDI.BIRT.SOUR.PAGE,V"], (std::vector<std::string>{"", "gone", "", ""}));
  EXPECT_EQ(changes["INDI._UID,V"], (std::vector<std::string>{"", "new", "", ""}));
  EXPECT_EQ(changes["HEAD"], none);
}

TEST(Comparison, RecordTypesInAnotherLetterCaseShareATab) {
  const std::string lower = "0 HEAD\n0 @I1@ indi\n1 name Ann\n0 TRLR\n";
  const std::string upper = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann\n1 NAME Bo\n0 TRLR\n";
  Compared c({&lower, &upper});
  const auto& tabs = c.Comparison->Tabs();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(tabs[1].Name, "indi");
  ASSERT_EQ(tabs[1].Rows.size(), 2u);
  const TCompareRow& name = c.Comparison->Rows()[tabs[1].Rows[1]];
  EXPECT_EQ(name.Shown->Path(), "indi.name,V");
  EXPECT_EQ(name.Status, TEntryStatus::More);
  ASSERT_EQ(c.Comparison->Labels(1).size(), 1u);
  EXPECT_EQ(c.Comparison->Labels(1)[0].Kept, 1);
}

// A person as one program wrote it and as a re-export wrote it back: each
// value class once.
const std::string kWritten =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Albert Augustus Charles//\n1 BIRT\n2 DATE 12 MAR 1637/1638\n"
    "2 PLAC Carter, Kentucky\n1 NOTE Line one\n2 CONT line two\n1 OCCU Blood group: A+\n2 CONT Eyes: blue\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 DATE  1 JAN 1900 \n2 PLAC boston\n"
    "0 @I3@ INDI\n1 NAME Cy /Lee/\n"
    "0 TRLR\n";
const std::string kRewritten =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Albert Augustus Charles //\n1 BIRT\n2 DATE @#DJULIAN@ 12 MAR 1638\n"
    "2 PLAC Carter,Kentucky\n1 NOTE Line one\n2 CONT line two\n1 OCCU Blood group: A+ Eyes: blue\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Boston\n"
    "0 @I4@ INDI\n1 NAME Di /Lee/\n"
    "0 TRLR\n";

const TCompareRow& RowOf(const TComparison& cmp, std::string_view path) {
  for (const TCompareRow& r : cmp.Rows())
    if (r.Shown->Path() == path) return r;
  throw std::out_of_range(std::string(path));
}

TEST(ValueClasses, EachClassWithItsExamples) {
  Compared c({&kWritten, &kRewritten});
  const TComparison& cmp = *c.Comparison;
  const struct {
    const char* Path;
    std::int64_t Kept, Spacing, Case, Changed, Gone, New;
  } cases[] = {
      {"INDI.NAME,V", 1, 1, 0, 0, 1, 1},  // Bob kept, Albert's slashes spaced apart, Cy gone, Di new
      {"INDI.BIRT.DATE,V", 0, 1, 0, 1, 0, 0},
      {"INDI.BIRT.PLAC,V", 0, 1, 1, 0, 0, 0},
      {"INDI.NOTE,V", 1, 0, 0, 0, 0, 0},  // a CONT line is part of the value
  };
  for (const auto& k : cases) {
    const TValueClasses& v = RowOf(cmp, k.Path).Values[1];
    EXPECT_TRUE(v.Compared) << k.Path;
    EXPECT_EQ((std::vector<std::int64_t>{v.Kept, v.Spacing, v.Case, v.Changed, v.Gone, v.New}),
              (std::vector<std::int64_t>{k.Kept, k.Spacing, k.Case, k.Changed, k.Gone, k.New}))
        << k.Path;
    EXPECT_TRUE(RowOf(cmp, k.Path).Values[0].Differs() == false) << k.Path;
  }
  const TValueClasses& date = RowOf(cmp, "INDI.BIRT.DATE,V").Values[1];
  ASSERT_EQ(date.ChangedFirst.size(), 1u);
  EXPECT_EQ(date.ChangedFirst[0].From, "12 MAR 1637/1638");
  // A '+' dropped before a CONT line is marked where it stood.
  const TValueClasses& occu = RowOf(cmp, "INDI.OCCU,V").Values[1];
  ASSERT_EQ(occu.ChangedFirst.size(), 1u);
  EXPECT_EQ(occu.ChangedFirst[0].From, "Blood group: A\u00AB+\u00BBEyes: blue");
  EXPECT_EQ(occu.ChangedFirst[0].To, "Blood group: A+ Eyes: blue");
  EXPECT_EQ(date.ChangedFirst[0].To, "@#DJULIAN@ 12 MAR 1638");
  EXPECT_EQ(date.ChangedFirst[0].Record, "I1");
  ASSERT_EQ(date.SpacingFirst.size(), 1u);
  EXPECT_EQ(date.SpacingFirst[0].From, " 1 JAN 1900 ");
  EXPECT_EQ(date.SpacingFirst[0].To, "1 JAN 1900");
  const TValueClasses& place = RowOf(cmp, "INDI.BIRT.PLAC,V").Values[1];
  EXPECT_EQ(ValueClassesText(place),
            "spacing 1: \"Carter, Kentucky\" -> \"Carter,Kentucky\" (I1 Albert Augustus Charles); "
            "case 1: \"boston\" -> \"Boston\" (I2 Bob Lee)");
  const TValueClasses& name = RowOf(cmp, "INDI.NAME,V").Values[1];
  EXPECT_EQ(ValueClassesText(name),
            "spacing 1: \"Albert Augustus Charles//\" -> \"Albert Augustus Charles //\" (I1 Albert Augustus Charles); "
            "gone 1: \"Cy /Lee/\" (I3 Cy Lee); new 1: \"Di /Lee/\" (I4 Di Lee)");
}

TEST(ValueClasses, ExamplesNameTheRecordThatHoldsTheValue) {
  // Patrick the father is deleted; his son of the same name stays. The
  // family's wife is now Eve, who was there before.
  const std::string before =
      "0 HEAD\n"
      "0 @I120@ INDI\n1 NAME Patrick /Kennedy/\n1 BIRT\n2 DATE 1800\n1 FAMS @F1@\n"
      "0 @I121@ INDI\n1 NAME Patrick /Kennedy/\n1 BIRT\n2 DATE 1830\n1 FAMC @F1@\n"
      "0 @I2@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 NAME Eve /Roe/\n"
      "0 @F1@ FAM\n1 HUSB @I120@\n1 WIFE @I2@\n1 CHIL @I121@\n"
      "0 TRLR\n";
  const std::string after =
      "0 HEAD\n"
      "0 @I121@ INDI\n1 NAME Patrick /Kennedy/\n1 BIRT\n2 DATE 1830\n1 FAMC @F1@\n"
      "0 @I2@ INDI\n1 NAME Ann /Lee/\n"
      "0 @I3@ INDI\n1 NAME Eve /Roe/\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 WIFE @I3@\n1 CHIL @I121@\n"
      "0 TRLR\n";
  Compared c({&before, &after});
  const TComparison& cmp = *c.Comparison;
  EXPECT_EQ(ValueClassesText(RowOf(cmp, "INDI.NAME,V").Values[1]),
            "gone 1: \"Patrick /Kennedy/\" (I120 Patrick Kennedy)");
  const TValueClasses& wife = RowOf(cmp, "FAM.WIFE,L").Values[1];
  ASSERT_EQ(wife.ChangedFirst.size(), 1u);
  EXPECT_EQ(ValueExampleText(wife.ChangedFirst[0], 0).substr(0, 33), "\"@I2@\" Ann Lee -> \"@I3@\" Eve Roe ");
}

TEST(ValueClasses, ACharacterSetChangeAloneChangesNoValue) {
  // ANSEL's acute before its letter, UTF-8 composed, UTF-8 decomposed: one text.
  const std::string ansel = "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Jos\xE2" "e /Ruiz/\n0 TRLR\n";
  const std::string composed = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jos\xC3\xA9 /Ruiz/\n0 TRLR\n";
  const std::string decomposed = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jose\xCC\x81 /Ruiz/\n0 TRLR\n";
  Compared c({&ansel, &composed, &decomposed});
  for (std::size_t f : {1u, 2u}) {
    const TValueClasses& v = RowOf(*c.Comparison, "INDI.NAME,V").Values[f];
    EXPECT_EQ(v.Kept, 1) << f;
    EXPECT_FALSE(v.Differs()) << f;
  }
}

TEST(ValueClasses, RenumberedRecordsPairNoValueByLabel) {
  // I1 and I2 swapped their labels: the labels say nothing of who is who, so
  // Ann's date is not reported as changed into Bob's.
  const std::string a = "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n0 @I2@ INDI\n1 BIRT\n2 DATE 1901\n0 TRLR\n";
  const std::string b = "0 HEAD\n0 @P1@ INDI\n1 BIRT\n2 DATE 1902\n0 @P2@ INDI\n1 BIRT\n2 DATE 1901\n0 TRLR\n";
  Compared c({&a, &b});
  const TValueClasses& v = RowOf(*c.Comparison, "INDI.BIRT.DATE,V").Values[1];
  EXPECT_EQ(v.Kept, 1);
  EXPECT_EQ(v.Changed, 0);
  EXPECT_EQ(v.Gone, 1);
  EXPECT_EQ(v.New, 1);

  // Labels written with leading zeros or in lower case are the same labels;
  // the header, one in each file, pairs too.
  const std::string zeros = "0 HEAD\n1 DATE 2 JAN 2020\n0 @i0001@ INDI\n1 BIRT\n2 DATE 1902\n"
                            "0 @I0002@ INDI\n1 BIRT\n2 DATE 1901\n0 TRLR\n";
  const std::string dated = "0 HEAD\n1 DATE 1 JAN 2000\n" + a.substr(7);
  Compared z({&dated, &zeros});
  const TValueClasses& w = RowOf(*z.Comparison, "INDI.BIRT.DATE,V").Values[1];
  EXPECT_EQ(w.Changed, 1);
  ASSERT_EQ(w.ChangedFirst.size(), 1u);
  EXPECT_EQ(w.ChangedFirst[0].Record, "I1");
  EXPECT_EQ(w.ChangedFirst[0].To, "1902");
  EXPECT_EQ(RowOf(*z.Comparison, "HEAD.DATE,V").Values[1].Changed, 1);
}

TEST(RoundTripSummary, WhatTheRoundTripDidFirst) {
  // The re-export drops QUAY, writes RIN as FACT (which loses no value), adds CHAN to each record,
  // loses one of two citation pages and trims the dates' spaces.
  const std::string before =
      "0 HEAD\n1 CHAR ANSEL\n"
      "0 @I1@ INDI\n1 RIN 101\n1 BIRT\n2 DATE  1 JAN 1900\n2 SOUR @S1@\n3 QUAY 3\n3 PAGE 4\n"
      "0 @I2@ INDI\n1 RIN 102\n1 BIRT\n2 DATE  2 JAN 1900\n2 SOUR @S1@\n3 QUAY 2\n3 PAGE 5\n"
      "0 @S1@ SOUR\n0 TRLR\n";
  const std::string after =
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I0001@ INDI\n1 FACT 101\n2 TYPE RIN\n1 BIRT\n2 DATE 1 JAN 1900\n2 SOUR @S0001@\n3 PAGE 4\n"
      "1 CHAN\n2 DATE 1 JAN 2020\n"
      "0 @I0002@ INDI\n1 FACT 102\n2 TYPE RIN\n1 BIRT\n2 DATE 2 JAN 1900\n2 SOUR @S0001@\n"
      "1 CHAN\n2 DATE 1 JAN 2020\n"
      "0 @S0001@ SOUR\n1 CHAN\n2 DATE 1 JAN 2020\n0 TRLR\n";
  Compared c({&before, &after});
  EXPECT_EQ(RoundTripSummary(*c.Comparison, 1),
            (std::vector<std::string>{
                // Real losses first, with the records that lost them; RIN
                // moved whole, so it is no loss.
                "Lost: 1 standard path",
                "Lost entirely: QUAY under INDI.BIRT.SOUR: 2 lines in 2 records",
                "Lost in part: INDI.BIRT.SOUR.PAGE: 1 of 2 lines in 1 record",
                "Values gone: 1, e.g. INDI.BIRT.SOUR.PAGE \"5\" (I2)",
                // Then the changes, then what was kept elsewhere.
                "Values changed: 1, e.g. HEAD.CHAR \"ANSEL\" -> \"UTF-8\"",
                "Values spacing: 2, e.g. INDI.BIRT.DATE \" 1 JAN 1900\" -> \"1 JAN 1900\" (I1)",
                "Moved: INDI.RIN to INDI.FACT (2 of 2 values)",
                // Then what the program added: CHAN once, not per record.
                "Added: CHAN under INDI, SOUR: 3 lines",
                "Added: FACT under INDI: 2 lines",
                "Records INDI: 2 matched (2 relabelled); 2 lost something, e.g. I1 -> I0001 lost "
                "INDI.BIRT.SOUR.QUAY, INDI.RIN",
                "Records SOUR: 1 matched (1 relabelled)",
                "Character set: ANSEL -> UTF-8",
            }));
  Compared same({&before, &before});
  EXPECT_EQ(RoundTripSummary(*same.Comparison, 1), (std::vector<std::string>{"No entry differs."}));
}

// What a program dropped, by what the reference's version makes of it: its
// own extensions, or standard data it should have kept.
TEST(RoundTripSummary, LostPathsByTheirStatus) {
  const std::string head = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n";
  const std::string before = head +
                             "0 @I1@ INDI\n1 NAME A\n1 _UID 1\n1 _MILT x\n2 DATE 1900\n1 AKA y\n2 CONT y2\n2 CONT y3\n"
                             "1 NOTE a\n2 CONT b\n2 CONT c\n1 RESI\n2 DATE 1900\n0 TRLR\n";
  const std::string after = head + "0 @I1@ INDI\n1 NAME A\n0 TRLR\n";
  Compared c({&before, &after});
  const std::vector<std::string> summary = RoundTripSummary(*c.Comparison, 1);
  ASSERT_FALSE(summary.empty());
  // INDI.NOTE, mostly continuation lines, counts as the standard path it is;
  // INDI.AKA with its continuation lines as the undefined one it is.
  EXPECT_EQ(summary[0], "Lost: 3 standard paths, 2 extension paths, 1 extension-defined path, 1 undefined path");
  EXPECT_NE(c.Comparison->Files()[0]->ConformanceSummary().find("GEDCOM 5.5.1 (declared). 4 paths"), std::string::npos)
      << c.Comparison->Files()[0]->ConformanceSummary();
}

TEST(ValueMoves, AValueHundredsGainedLeavesTheRareOneToDecide) {
  // _A (values x and rare) is gone; 300 new entries gained x, only the last
  // of them rare too. Each lost value's holders are looked at only so far,
  // yet the entry with both is still the one _A moved to.
  std::string before = "0 HEAD\n0 @I1@ INDI\n1 _A x\n1 _A rare\n0 TRLR\n";
  std::string after = "0 HEAD\n0 @I1@ INDI\n";
  for (int g = 1; g <= 300; ++g) {
    char tag[8];
    std::snprintf(tag, sizeof tag, "_G%03d", g);
    after += std::string("1 ") + tag + " x\n";
    if (g == 300) after += std::string("1 ") + tag + " rare\n";
  }
  after += "0 TRLR\n";
  Compared c({&before, &after});
  const std::vector<TValueMove>& moves = c.Comparison->Moves(1);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(c.Comparison->Rows()[moves[0].From].Shown->Path(), "INDI._A,V");
  EXPECT_EQ(c.Comparison->Rows()[moves[0].To].Shown->Path(), "INDI._G300,V");
  EXPECT_EQ(moves[0].Values, 2);
  EXPECT_EQ(moves[0].Lost, 2);
}

TEST(RecordPairing, ByContentWhateverTheLabels) {
  // Renumbered and shuffled: Ann is I1 then X9, Bob I2 then X3; names
  // rewritten in spacing and case, a dual year as the program writes it.
  const std::string before =
      "0 HEAD\n"
      "0 @I1@ INDI\n1 NAME Ann  /Lee/\n1 SEX F\n1 BIRT\n2 DATE 12 MAR 1637/38\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 SEX M\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 NAME Cy /Lee/\n"
      "0 @I4@ INDI\n1 NAME Cy /Lee/\n"
      "0 @I5@ INDI\n1 NAME Dan /Roe/\n"
      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n"
      "0 TRLR\n";
  const std::string after =
      "0 HEAD\n"
      "0 @X3@ INDI\n1 NAME BOB /LEE/\n1 SEX M\n1 FAMS @G7@\n"
      "0 @X4@ INDI\n1 NAME Cy /Lee/\n"
      "0 @X5@ INDI\n1 NAME Cy /Lee/\n"
      "0 @X9@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n1 BIRT\n2 DATE @#DJULIAN@ 12 MAR 1638\n1 FAMS @G7@\n"
      "0 @X6@ INDI\n1 NAME Eve /Poe/\n"
      "0 @G7@ FAM\n1 WIFE @X9@\n1 HUSB @X3@\n"
      "0 TRLR\n";
  Compared c({&before, &after});
  std::map<std::string, TRecordMatch> types;
  for (const TRecordMatch& m : c.Comparison->Records(1)) types[m.Type] = m;
  const TRecordMatch& indi = types.at("INDI");
  // The two Cy Lees are alike line for line: whichever pairs with which,
  // they read the same, so they pair in file order.
  EXPECT_EQ((std::vector<std::int64_t>{indi.Matched, indi.Relabelled, indi.Gone, indi.New, indi.Ambiguous}),
            (std::vector<std::int64_t>{4, 4, 1, 1, 0}));
  EXPECT_EQ(indi.Pairs, (std::vector<std::pair<std::string, std::string>>{
                            {"I1", "X9"}, {"I2", "X3"}, {"I3", "X4"}, {"I4", "X5"}}));
  ASSERT_EQ(indi.GoneFirst.size(), 1u);
  EXPECT_EQ(indi.GoneFirst[0].Label, "I5");
  EXPECT_EQ(indi.GoneFirst[0].Name, "Dan Roe");
  ASSERT_EQ(indi.NewFirst.size(), 1u);
  EXPECT_EQ(indi.NewFirst[0].Label, "X6");
  EXPECT_TRUE(indi.AmbiguousFirst.empty());
  // The family pairs through its people.
  const TRecordMatch& fam = types.at("FAM");
  EXPECT_EQ((std::vector<std::int64_t>{fam.Matched, fam.Relabelled, fam.Gone, fam.New}),
            (std::vector<std::int64_t>{1, 1, 0, 0}));
  // Ann's date is changed (paired by content), not gone and new.
  const TValueClasses& date = RowOf(*c.Comparison, "INDI.BIRT.DATE,V").Values[1];
  EXPECT_EQ(date.Changed, 1);
  ASSERT_EQ(date.ChangedFirst.size(), 1u);
  EXPECT_EQ(date.ChangedFirst[0].Record, "I1");
}

TEST(RecordPairing, LabelsAndDates) {
  EXPECT_EQ(LabelKey("I0001"), "I1");
  EXPECT_EQ(LabelKey("i1"), "I1");
  EXPECT_EQ(LabelKey("I100"), "I100");
  EXPECT_EQ(LabelKey("F0"), "F0");
  const struct {
    const char* In;
    const char* Want;
  } dates[] = {{"12 MAR 1637/1638", "12mar1638"}, {"12 MAR 1637/38", "12mar1638"},
               {"@#DJULIAN@ 12 MAR 1638", "12mar1638"}, {" 1 jan  1900 ", "1jan1900"}, {"ABT 1900", "abt1900"}};
  for (const auto& d : dates) EXPECT_EQ(DateKey(d.In), d.Want) << d.In;
  EXPECT_EQ(NameKey("Albert Augustus Charles //"), NameKey("albert augustus charles//"));
}

TEST(Comparison, CancelledBeforeItEnds) {
  TempFile a(test::kFamily);
  TComparison cmp({a.Path(), a.Path()});
  cmp.Cancel();
  test::RecordingProgress progress;
  EXPECT_THROW(cmp.Run(progress), ECompareCancelled);
  EXPECT_FALSE(progress.IsBusy);
  EXPECT_TRUE(cmp.Rows().empty());

  // Cancelled through the progress seam, as a window's worker does.
  struct TCancelling : test::RecordingProgress {
    bool Cancelled() const override { return true; }
  } cancelling;
  TComparison again({a.Path(), a.Path()});
  EXPECT_THROW(again.Run(cancelling), ECompareCancelled);

  // Cancelled once the files are read: the comparing stops too, and keeps
  // nothing.
  struct TCancelWhenComparing : test::RecordingProgress {
    bool Comparing = false;
    void Stage(std::string_view text) override {
      RecordingProgress::Stage(text);
      if (text == "Comparing") Comparing = true;
    }
    bool Cancelled() const override { return Comparing; }
  } late;
  TempFile b(test::kFamilyReexported, "b.ged");
  TComparison third({a.Path(), b.Path()});
  EXPECT_THROW(third.Run(late), ECompareCancelled);
  EXPECT_FALSE(late.IsBusy);
  EXPECT_TRUE(third.Rows().empty());
  EXPECT_TRUE(third.Records(1).empty());
  EXPECT_NE(late.Stages.back(), "Done");
}

}  // namespace
}  // namespace tagmetry
