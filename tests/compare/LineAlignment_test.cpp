/*
 * Writes small before and after genealogy texts to temporary files, compares them, and checks how
 * repeated events and citations inside one record are paired before their values are counted as
 * kept, changed or gone. Each case goes through TRun, which finishes the whole comparison in its
 * constructor, so its query methods can be called in any order afterwards. Expected results are
 * matched as exact report strings, so a change in that wording fails these tests too.
 */
#include "LineAlignment.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "CompareTexts.h"
#include "Comparison.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

// Ann's two births: known truth for each way a program may write them back.
std::string Ann(const std::string& events) {
  // The events land directly after Ann's NAME line, so they must start at level 1 and end with a
  // newline. Bob's own birth adds one date and one place to the kept counts.
  return "0 HEAD\n0 @S1@ SOUR\n1 TITL Parish book\n0 @I1@ INDI\n1 NAME Ann /Lee/\n" + events +
         "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n2 DATE 1 MAR 1902\n2 PLAC C\n0 TRLR\n";
}
// Both births cite the same source, so the citation link alone cannot tell them apart; date, place
// and page can.
const std::string kFirst = "1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC A\n2 SOUR @S1@\n3 PAGE p. 1\n";
const std::string kSecond = "1 BIRT\n2 DATE 2 FEB 1901\n2 PLAC B\n2 SOUR @S1@\n3 PAGE p. 2\n";

struct TRun {
  // Declared before Comparison, so the temporary files are destroyed after it.
  std::unique_ptr<test::TempFile> Before, After;
  std::unique_ptr<TComparison> Comparison;
  TRun(const std::string& before, const std::string& after)
      : Before(std::make_unique<test::TempFile>(before)), After(std::make_unique<test::TempFile>(after)) {
    // The order fixes the indexes used below: 0 is the file before, 1 the file after, hence
    // Values[1] and Records(1).
    Comparison = std::make_unique<TComparison>(std::vector<std::string>{Before->Path(), After->Path()});
    test::RecordingProgress progress;
    Comparison->Run(progress);
  }
  std::string Classes(std::string_view path) const {
    for (const TCompareRow& r : Comparison->Rows())
      if (r.Shown->Path() == path) return ValueClassesText(r.Values[1]);
    // A path without a row throws, so a mistyped path cannot pass for an empty, unchanged result.
    throw std::out_of_range(std::string(path));
  }
  std::int64_t Kept(std::string_view path) const {
    for (const TCompareRow& r : Comparison->Rows())
      if (r.Shown->Path() == path) return r.Values[1].Kept;
    throw std::out_of_range(std::string(path));
  }
  // What the people's records did: lost, changed, gained.
  std::string People() const {
    // These count records, not lines: deleting one birth takes a date, a place and a page from
    // Ann, yet gives 1/0/0.
    for (const TRecordMatch& m : Comparison->Records(1))
      if (m.Type == "INDI") return std::to_string(m.Lost) + "/" + std::to_string(m.Changed) + "/" + std::to_string(m.Gained);
    throw std::out_of_range("INDI");
  }
};

// In the last case the only birth left shares place B and page p. 2 with the second original, so
// its date counts as changed from 2 FEB 1901. Pairing by position would report 1 JAN 1900 as
// changed instead.
TEST(LineAlignment, RepeatedEventsMatchedByTheirWholeSubstructureThenInOrder) {
  const struct {
    const char* Name;
    std::string After;
    const char *Dates, *Places, *Pages, *People;
    bool Same;
  } cases[] = {
      {"written back as they were", Ann(kFirst + kSecond), "", "", "", "0/0/0", true},
      {"the two events in the other order", Ann(kSecond + kFirst), "", "", "", "0/0/0", true},
      {"places swapped between the events",
       Ann("1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC B\n2 SOUR @S1@\n3 PAGE p. 1\n"
           "1 BIRT\n2 DATE 2 FEB 1901\n2 PLAC A\n2 SOUR @S1@\n3 PAGE p. 2\n"),
       "", "changed 2: \"A\" -> \"B\" (I1 Ann Lee)", "", "0/1/0", false},
      {"the citations' pages swapped",
       Ann("1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC A\n2 SOUR @S1@\n3 PAGE p. 2\n"
           "1 BIRT\n2 DATE 2 FEB 1901\n2 PLAC B\n2 SOUR @S1@\n3 PAGE p. 1\n"),
       "", "", "changed 2: \"p. 1\" -> \"p. 2\" (I1 Ann Lee)", "0/1/0", false},
      {"the second event deleted", Ann(kFirst), "gone 1: \"2 FEB 1901\" (I1 Ann Lee)", "gone 1: \"B\" (I1 Ann Lee)",
       "gone 1: \"p. 2\" (I1 Ann Lee)", "1/0/0", false},
      {"the first event deleted", Ann(kSecond), "gone 1: \"1 JAN 1900\" (I1 Ann Lee)", "gone 1: \"A\" (I1 Ann Lee)",
       "gone 1: \"p. 1\" (I1 Ann Lee)", "1/0/0", false},
      {"the first deleted, the second's date changed",
       Ann("1 BIRT\n2 DATE 3 FEB 1901\n2 PLAC B\n2 SOUR @S1@\n3 PAGE p. 2\n"),
       "changed 1: \"2 FEB 1901\" -> \"3 FEB 1901\" (I1 Ann Lee); gone 1: \"1 JAN 1900\" (I1 Ann Lee)",
       "gone 1: \"A\" (I1 Ann Lee)", "gone 1: \"p. 1\" (I1 Ann Lee)", "1/0/0", false},
  };
  for (const auto& c : cases) {
    TRun run(Ann(kFirst + kSecond), c.After);
    EXPECT_EQ(run.Classes("INDI.BIRT.DATE,V"), c.Dates) << c.Name;
    EXPECT_EQ(run.Classes("INDI.BIRT.PLAC,V"), c.Places) << c.Name;
    EXPECT_EQ(run.Classes("INDI.BIRT.SOUR.PAGE,V"), c.Pages) << c.Name;
    EXPECT_EQ(run.People(), c.People) << c.Name;
    // Reordered events still count as the same, so this is not a test of identical bytes.
    EXPECT_EQ(run.Comparison->Same(), c.Same) << c.Name;
    // Bob's single birth is compared by his record as ever.
    EXPECT_GE(run.Kept("INDI.BIRT.PLAC,V"), 1) << c.Name;
  }
}

