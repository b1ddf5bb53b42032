#include "RecordPairing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Comparison.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

using test::TempFile;

// Three generations with what makes pairing hard: a father and son of the
// same name without dates (I1, I3), two sources of the same title (S1, S2).
const std::string kKennedys =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Patrick /Kennedy/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Kennedy/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1860\n2 SOUR @S1@\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Patrick /Kennedy/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Rose /Kennedy/\n1 SEX F\n1 BIRT\n2 DATE 2 FEB 1862\n2 SOUR @S2@\n1 FAMC @F1@\n"
    "0 @I5@ INDI\n1 NAME Rose /Fitz/\n1 SEX F\n1 BIRT\n2 DATE 3 MAR 1890\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Joe /Kennedy/\n1 SEX M\n1 BIRT\n2 DATE 4 APR 1915\n1 FAMC @F2@\n"
    "0 @I7@ INDI\n1 NAME Kick /Kennedy/\n1 SEX F\n1 BIRT\n2 DATE 5 MAY 1920\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I5@\n1 CHIL @I6@\n1 CHIL @I7@\n"
    "0 @S1@ SOUR\n1 TITL Census\n"
    "0 @S2@ SOUR\n1 TITL Census\n"
    "0 @N1@ NOTE Family papers\n"
    "0 TRLR\n";

const std::vector<std::string> kLabels = {"I1", "I2", "I3", "I4", "I5", "I6", "I7", "F1", "F2", "S1", "S2", "N1"};

// Labels renamed at once; where a new label is an old one, it belongs to
// another record now, so a pairing that trusts labels goes wrong.
const std::map<std::string, std::string> kShuffled = {
    {"I1", "I3"}, {"I3", "I1"}, {"I2", "I7"}, {"I7", "I2"}, {"I4", "I40"}, {"I5", "I5"},
    {"I6", "P6"}, {"F1", "F2"}, {"F2", "F1"}, {"S1", "S2"}, {"S2", "S1"}, {"N1", "N9"}};

std::string Relabel(const std::string& text, const std::map<std::string, std::string>& to) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = text.find('@', i);
    const std::size_t end = at == std::string::npos ? at : text.find('@', at + 1);
    if (end == std::string::npos) {
      out += text.substr(i);
      break;
    }
    const std::string label = text.substr(at + 1, end - at - 1);
    auto it = to.find(label);
    out += text.substr(i, at + 1 - i) + (it == to.end() ? label : it->second) + "@";
    i = end + 1;
  }
  return out;
}

// The records between HEAD and TRLR in reverse order.
std::string Reversed(const std::string& text) {
  std::vector<std::string> records;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = text.find("\n0 ", i);
    next = next == std::string::npos ? text.size() : next + 1;
    records.push_back(text.substr(i, next - i));
    i = next;
  }
  std::reverse(records.begin() + 1, records.end() - 1);
  std::string out;
  for (const std::string& r : records) out += r;
  return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Each reference label's partner ("-" for none) and the other file's
// records left without one, as the pairing reports them.
struct TOutcome {
  std::map<std::string, std::string> Partner;
  std::set<std::string> New;
  std::int64_t Ambiguous = 0;
};

TOutcome Pair(const std::string& before, const std::string& after) {
  TempFile a(before), b(after);
  TComparison comparison({a.Path(), b.Path()});
  test::RecordingProgress progress;
  comparison.Run(progress);
  TOutcome out;
  for (const TRecordMatch& m : comparison.Records(1)) {
    EXPECT_TRUE(PairingAddsUp(m)) << m.Type << ": " << m.Matched << " + " << m.Gone << " + " << m.Ambiguous
                                  << " of " << m.Records << "; " << m.New << " new of " << m.OtherRecords;
    out.Ambiguous += m.Ambiguous;
    for (const auto& [from, to] : m.Pairs) out.Partner[from] = to;
    for (const TRecordRef& r : m.GoneFirst) out.Partner[r.Label] = std::string(1, '-');
    for (const TRecordRef& r : m.AmbiguousFirst) out.Partner[r.Label] = std::string(1, '?');
    for (const TRecordRef& r : m.NewFirst) out.New.insert(r.Label);
  }
  // A reference record neither relabelled, gone nor ambiguous kept its label.
  for (const std::string& label : kLabels)
    if (!out.Partner.count(label) && before.find("@" + label + "@") != std::string::npos) out.Partner[label] = label;
  return out;
}

std::map<std::string, std::string> Identity() {
  std::map<std::string, std::string> m;
  for (const std::string& l : kLabels) m[l] = l;
  return m;
}

