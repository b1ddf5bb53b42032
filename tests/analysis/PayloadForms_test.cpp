// Values of a defined form, judged per version.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "standard/PayloadForms.h"
#include "standard/StandardTables.h"

namespace {

using namespace tagmetry::standard;

// The path picks the form, so one tag can follow several rules: a month and year pass at
// INDI.BIRT.DATE but not at INDI.CHAN.DATE, and SOUR.DATA.EVEN.DATE takes a period but refuses a
// lone year. The version then shifts the limits: kV551 accepts "12 Jan 1900", leading spaces and
// "Adopted", where kV70 refuses mixed case and extra spaces in dates and the lower-case "birth".
TEST(PayloadForms, ValuesByPathAndVersion) {
  struct {
    const TVersion* Version;
    const char* Path;
    // An empty value is a case of its own: a birth date refuses it under kV551 and accepts it
    // under kV70, and INDI.CHAN under kV551 accepts nothing else of the two values tried.
    const char* Value;
    // True when the value fits the form at this path in this version.
    bool Good;
  } cases[] = {
      {&kV551, "INDI.BIRT.DATE", "12 JAN 1900", true},
      {&kV551, "INDI.BIRT.DATE", "12 Jan 1900", true},
      {&kV551, "INDI.BIRT.DATE", "JAN 1900", true},
      {&kV551, "INDI.BIRT.DATE", "1900", true},
      {&kV551, "INDI.BIRT.DATE", "ABT 1900", true},
      {&kV551, "INDI.BIRT.DATE", "BET 1900 AND 1910", true},
      {&kV551, "INDI.BIRT.DATE", "BET 1900", false},
      {&kV551, "INDI.BIRT.DATE", "FROM 1900 TO 1910", true},
      {&kV551, "INDI.BIRT.DATE", "INT 1900 (about then)", true},
      {&kV551, "INDI.BIRT.DATE", "(the winter of the flood)", true},
      {&kV551, "INDI.BIRT.DATE", "11 FEB 1699/00", true},
      {&kV551, "INDI.BIRT.DATE", "@#DJULIAN@ 11 FEB 1699", true},
      {&kV551, "INDI.BIRT.DATE", "@#DFRENCH R@ 1 VEND 12", true},
      {&kV551, "INDI.BIRT.DATE", "@#DHEBREW@ 1 TSH 5700", true},
      {&kV551, "INDI.BIRT.DATE", "@#DHEBREW@ 1 JAN 5700", false},
      {&kV551, "INDI.BIRT.DATE", "06/24/1873", false},
      {&kV551, "INDI.BIRT.DATE", "32 JAN 1900", false},
      {&kV551, "INDI.BIRT.DATE", "12 JANUARY 1900", false},
      {&kV551, "INDI.BIRT.DATE", "", false},
      {&kV551, "INDI.BIRT.DATE", "500 B.C.", true},
      {&kV551, "INDI.BIRT.DATE", "    1872", true},
      {&kV70, "INDI.BIRT.DATE", "    1872", false},
      {&kV70, "INDI.BIRT.DATE", "12 JAN 1900", true},
      {&kV70, "INDI.BIRT.DATE", "12 Jan 1900", false},
      {&kV70, "INDI.BIRT.DATE", "12  JAN 1900", false},
      {&kV70, "INDI.BIRT.DATE", "JULIAN 12 JAN 1900", true},
      {&kV70, "INDI.BIRT.DATE", "BEF 1900", true},
      {&kV70, "INDI.BIRT.DATE", "44 BCE", true},
      {&kV70, "INDI.BIRT.DATE", "", true},
      {&kV70, "INDI.BIRT.DATE", "11 FEB 1699/00", false},
      {&kV70, "INDI.BIRT.DATE", "INT 1900 (about then)", false},
      {&kV551, "INDI.CHAN.DATE", "3 MAR 2001", true},
      {&kV551, "INDI.CHAN.DATE", "MAR 2001", false},
      {&kV551, "INDI.CHAN.DATE.TIME", "13:02:11", true},
      {&kV551, "INDI.CHAN.DATE.TIME", "13:02", true},
      {&kV551, "INDI.CHAN.DATE.TIME", "25:02", false},
      {&kV551, "INDI.CHAN.DATE.TIME", "1 PM", false},
      {&kV70, "INDI.CHAN.DATE.TIME", "13:02:11.25Z", true},
      {&kV551, "INDI.BIRT.AGE", "12y 3m", true},
      {&kV551, "INDI.BIRT.AGE", "< 3y", true},
      {&kV551, "INDI.BIRT.AGE", "CHILD", true},
      {&kV551, "INDI.BIRT.AGE", "twelve", false},
      {&kV551, "INDI.BIRT.AGE", "3m 12y", false},
      {&kV70, "INDI.BIRT.AGE", "> 1y 2w", true},
      {&kV70, "INDI.BIRT.AGE", "CHILD", false},
      {&kV551, "INDI.NCHI", "3", true},
      {&kV551, "INDI.NCHI", "three", false},
      {&kV551, "INDI.NCHI", "-1", false},
      {&kV551, "INDI.DEAT", "Y", true},
      {&kV551, "INDI.DEAT", "", true},
      {&kV551, "INDI.DEAT", "died young", false},
      {&kV551, "INDI.FAMC.PEDI", "birth", true},
      {&kV551, "INDI.FAMC.PEDI", "Adopted", true},
      {&kV551, "INDI.FAMC.PEDI", "natural", false},
      {&kV70, "INDI.FAMC.PEDI", "BIRTH", true},
      {&kV70, "INDI.FAMC.PEDI", "birth", false},
      {&kV70, "INDI.FAMC.PEDI", "_CUSTOM", true},
      {&kV70, "INDI.RESN", "CONFIDENTIAL, PRIVACY", true},
      {&kV70, "INDI.RESN", "CONFIDENTIAL, SECRET", false},
      {&kV551, "SOUR.DATA.EVEN.DATE", "FROM 1820 TO 1830", true},
      {&kV551, "SOUR.DATA.EVEN.DATE", "1820", false},
      {&kV551, "INDI.CHAN", "", true},
      {&kV551, "INDI.CHAN", "yesterday", false},
      {&kV55, "OBJE.BLOB", ".HM...k.1..F", true},
  };
  for (const auto& c : cases) {
    // The rows share one assertion, so the trace is what tells which version, path and value
    // failed.
    SCOPED_TRACE(std::string(c.Version->Name) + " " + c.Path + " '" + c.Value + "'");
    // The child found holds an index into the Types of the same version, so it must not be used
    // with the table of another one.
    const TChild* child = FindPath(*c.Version, c.Path);
    // An unknown path ends the whole test here, because child is dereferenced next; a wrong
    // verdict below only marks its row and lets the loop go on.
    ASSERT_NE(child, nullptr);
    // WrongValue returns null for a value that fits, so the null test is compared with Good and
    // both kinds of mistake show up.
    EXPECT_EQ(WrongValue(*c.Version, c.Version->Types[child->Type], c.Value) == nullptr, c.Good);
  }
}

// Only the shape of the pointer is judged: WrongValue gets the version, the type and the text, but
// no records in which to look up @I1@. Target holds the tag of the record pointed to. An empty
// value is refused for FAM.HUSB but accepted for SOUR.REPO, so emptiness depends on the type and
// not on pointers as such.
TEST(PayloadForms, Pointers) {
  const TChild* husb = FindPath(kV551, "FAM.HUSB", true);
  ASSERT_NE(husb, nullptr);
  const TType& t = kV551.Types[husb->Type];
  EXPECT_EQ(WrongValue(kV551, t, "@I1@"), nullptr);
  EXPECT_NE(WrongValue(kV551, t, "John Smith"), nullptr);
  EXPECT_NE(WrongValue(kV551, t, ""), nullptr);
  EXPECT_EQ(std::string(t.Target), "INDI");
  const TChild* repo = FindPath(kV551, "SOUR.REPO", true);
  ASSERT_NE(repo, nullptr);
  EXPECT_EQ(WrongValue(kV551, kV551.Types[repo->Type], ""), nullptr);
}

// The quick yes given to the common values before the general readers must
// never pass a value they refuse, and must catch the common shapes, or the
// judging of a large file slows down unseen.
TEST(PayloadForms, QuickYesOnlyWhereTheGeneralReaderAgrees) {
  struct {
    const char* Path;
    // Slots left over are null and mark the end of a list, while "" is a real value to test. The
    // birth date list already fills all 40 slots, so adding a date there means raising this size.
    const char* Values[40];
  } forms[] = {
      {"INDI.BIRT.DATE",
       {"1 FEB 1808", "12 DEC 1999", "FEB 1808", "1808", "ABT 1850", "CAL 1 JAN 1800", "EST JAN 1800",
        "BEF 1850", "AFT 3 MAR 1850", "BET 1850 AND 1860", "BET 1 JAN 1850 AND FEB 1860", "FROM 1850",
        "FROM 1850 TO 1860", "TO 1 JAN 1850", "0 JAN 1900", "32 JAN 1900", "1 JAN", "JAN", "ABT", "ABT ",
        "BET 1900 AND", "BET 1900  AND 1910", "BET 1900 AN 1910", "FROM 1900 TO", "FROM 1900 TO ",
        "1 Jan 1900", "12345", "1 JAN 19000", "ABT 1 JAN 1900X", "1850 ", " 1850", "1 JANX 1900",
        "123 JAN 1900", "1  JAN 1900", "10 AND 1900", "TO", "FROM", "BETWEEN 1850", "1850 BC", "@#DJULIAN@ 1850"}},
      {"INDI.CHAN.DATE", {"3 MAR 2001", "31 DEC 1999", "MAR 2001", "2001", "0 MAR 2001", "3 MAR", "3 Mar 2001",
                          "3 MAR 20011", "ABT 3 MAR 2001", "3 MAR 2001 ", "03 MAR 2001"}},
      {"INDI.CHAN.DATE.TIME", {"13:02:11", "00:00:00", "23:59:59", "24:00:00", "23:60:00", "23:59:60", "13:02",
                               "1:02:11", "13-02-11", "13:02:1x", "13:02:11.5", "13:02:11Z"}},
      {"INDI.SEX", {"M", "F", "U", "X", "m", "", "MF", "M "}},
      {"INDI.FAMC.PEDI", {"birth", "BIRTH", "adopted", "birt", "births", ""}},
      {"INDI.SOUR.QUAY", {"0", "3", "4", "", "00", "1 "}},
      {"INDI.DEAT", {"", "Y", "N", "Yes", " Y"}},
      {"FAM.HUSB", {"@I1@", "@I@1@", "@@", "@I1", "I1@", "@I1@ ", "@ @", "@F13602@"}},
  };
  // Values the quick check has to recognise itself. They are matched by text alone, whatever the
  // form, so a new entry here applies to each form whose list contains the same text.
  const char* common[] = {"1 FEB 1808", "FEB 1808", "1808", "ABT 1850", "BEF 1850", "BET 1850 AND 1860",
                          "FROM 1850 TO 1860", "3 MAR 2001", "13:02:11", "M", "birth", "0", "Y", "@I1@"};
  // Each value is tried under every version listed, with no fixed verdict: CheckValue serves as
  // the reference, so the lists can mix good and bad values freely.
  for (const TVersion* v : {&kV55, &kV551, &kV555, &kV70}) {
    for (const auto& form : forms) {
      // FAM.HUSB is the one pointer form in the table, so only it asks for the pointer, as the
      // Pointers test does. The string_view makes this a comparison of text, not of addresses.
      const TChild* child = FindPath(*v, form.Path, std::string_view(form.Path) == "FAM.HUSB");
      // A path that a version does not define is skipped, unlike in ValuesByPathAndVersion, where
      // each row names a path that must exist.
      if (!child) continue;
      const TType& type = v->Types[child->Type];
      for (const char* value : form.Values) {
        // Ends a list shorter than the array; the full date list ends with the range itself.
        if (!value) break;
        SCOPED_TRACE(std::string(v->Name) + " " + form.Path + " '" + value + "'");
        // This holds in one direction only. A no from QuickFit proves nothing: "1 Jan 1900" is not
        // among the common values, so QuickFit may turn it down even where the general reader
        // accepts it.
        if (QuickFit(*v, type, value)) {
          EXPECT_EQ(CheckValue(*v, type, value), nullptr);
        }
        const bool isCommon = std::find_if(std::begin(common), std::end(common), [&](const char* c) {
                                return std::string_view(c) == value;
                              }) != std::end(common);
        // CheckValue is asked first because a common value need not fit every version: "birth" is
        // good under kV551, but kV70 wants "BIRTH", and there a quick yes would be wrong.
        if (isCommon && CheckValue(*v, type, value) == nullptr) {
          EXPECT_TRUE(QuickFit(*v, type, value));
        }
      }
    }
  }
}

}  // namespace