TEST(LineAlignment, ChildrenAndCitationLinksKeptWhateverTheirOrder) {
  const std::string before =
      "0 HEAD\n0 @S1@ SOUR\n1 TITL One\n0 @S2@ SOUR\n1 TITL Two\n"
      "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F1@\n1 DEAT\n2 SOUR @S1@\n3 PAGE 4\n2 SOUR @S2@\n3 PAGE 5\n"
      "1 DEAT\n2 SOUR @S2@\n3 PAGE 6\n"
      "0 @I2@ INDI\n1 NAME Cy /Lee/\n1 FAMC @F1@\n0 @I3@ INDI\n1 NAME Di /Lee/\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n0 TRLR\n";
  // Renumbered, the children and the citations in another order, one
  // citation's page changed: matched by the source it cites.
  const std::string after =
      "0 HEAD\n0 @S7@ SOUR\n1 TITL One\n0 @S8@ SOUR\n1 TITL Two\n"
      "0 @I9@ INDI\n1 NAME Ann /Lee/\n1 FAMS @F4@\n1 DEAT\n2 SOUR @S8@\n3 PAGE 6\n"
      "1 DEAT\n2 SOUR @S8@\n3 PAGE 5\n2 SOUR @S7@\n3 PAGE 7\n"
      "0 @I6@ INDI\n1 NAME Cy /Lee/\n1 FAMC @F4@\n0 @I5@ INDI\n1 NAME Di /Lee/\n1 FAMC @F4@\n"
      "0 @F4@ FAM\n1 WIFE @I9@\n1 CHIL @I5@\n1 CHIL @I6@\n0 TRLR\n";
  TRun run(before, after);
  EXPECT_EQ(run.Classes("FAM.CHIL,L"), "");
  EXPECT_EQ(run.Classes("INDI.DEAT.SOUR,L"), "");
  // S7 stands for S1, so page 4 pairs with 7 and page 5 stays kept. Pairing these citations in
  // written order would give two changes, 4 to 5 and 5 to 7.
  EXPECT_EQ(run.Classes("INDI.DEAT.SOUR.PAGE,V"), "changed 1: \"4\" -> \"7\" (I1 Ann Lee)");
  EXPECT_EQ(run.People(), "0/1/0");
}

TEST(LineAlignment, HashesThatMeetByChanceAreHeldToTheTexts) {
  // Values hashed by their length alone: every date below meets the one it
  // stands for by hash. The records are read again (a repeated event, a line
  // added), and the texts tell what changed.
  struct TWeak {
    // Set for the lifetime of the local object, so the destructor restores normal hashes for later
    // tests even if this one leaves early.
    TWeak() { WeakValueHashesForTests(true); }
    ~TWeak() { WeakValueHashesForTests(false); }
  } weak;
  const auto withDate = [](const std::string& date) {
    return Ann(kFirst + "1 BIRT\n2 DATE " + date + "\n2 PLAC B\n2 SOUR @S1@\n3 PAGE p. 2\n1 NOTE Added\n");
  };
  // Each date here has ten characters, like the original; one of another length would no longer
  // collide and would miss the point of the test.
  const struct {
    const char* Date;
    const char* Dates;
  } cases[] = {
      {"3 FEB 1901", "changed 1: \"2 FEB 1901\" -> \"3 FEB 1901\" (I1 Ann Lee)"},
      {"2FEB  1901", "spacing 1: \"2 FEB 1901\" -> \"2FEB  1901\" (I1 Ann Lee)"},
      {"2 feb 1901", "case 1: \"2 FEB 1901\" -> \"2 feb 1901\" (I1 Ann Lee)"},
      {"2 FEB 1901", ""},
  };
  for (const auto& c : cases) {
    TRun run(Ann(kFirst + kSecond), withDate(c.Date));
    // An empty text means all three dates are kept; otherwise one differs, and two kept plus one
    // makes three.
    const std::string dates = run.Classes("INDI.BIRT.DATE,V");
    EXPECT_EQ(dates, c.Dates) << c.Date;
    // Ann's other date and Bob's are kept.
    EXPECT_EQ(run.Kept("INDI.BIRT.DATE,V") + (dates.empty() ? 0 : 1), 3) << c.Date;
  }
}

}  // namespace
}  // namespace tagmetry
