// The generated tables of the GEDCOM versions, checked on facts the
// standards state.
#include <gtest/gtest.h>

#include <string>

#include "standard/PayloadForms.h"
#include "standard/StandardTables.h"

namespace {

using namespace tagmetry::standard;

struct TAllowed {
  const TVersion* Version;
  const char* Path;
  bool Link;
  int Min, Max;  // Max -1: any number; Min -1: not allowed there
};

TEST(StandardTables, AllowedNumbersOfKnownPaths) {
  const int M = -1;
  const TAllowed cases[] = {
      {&kV551, "INDI.BIRT.DATE", false, 0, 1},
      {&kV70, "INDI.BIRT.DATE", false, 0, 1},
      {&kV55, "INDI.BIRT.DATE", false, 0, 1},
      {&kV551, "FAM.HUSB", true, 0, 1},
      {&kV70, "FAM.HUSB", true, 0, 1},
      {&kV551, "HEAD.GEDC", false, 1, 1},
      {&kV70, "HEAD.GEDC", false, 1, 1},
      {&kV551, "HEAD.SUBM", true, 1, 1},
      {&kV70, "HEAD.SUBM", true, 0, 1},
      {&kV551, "INDI.NAME", false, 0, M},
      {&kV70, "INDI.NAME", false, 0, M},
      {&kV551, "SOUR.DATA.EVEN", false, 0, M},
      {&kV551, "INDI.FAMC.PEDI", false, 0, 1},
      {&kV551, "HEAD.CHAR", false, 1, 1},
      {&kV70, "HEAD.CHAR", false, -1, 0},
      {&kV70, "INDI.FAMC.PEDI.PHRASE", false, 0, 1},
      {&kV70, "INDI.FAMC.PHRASE", false, -1, 0},
      {&kV551, "ADDR", false, -1, 0},
      {&kV551, "INDI.DATE", false, -1, 0},
      {&kV551, "FAM.SEX", false, -1, 0},
      {&kV70, "NOTE", false, -1, 0},
      {&kV70, "SNOTE", false, 0, M},
      {&kV551, "SUBM.LANG", false, 0, 3},
      {&kV551, "INDI.SLGC.FAMC", true, 1, 1},
      // A pointer and inline text share the tag: each has its own children.
      {&kV551, "INDI.SOUR.PAGE", false, -1, 0},
      {&kV551, "INDI.OBJE.FILE", false, 1, M},
      // 7.0 recurses: a citation's note cites again, and so on.
      {&kV70, "INDI.NOTE.SOUR.NOTE.SOUR.PAGE", false, 0, 1},
      {&kV70, "HEAD", false, 1, 1},
      {&kV70, "TRLR", false, 1, 1},
      {&kV551, "TRLR", false, 1, 1},
      // Lines below a reference add to what it brings in.
      {&kV55, "FAM.MARR.HUSB", false, 0, 1},
      {&kV55, "FAM.MARR.HUSB.AGE", false, 1, 1},
      // Continuation lines are joined to the line they continue, never lines of their own.
      {&kV551, "INDI.RESI.ADDR.CONT", false, -1, 0},
      {&kV55, "OBJE.BLOB.CONT", false, -1, 0},
  };
  for (const TAllowed& c : cases) {
    SCOPED_TRACE(std::string(c.Version->Name) + " " + c.Path);
    const TChild* child = FindPath(*c.Version, c.Path, c.Link);
    if (c.Min < 0) {
      EXPECT_EQ(child, nullptr);
      continue;
    }
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Min, c.Min);
    EXPECT_EQ(child->Max, c.Max < 0 ? kMany : c.Max);
  }
  // The text form of a citation is told apart from the pointer by the value.
  const TChild* link = FindPath(kV551, "INDI.SOUR", true);
  const TChild* text = FindPath(kV551, "INDI.SOUR", false);
  ASSERT_TRUE(link && text);
  EXPECT_NE(link->Type, text->Type);
  EXPECT_NE(FindChild(kV551, link->Type, "PAGE", false), nullptr);
}

TEST(StandardTables, SexValuesPerVersion) {
  struct {
    const TVersion* Version;
    const char* Value;
    bool Allowed;
  } cases[] = {
      {&kV55, "M", true},   {&kV55, "F", true},    {&kV55, "U", false},  {&kV551, "U", true},
      {&kV551, "X", false}, {&kV551, "m", true},   {&kV70, "X", true},   {&kV70, "U", true},
      {&kV70, "N", false},  {&kV70, "m", false},   {&kV555, "X", true},  {&kV555, "Q", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Version->Name) + " SEX " + c.Value);
    const TChild* sex = FindPath(*c.Version, "INDI.SEX");
    ASSERT_NE(sex, nullptr);
    EXPECT_EQ(WrongValue(*c.Version, c.Version->Types[sex->Type], c.Value) == nullptr, c.Allowed);
  }
}

TEST(StandardTables, VersionsByTheirHeaderText) {
  EXPECT_EQ(FindVersion("5.5.1"), &kV551);
  EXPECT_EQ(FindVersion("5.5"), &kV55);
  EXPECT_EQ(FindVersion("5.5.5"), &kV555);
  EXPECT_EQ(FindVersion("7.0"), &kV70);
  EXPECT_EQ(FindVersion("7.0.14"), &kV70);
  EXPECT_EQ(FindVersion("4.0"), nullptr);
  EXPECT_EQ(FindVersion("5.5.10"), nullptr);
  EXPECT_EQ(FindVersion("7.01"), nullptr);
}

TEST(StandardTables, DefinedTags) {
  EXPECT_TRUE(DefinesTag(kV551, "SEX"));
  EXPECT_FALSE(DefinesTag(kV551, "AKA"));
  EXPECT_FALSE(DefinesTag(kV70, "CONC"));
  EXPECT_TRUE(DefinesTag(kV70, "SCHMA"));
  EXPECT_FALSE(DefinesTag(kV551, "SCHMA"));
}

}  // namespace