TEST(RecordPairing, HandMadeVariantsPairAsTheyWereMade) {
  const std::string shuffled = Reversed(Relabel(kKennedys, kShuffled));
  const auto with = [](std::map<std::string, std::string> m, const std::string& label, const std::string& to) {
    m[label] = to;
    return m;
  };
  const struct {
    const char* Name;
    std::string After;
    std::map<std::string, std::string> Partner;
    std::set<std::string> New;
  } cases[] = {
      {"unchanged", kKennedys, Identity(), {}},
      {"labels shuffled, records reordered", shuffled, kShuffled, {}},
      {"shuffled, and one birth date changed", Replaced(shuffled, "4 APR 1915", "4 APR 1916"), kShuffled, {}},
      {"two birth dates swapped",
       Replaced(Replaced(Replaced(kKennedys, "1 JAN 1860", "x"), "2 FEB 1862", "1 JAN 1860"), "x", "2 FEB 1862"),
       Identity(),
       {}},
      {"a child moved to the other family",
       Replaced(Replaced(Replaced(kKennedys, "1 CHIL @I7@\n", ""), "1 CHIL @I4@\n", "1 CHIL @I4@\n1 CHIL @I7@\n"),
                "1 FAMC @F2@\n0 @F1@", "1 FAMC @F1@\n0 @F1@"),
       Identity(),
       {}},
      {"the father deleted, his namesake son kept",
       Replaced(Replaced(kKennedys, "0 @I1@ INDI\n1 NAME Patrick /Kennedy/\n1 SEX M\n1 FAMS @F1@\n", ""),
                "1 HUSB @I1@\n", ""),
       with(Identity(), "I1", "-"),
       {}},
      {"the father deleted and the son given his label",
       Relabel(Replaced(Replaced(kKennedys, "0 @I1@ INDI\n1 NAME Patrick /Kennedy/\n1 SEX M\n1 FAMS @F1@\n", ""),
                        "1 HUSB @I1@\n", ""),
               {{"I3", "I1"}}),
       with(with(Identity(), "I1", "-"), "I3", "I1"),
       {}},
      {"a namesake added beside one",
       Replaced(kKennedys, "0 @F1@", "0 @I8@ INDI\n1 NAME Patrick /Kennedy/\n1 SEX M\n0 @F1@"),
       Identity(),
       {"I8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TOutcome got = Pair(kKennedys, c.After);
    EXPECT_EQ(got.Partner, c.Partner);
    EXPECT_EQ(got.New, c.New);
    EXPECT_EQ(got.Ambiguous, 0);
  }
}

TEST(RecordPairing, RecordsNothingTellsApartStayUnpaired) {
  // Two sources of one title, cited from nowhere, each given another
  // publisher and relabelled crosswise: labels would pair them wrongly and
  // nothing else can tell which became which, so neither is paired.
  const std::string before = "0 HEAD\n0 @S1@ SOUR\n1 TITL Census\n1 PUBL Kew\n0 @S2@ SOUR\n1 TITL Census\n"
                             "1 PUBL Dublin\n0 @S3@ SOUR\n1 TITL Deeds\n0 TRLR\n";
  const std::string after = Relabel(Replaced(Replaced(before, "Kew", "PRO Kew"), "Dublin", "NAI Dublin"),
                                    {{"S1", "S2"}, {"S2", "S1"}, {"S3", "S9"}});
  const TOutcome got = Pair(before, after);
  EXPECT_EQ(got.Partner, (std::map<std::string, std::string>{{"S1", "?"}, {"S2", "?"}, {"S3", "S9"}}));
  EXPECT_EQ(got.Ambiguous, 2);
  EXPECT_TRUE(got.New.empty());
}

TEST(RecordPairing, TwinsPairOneToOne) {
  // Alike line for line and linked from nowhere: each pairs with one of its
  // twins, and none is left over.
  const std::string before = "0 HEAD\n0 @S1@ SOUR\n1 TITL Census\n0 @S2@ SOUR\n1 TITL Census\n"
                             "0 @S3@ SOUR\n1 TITL Deeds\n0 TRLR\n";
  const TOutcome got = Pair(before, Relabel(before, {{"S1", "S7"}, {"S2", "S8"}, {"S3", "S9"}}));
  EXPECT_EQ(got.Partner.at("S3"), "S9");
  std::set<std::string> twins = {got.Partner.at("S1"), got.Partner.at("S2")};
  EXPECT_EQ(twins, (std::set<std::string>{"S7", "S8"}));
  EXPECT_EQ(got.Ambiguous, 0);
  EXPECT_TRUE(got.New.empty());
}

}  // namespace
}  // namespace tagmetry

