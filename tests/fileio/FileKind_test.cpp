// Which two paths name one file: the check that keeps an output off the input.
#include "FileKind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "FileTestSupport.h"

using namespace tagmetry;
using tagmetry::test::Put;
using tagmetry::test::TFolder;
namespace fs = std::filesystem;

namespace {

TEST(SameFile, DeviceAndInodeElseTheNormalisedPath) {
  TFolder d;
  fs::create_directory(d / "sub");
  Put(d / "a.ged", "0 HEAD\n");
  Put(d / "b.ged", "0 HEAD\n");
  fs::create_symlink("a.ged", d / "link.ged");
  fs::create_hard_link(d / "a.ged", d / "hard.ged");
  fs::create_symlink("sub/later.xls", d / "dangling.xls");
  const std::string a = (d / "a.ged").string();
  struct Case {
    std::string X, Y;
    bool Same;
  } cases[] = {
      {a, a, true},
      {a, (d / "sub/../a.ged").string(), true},
      {a, (d / "./link.ged").string(), true},
      {a, (d / "hard.ged").string(), true},
      {a, (d / "b.ged").string(), false},
      {(d / "x.xls").string(), (d / "sub/../x.xls").string(), true},   // neither exists yet
      {(d / "x.xls").string(), (d / "y.xls").string(), false},
      {(d / "dangling.xls").string(), (d / "sub/later.xls").string(), true},
      {(d / "x.xls").string(), (d / "X.xls").string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.X + " | " + c.Y);
    EXPECT_EQ(SameFile(c.X, c.Y), c.Same);
    EXPECT_EQ(SameFile(c.Y, c.X), c.Same);
  }
  // A relative name and its absolute form.
  const fs::path cwd = fs::current_path();
  fs::current_path(d.Path);
  EXPECT_TRUE(SameFile("new.ods", (d / "new.ods").string()));
  EXPECT_TRUE(SameFile("a.ged", a));
  fs::current_path(cwd);
}

}  // namespace
