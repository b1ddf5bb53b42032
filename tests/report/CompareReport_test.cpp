#include "CompareReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CompareFixtures.h"
#include "Report.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

using test::TempFile;

struct Result {
  int Code;
  std::string Out, Err;
};

Result Compare(const std::vector<std::string>& args) {
  TReportOptions o;
  std::string error;
  if (!ParseReportArgs(args, o, error)) return {kExitUsage, "", error};
  std::ostringstream out, err;
  const int code = RunReport(o, out, err, false);
  return {code, out.str(), err.str()};
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixtures as files in one folder: old.ged, new.ged, crlf.ged.
struct Files {
  TempFile Old{test::kFamily, "old.ged"};
  std::string Dir = std::filesystem::path(Old.Path()).parent_path().string();
  std::string New = Write("new.ged", test::kFamilyReexported);
  std::string CrLf = Write("crlf.ged", test::WithCrLf(test::kFamily));
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string p = Dir + "/" + name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

TEST(CompareReport, UsageErrors) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--compare", "a.ged"},
           {"--all", "a.ged", "b.ged"},
           {"a.ged", "b.ged"},
           {"--compare", "--values", "INDI", "a.ged", "b.ged"},
           {"--compare", "--links", "l.xlsx", "a.ged", "b.ged"},
           {"--compare", "--on-gap", "omit", "a.ged", "b.ged"},
           {"--compare", "--export", "c.txt", "a.ged", "b.ged"}}) {
    EXPECT_EQ(Compare(args).Code, kCompareTrouble) << testing::PrintToString(args);
  }
  EXPECT_NE(Compare({"--help"}).Out.find("--compare [--all]"), std::string::npos);
}

TEST(CompareReport, ExitStatusAsDiff) {
  Files f;
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    int Code;
  } cases[] = {
      {"a file against itself", {"--compare", f.Old.Path(), f.Old.Path()}, kCompareSame},
      {"CR LF line ends", {"--compare", f.Old.Path(), f.CrLf}, kCompareSame},
      {"a re-export", {"--compare", f.Old.Path(), f.New}, kCompareDiffers},
      {"the re-export as reference", {"--compare", f.New, f.Old.Path()}, kCompareDiffers},
      {"three files, the last the same", {"--compare", f.Old.Path(), f.New, f.CrLf}, kCompareDiffers},
      {"an unreadable second file", {"--compare", f.Old.Path(), f.Dir + "/gone.ged"}, kCompareTrouble},
      {"unreadable, the rest the same", {"--compare", f.Old.Path(), f.Dir + "/gone.ged", f.CrLf},
       kCompareTrouble},
  };
  for (const auto& c : cases) EXPECT_EQ(Compare(c.Args).Code, c.Code) << c.Name;
  const Result r = Compare({"--compare", f.Old.Path(), f.Dir + "/gone.ged", f.CrLf});
  EXPECT_NE(r.Err.find("gone.ged: Cannot read file"), std::string::npos) << r.Err;
  EXPECT_NE(r.Out.find("Could not be read\t\tCannot read file"), std::string::npos) << r.Out;
}

TEST(CompareReport, TextShowsWhatDiffers) {
  Files f;
  const Result r = Compare({"--compare", f.Old.Path(), f.New});
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  const std::string entries = r.Out.substr(r.Out.find("== Labels"));
  EXPECT_EQ(entries,
            "== Labels\nType\tKept\tGone\tNew\tLabels\n"
            "FAM\t0\t1\t1\tlabels renumbered\nINDI\t0\t2\t2\tlabels renumbered\n"
            "SOUR\t0\t1\t1\tlabels renumbered\n"
            "== INDI\nTags\tFlag\tCount old.ged\tCount new.ged\tStatus\n"
            "INDI\tN\t2\t2\tresized\n"
            "            PAGE !\tV\t2\t\tgone\n"
            "    _UID\tV\t\t2\tnew\n");
  EXPECT_EQ(r.Out.substr(0, r.Out.find("== Warnings")),
            "== Files\nFile\told.ged\tnew.ged\nBytes\t275\t273\nLines\t22\t22\n"
            "Character set\tUTF-8\tUTF-8\nLevel gaps omitted\t0\t0\nDuplicate labels\t0\t0\n"
            "Links without target\t0\t0\nRecords FAM\t1\t1\nRecords HEAD\t1\t1\n"
            "Records INDI\t2\t2\nRecords SOUR\t1\t1\nRecords TRLR\t1\t1\n");

  const Result all = Compare({"--compare", "--all", f.Old.Path(), f.CrLf});
  EXPECT_EQ(all.Code, kCompareSame);
  EXPECT_NE(all.Out.find("== HEAD\nTags\tFlag\tCount old.ged\tCount crlf.ged\tStatus\nHEAD\tN\t1\t1\tsame\n"
                         "    CHAR\tV\t1\t1\tsame\n"),
            std::string::npos)
      << all.Out;
  EXPECT_NE(Compare({"--compare", f.Old.Path(), f.CrLf}).Out.find("No entry differs"), std::string::npos);
}

