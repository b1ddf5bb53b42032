/*
 * Runs small GEDCOM texts through the analysis and checks how often each path occurs under one
 * parent line, as a minimum and maximum, and which child paths each entry lists. Each test builds
 * an Analysed from the text, then reads entries back by path through Occur and Children. In the
 * paths, the suffix V marks lines with a value, N lines without one and L lines holding a link.
 * The minimum expected is 0 or 1: it drops to 0 when an examined parent lacks the child.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

using tagmetry::TStats;
using tagmetry::test::Analysed;

namespace {

std::pair<std::int64_t, std::int64_t> Occur(const Analysed& r, const std::string& path) {
  const TStats* e = r.Entry(path);
  EXPECT_NE(e, nullptr) << path;
  // A missing entry gives (-1, -1), which no expected pair equals, so the caller's comparison
  // fails too instead of reading through null.
  return e ? std::make_pair(std::int64_t{e->MinOccur}, e->MaxOccur) : std::make_pair<std::int64_t, std::int64_t>(-1, -1);
}

// The path must have an entry, since the result of Entry is used at once. The order of ChildPaths
// is kept, so comparisons check it as well.
std::vector<std::string> Children(const Analysed& r, const std::string& path) {
  std::vector<std::string> c;
  for (const TStats* e : r.Entry(path)->ChildPaths()) c.emplace_back(e->Path());
  return c;
}

using Pair = std::pair<std::int64_t, std::int64_t>;

TEST(Occurrences, WorkedExample) {
  Analysed r("0 @I1@ INDI\n1 NAME A\n1 BIRT\n2 DATE 1900\n1 NOTE x\n1 NOTE y\n"
        "0 @I2@ INDI\n1 NAME B\n1 BIRT\n2 PLAC P\n");
  // A comma comes before a dot in ASCII, so INDI.BIRT,N stands ahead of its own children.
  EXPECT_EQ(r.SortedPaths(), (std::vector<std::string>{"INDI", "INDI.BIRT,N", "INDI.BIRT.DATE,V",
                                                       "INDI.BIRT.PLAC,V", "INDI.NAME,V",
                                                       "INDI.NOTE,V"}));
  EXPECT_EQ(Children(r, "INDI"),
            (std::vector<std::string>{"INDI.BIRT,N", "INDI.NAME,V", "INDI.NOTE,V"}));
  EXPECT_EQ(Children(r, "INDI.BIRT,N"),
            (std::vector<std::string>{"INDI.BIRT.DATE,V", "INDI.BIRT.PLAC,V"}));
  EXPECT_TRUE(Children(r, "INDI.NAME,V").empty());
  // NOTE occurs twice in the first record and not in the second, hence 0 to 2. INDI has no parent
  // line to be counted under and keeps (1, 0).
  struct {
    const char* Path;
    Pair Expected;
  } table[] = {
      {"INDI.NAME,V", {1, 1}},      {"INDI.BIRT,N", {1, 1}}, {"INDI.BIRT.DATE,V", {0, 1}},
      {"INDI.BIRT.PLAC,V", {0, 1}}, {"INDI.NOTE,V", {0, 2}}, {"INDI", {1, 0}},
  };
  for (const auto& t : table) EXPECT_EQ(Occur(r, t.Path), t.Expected) << t.Path;
}

TEST(Occurrences, EdgeCases) {
  Analysed single("0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n");
  EXPECT_EQ(Occur(single, "FAM.HUSB,L"), Pair(1, 1));

  Analysed repeat("0 @F1@ FAM\n1 CHIL @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n0 @F2@ FAM\n1 CHIL @I4@\n");
  EXPECT_EQ(Occur(repeat, "FAM.CHIL,L"), Pair(1, 3));

  // A line without children is never examined.
  Analysed leaf("0 @I1@ INDI\n1 BIRT\n2 DATE x\n0 @I2@ INDI\n1 BIRT\n");
  // The second BIRT has no children, so its missing DATE does not pull the minimum to 0. In
  // WorkedExample the second BIRT holds a PLAC, and there DATE does get 0.
  EXPECT_EQ(Occur(leaf, "INDI.BIRT.DATE,V"), Pair(1, 1));

  // Children of a path with several flags are listed under the last variant only.
  Analysed notes("0 @I1@ INDI\n1 NOTE @N1@\n0 @I2@ INDI\n1 NOTE text\n2 SOUR @S1@\n"
            "0 @I3@ INDI\n1 NOTE more\n");
  EXPECT_TRUE(Children(notes, "INDI.NOTE,L").empty());
  EXPECT_EQ(Children(notes, "INDI.NOTE,V"), std::vector<std::string>{"INDI.NOTE.SOUR,L"});
  EXPECT_EQ(Occur(notes, "INDI.NOTE.SOUR,L"), Pair(1, 1));
  // A child under lines of both variants: only the listed variant's lines decide.
  Analysed both("0 @I1@ INDI\n1 BIRT Y\n2 DATE 1900\n0 @I2@ INDI\n1 BIRT\n2 PLAC X\n2 PLAC Y\n");
  EXPECT_EQ(Occur(both, "INDI.BIRT.DATE,V"), Pair(1, 1));
  // BIRT,V is the listing variant although BIRT,N comes later in the text. Its line lacks PLAC,
  // which gives the 0, while the two PLAC lines under BIRT,N still raise the maximum to 2.
  EXPECT_EQ(Occur(both, "INDI.BIRT.PLAC,V"), Pair(0, 2));

  // A child spelled in another letter case counts for its entry.
  Analysed cased("0 @I1@ INDI\n1 NAME a\n1 Name b\n");
  // The only record holds two names, yet the minimum stays 1: it tells whether the child was
  // always there, not the lowest count.
  EXPECT_EQ(Occur(cased, "INDI.NAME,V"), Pair(1, 2));

  // Lines before the first record add nothing.
  Analysed before("1 NOTE a\n1 NOTE b\n0 @I1@ INDI\n1 NOTE c\n");
  EXPECT_EQ(Occur(before, ".NOTE,V"), Pair(1, 0));
  EXPECT_EQ(Occur(before, "INDI.NOTE,V"), Pair(1, 1));

  // An empty file ends the run before any stage shows its bar.
  Analysed empty("");
  EXPECT_TRUE(empty.Analysis.SortedStats().empty());
  EXPECT_TRUE(empty.Analysis.FileEmpty());
  EXPECT_EQ(empty.Progress.Shows, 0);
  EXPECT_EQ(empty.Progress.Hides, 0);
}

TEST(Occurrences, DeepRecordsAndLateSiblings) {
  // The SOUR count under BIRT must survive the deeper lines between its two siblings, and the step
  // from level 4 back to level 1 closes several levels at once. The SOUR under DEAT has a path of
  // its own and adds nothing to the one under BIRT.
  Analysed r("0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 PAGE 1\n3 PAGE 2\n2 SOUR @S2@\n3 DATA\n4 TEXT t\n"
        "1 DEAT\n2 SOUR @S1@\n");
  EXPECT_EQ(Occur(r, "INDI.BIRT.SOUR,L"), Pair(1, 2));
  EXPECT_EQ(Occur(r, "INDI.BIRT.SOUR.PAGE,V"), Pair(0, 2));
  EXPECT_EQ(Occur(r, "INDI.BIRT.SOUR.DATA,N"), Pair(0, 1));
  EXPECT_EQ(Occur(r, "INDI.DEAT.SOUR,L"), Pair(1, 1));
}

TEST(Occurrences, ManyChildrenUnderOneLine) {
  std::string s = "0 @N1@ NOTE\n";
  // The two tags alternate, so neither forms an unbroken run, and 40000 is more than a signed
  // 16-bit count could hold.
  for (int i = 0; i < 40000; ++i) s += "1 NOTE x\n1 SOUR @S1@\n";
  Analysed r(s);
  EXPECT_EQ(Occur(r, "NOTE.SOUR,L"), Pair(1, 40000));
}

}  // namespace
