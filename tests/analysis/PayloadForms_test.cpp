// Values of a defined form, judged per version.
#include <gtest/gtest.h>

#include <string>

#include "standard/PayloadForms.h"
#include "standard/StandardTables.h"

namespace {

using namespace tagmetry::standard;

TEST(PayloadForms, ValuesByPathAndVersion) {
  struct {
    const TVersion* Version;
    const char* Path;
    const char* Value;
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
    SCOPED_TRACE(std::string(c.Version->Name) + " " + c.Path + " '" + c.Value + "'");
    const TChild* child = FindPath(*c.Version, c.Path);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WrongValue(*c.Version, c.Version->Types[child->Type], c.Value) == nullptr, c.Good);
  }
}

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

}  // namespace