TEST(CompareReport, WarningsListedPerFile) {
  Files f;
  const std::string faulty = f.Write("faulty.ged", "0 HEAD\n0 @I1@ INDI\n1 FAMS @F9@\n0 @I1@ INDI\n");
  const Result r = Compare({"--compare", f.Old.Path(), faulty});
  EXPECT_NE(r.Out.find("== Warnings\nfaulty.ged\tDuplicate XRef I1 not allowed\n"
                       "faulty.ged\tTarget of link F9 not found\n== Labels"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("Duplicate labels\t0\t1\nLinks without target\t0\t1\n"), std::string::npos);
}

TEST(CompareReport, JsonDocument) {
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  Files f;
  const Result two = Compare({"--compare", "--json", f.Old.Path(), f.New});
  ASSERT_EQ(two.Code, kCompareDiffers);
  const Result three = Compare({"--compare", "--json", f.Old.Path(), f.Dir + "/gone.ged", f.New});
  ASSERT_EQ(three.Code, kCompareTrouble);
  const std::string twoFile = f.Write("two.json", two.Out);
  const std::string threeFile = f.Write("three.json", three.Out);
  // Checked by an independent JSON reader.
  const std::string script = f.Write("check.py", R"(import json, sys
two = json.load(open(sys.argv[1], encoding="utf-8"))
three = json.load(open(sys.argv[2], encoding="utf-8"))
old, new = two["files"]
assert old["name"].endswith("old.ged") and old["error"] is None, old
assert old["bytes"] == 275 and old["lines"] == 22 and old["encoding"] == "UTF-8", old
assert new["records"] == {"FAM": 1, "HEAD": 1, "INDI": 2, "SOUR": 1, "TRLR": 1}, new
assert (new["levelGaps"], new["duplicateLabels"], new["missingTargets"]) == (0, 0, 0), new
e = {x["path"]: x for x in two["entries"]}
assert len(e) == 16, sorted(e)
page = e["INDI.BIRT.SOUR.PAGE,V"]
assert (page["level"], page["tag"], page["flag"], page["status"]) == (3, "PAGE", "V", "gone"), page
assert page["files"][1] is None and page["files"][0] == {"count": 2, "minSize": 5, "maxSize": 5,
    "totalSize": 10, "minOccur": 1, "maxOccur": 1}, page
assert e["INDI._UID,V"]["status"] == "new" and e["INDI.BIRT.DATE,V"]["status"] == "same"
assert e["INDI"]["status"] == "resized" and "status" not in e["INDI"]["files"][0]
assert two["labels"]["INDI"] == {"kept": 0, "gone": 2, "new": 2, "goneFirst": [], "newFirst": [],
    "renumbered": True}, two["labels"]
assert three["files"][1]["error"].startswith("Cannot read file"), three["files"][1]
uid = {x["path"]: x for x in three["entries"]}["INDI._UID,V"]
assert uid["status"] == "new" and uid["files"][0] is None and uid["files"][1] is None, uid
assert uid["files"][2]["status"] == "new", uid
)");
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + twoFile + " " + threeFile).c_str()), 0)
      << two.Out;
}

#ifdef TAGMETRY_HAVE_EXPORT
TEST(CompareReport, ExportsTheWorkbook) {
  Files f;
  const Result r = Compare({"--compare", "--export", f.Dir + "/c.ods", f.Old.Path(), f.New});
  EXPECT_EQ(r.Code, kCompareDiffers) << r.Err;
  EXPECT_GT(std::filesystem::file_size(f.Dir + "/c.ods"), 0u);
  const Result bad = Compare({"--compare", "--export", f.Dir + "/no-folder/c.xlsx", f.Old.Path(), f.Old.Path()});
  EXPECT_EQ(bad.Code, kCompareTrouble);
  EXPECT_NE(bad.Err.find("c.xlsx"), std::string::npos) << bad.Err;
  EXPECT_TRUE(bad.Out.empty());
  // A workbook over a compared file would destroy it.
  EXPECT_EQ(Compare({"--compare", "--export", f.New, "--format", "xlsx", f.Old.Path(), f.New}).Code,
            kCompareTrouble);
  EXPECT_EQ(ReadAll(f.New), test::kFamilyReexported);
}
#endif

// --strict refuses every compared file that lacks a GEDCOM header, as it
// refuses the one file of a report.
TEST(CompareReport, StrictRefusesFilesWithoutHeader) {
  Files f;
  const std::string page = f.Write("page.html", "<html>\n<body>x</body>\n</html>\n");
  const std::string other = f.Write("other.html", "<html>\n</html>\n");
  const std::string reason = ": does not begin with a GEDCOM header (0 HEAD)\n";
  const struct {
    std::vector<std::string> Args;
    int Code;
    std::vector<std::string> Refused;
  } cases[] = {
      {{"--compare", page, other}, kCompareSame, {}},
      {{"--compare", "--strict", page, other}, kCompareTrouble, {page, other}},
      {{"--strict", "--compare", f.Old.Path(), page}, kCompareTrouble, {page}},
      {{"--compare", "--strict", f.Old.Path(), f.CrLf}, kCompareSame, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const Result r = Compare(c.Args);
    EXPECT_EQ(r.Code, c.Code) << r.Err;
    std::string refused;
    for (const std::string& file : c.Refused) refused += "tagmetry-report: " + file + reason;
    EXPECT_EQ(r.Err, refused);
  }
}

}  // namespace
}  // namespace tagmetry
