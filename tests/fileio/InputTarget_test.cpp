// The rule that keeps a workbook off its GEDCOM files, whatever name leads there.
#include "InputTarget.h"

#include <gtest/gtest.h>

#include "FileTestSupport.h"

using namespace tagmetry;
using tagmetry::test::Put;
using tagmetry::test::TFolder;
namespace fs = std::filesystem;

namespace {

TEST(RefuseInputTarget, EveryNameOfAnInputIsRefused) {
  TFolder d;
  fs::create_directory(d / "sub");
  Put(d / "in.ged", "0 HEAD\n");
  Put(d / "other.ged", "0 HEAD\n");
  Put(d / "rep.xls", "old");
  fs::create_symlink("in.ged", d / "tree.xlsx");
  fs::create_symlink("tree.xlsx", d / "chain.ods");
  fs::create_hard_link(d / "in.ged", d / "sub/hard.xls");
  fs::create_directory_symlink(d.Path, d / "sub/alias");
  const std::string in = (d / "in.ged").string();
  struct Case {
    std::string Target;
    bool Refused;
  } cases[] = {
      {in, true},
      {(d / "sub/../in.ged").string(), true},
      {(d / "tree.xlsx").string(), true},  // a symbolic link to it
      {(d / "chain.ods").string(), true},  // a link to that link
      {(d / "sub/hard.xls").string(), true},
      {(d / "sub/alias/in.ged").string(), true},  // through a linked folder
      {(d / "rep.xls").string(), false},  // another existing file
      {(d / "in.ged.xls").string(), false},  // not there yet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target);
    const std::string why = RefuseInputTarget(c.Target, {in});
    if (c.Refused)
      EXPECT_EQ(why, "\"" + c.Target + "\" is the GEDCOM file being read; choose another file for the workbook");
    else
      EXPECT_EQ(why, "");
  }
}

TEST(RefuseInputTarget, AnyComparedFileAndAnInputNoLongerThere) {
  TFolder d;
  Put(d / "a.ged", "0 HEAD\n");
  Put(d / "b.ged", "0 HEAD\n");
  fs::create_hard_link(d / "b.ged", d / "b-copy.xlsx");
  const std::vector<std::string> both = {(d / "a.ged").string(), (d / "b.ged").string()};
  const std::string target = (d / "b-copy.xlsx").string();
  EXPECT_EQ(RefuseInputTarget(target, both),
            "\"" + target + "\" is a GEDCOM file being compared; choose another file for the workbook");
  EXPECT_EQ(RefuseInputTarget((d / "c.xlsx").string(), both), "");
  // A file removed since it was read still keeps its name.
  fs::remove(d / "a.ged");
  EXPECT_NE(RefuseInputTarget((d / "./a.ged").string(), both), "");
}

}  // namespace