namespace tagmetry {
namespace {

TEST(RecordPairing, ALineOfNamesakesPairsGenerationByGeneration) {
  // Thirty men of one name, each the only child of the one before; only the
  // first has a date. Each generation pairs through the family of the one
  // paired before it, one round after another, with labels numbered the other
  // way round and the records reversed, so neither labels nor file order can
  // stand in for the links.
  const int men = 30;
  std::string before = "0 HEAD\n1 CHAR UTF-8\n";
  std::map<std::string, std::string> renamed;
  const auto label = [](char kind, int n) {
    std::string l(1, kind);
    return l += std::to_string(n);
  };
  for (int g = 1; g <= men; ++g) {
    const std::string i = std::to_string(g);
    before += "0 @I" + i + "@ INDI\n1 NAME John /Smith/\n1 SEX M\n";
    if (g == 1) before += "1 BIRT\n2 DATE 1700\n";
    if (g > 1) before += "1 FAMC @F" + std::to_string(g - 1) + "@\n";
    if (g < men) before += "1 FAMS @F" + i + "@\n";
    renamed[label('I', g)] = label('I', men + 1 - g);
  }
  for (int g = 1; g < men; ++g) {
    const std::string f = std::to_string(g);
    before += "0 @F" + f + "@ FAM\n1 HUSB @I" + f + "@\n1 CHIL @I" + std::to_string(g + 1) + "@\n";
    renamed[label('F', g)] = label('F', men - g);
  }
  before += "0 TRLR\n";
  const TOutcome got = Pair(before, Reversed(Relabel(before, renamed)));
  std::map<std::string, std::string> expected = renamed;
  std::map<std::string, std::string> relabelled;
  for (const auto& [from, to] : got.Partner)
    if (from != to) relabelled[from] = to;
  expected.erase("F15");  // kept its label
  EXPECT_EQ(relabelled, expected);
  EXPECT_EQ(got.Ambiguous, 0);
  EXPECT_TRUE(got.New.empty());
}

TEST(RecordPairing, ValuesAreComparedInsideEachPair) {
  // Swapped between two people, or a child moved between two families: the
  // file holds the same values, but two records each changed.
  const struct {
    const char* Name;
    std::string After;
    const char* Path;
    std::int64_t Changed, Gone, New;
  } cases[] = {
      {"two birth dates swapped",
       Replaced(Replaced(Replaced(kKennedys, "1 JAN 1860", "x"), "2 FEB 1862", "1 JAN 1860"), "x", "2 FEB 1862"),
       "INDI.BIRT.DATE,V", 2, 0, 0},
      {"a child moved to the other family",
       Replaced(Replaced(kKennedys, "1 CHIL @I7@\n", ""), "1 CHIL @I4@\n", "1 CHIL @I4@\n1 CHIL @I7@\n"),
       "FAM.CHIL,L", 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFile a(kKennedys), b(c.After);
    TComparison comparison({a.Path(), b.Path()});
    test::RecordingProgress progress;
    comparison.Run(progress);
    EXPECT_FALSE(comparison.Same());
    const TCompareRow* row = nullptr;
    for (const TCompareRow& r : comparison.Rows())
      if (r.Shown->Path() == c.Path) row = &r;
    ASSERT_NE(row, nullptr);
    const TValueClasses& v = row->Values[1];
    EXPECT_EQ((std::vector<std::int64_t>{v.Changed, v.Gone, v.New}),
              (std::vector<std::int64_t>{c.Changed, c.Gone, c.New}));
  }
  // Each change on the person who holds it.
  TempFile a(kKennedys),
      b(Replaced(Replaced(Replaced(kKennedys, "1 JAN 1860", "x"), "2 FEB 1862", "1 JAN 1860"), "x", "2 FEB 1862"));
  TComparison comparison({a.Path(), b.Path()});
  test::RecordingProgress progress;
  comparison.Run(progress);
  for (const TCompareRow& r : comparison.Rows())
    if (r.Shown->Path() == "INDI.BIRT.DATE,V") {
      ASSERT_EQ(r.Values[1].ChangedFirst.size(), 2u);
      EXPECT_EQ(r.Values[1].ChangedFirst[0].Record, "I2");
      EXPECT_EQ(r.Values[1].ChangedFirst[0].To, "2 FEB 1862");
      EXPECT_EQ(r.Values[1].ChangedFirst[1].Record, "I4");
    }
}

}  // namespace
}  // namespace tagmetry
