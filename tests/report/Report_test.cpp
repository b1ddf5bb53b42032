#include "Report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "TestSupport.h"

using tagmetry::ParseReportArgs;
using tagmetry::RunReport;
using tagmetry::TReportOptions;
using tagmetry::test::TempFile;

namespace {

struct Result {
  int Code;
  std::string Out, Err;
};

Result Report(const std::vector<std::string>& args) {
  TReportOptions o;
  std::string error;
  if (!ParseReportArgs(args, o, error)) return {tagmetry::kExitUsage, "", error};
  std::ostringstream out, err;
  int code = RunReport(o, out, err, false);
  return {code, out.str(), err.str()};
}

TEST(Report, UsageErrors) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {}, {"--bogus", "a.ged"}, {"--on-gap", "skip", "a.ged"}, {"--on-gap"},
           {"a.ged", "b.ged"}, {"--format", "csv", "a.ged"}, {"--on-duplicate", "x", "a.ged"}}) {
    EXPECT_EQ(Report(args).Code, tagmetry::kExitUsage) << testing::PrintToString(args);
  }
  auto help = Report({"--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_NE(help.Out.find("--on-duplicate report|ignore"), std::string::npos);
}

TEST(Report, UnreadableFilesExitOne) {
  TempFile utf16(std::string("\xFF\xFE" "0\0", 4));
  auto r = Report({utf16.Path()});
  EXPECT_EQ(r.Code, tagmetry::kExitUnreadable);
  EXPECT_NE(r.Err.find("File is in UTF-16 - cannot read"), std::string::npos);
  EXPECT_TRUE(r.Out.empty());
  auto missing = Report({utf16.Path() + ".missing"});
  EXPECT_EQ(missing.Code, tagmetry::kExitUnreadable);
  EXPECT_NE(missing.Err.find(".missing"), std::string::npos);
}

TEST(Report, TextRowsAndWarnings) {
  TempFile f("0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 FAMS @F9@\n3 X y\n0 @I1@ INDI\n0 TRLR\n");
  auto r = Report({f.Path()});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out,
            "== Summary\nHEAD\t\t\t1\t\t\nINDI\t\t\t2\t0-5\t5\nTRLR\t\t\t1\t\t\n"
            "== HEAD\nHEAD\tN\t\t1\t\t\n"
            "== INDI\nINDI\tN\t\t2\t0-5\t5\n    FAMS\tL\t1-1\t1\t4\t4\n    NAME\tV\t1-1\t1\t1\t1\n"
            "== TRLR\nTRLR\tN\t\t1\t\t\n");
  EXPECT_EQ(r.Err,
            "warning: Record I1: gap 1 to 3 in level not allowed\n"
            "warning: Duplicate XRef I1 not allowed\n"
            "warning: Target of link F9 not found\n");
  auto abort = Report({"--on-gap", "abort", f.Path()});
  EXPECT_EQ(abort.Code, 0);
  EXPECT_EQ(abort.Out.find("TRLR"), std::string::npos);
}

TEST(Report, JsonDocument) {
  TempFile f("0 @I1@ INDI\n1 NAME \xE9t\xE9\n1 _N\xC9 x\n1 FAMS @F1@\n0 @I1@ INDI\n0 @i1@ INDI\n0 @F1@ FAM\n");
  auto r = Report({"--json", "--on-duplicate", "ignore", f.Path()});
  ASSERT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("\"messages\":[\"Duplicate XRef I1 not allowed\"]"), std::string::npos);
  EXPECT_NE(r.Out.find("\"targets\":[\"F1\",\"I1\"]"), std::string::npos);
  EXPECT_NE(r.Out.find("\"links\":[\"F1\"]"), std::string::npos);
  EXPECT_NE(r.Out.find("\"tabs\":[\"FAM\",\"INDI\"]"), std::string::npos);
  EXPECT_NE(r.Out.find("{\"path\":\"INDI\",\"level\":0,\"tag\":\"INDI\",\"flag\":\"N\",\"count\":3,"
                       "\"minSize\":0,\"maxSize\":8,\"minOccur\":1,\"maxOccur\":0,\"totalSize\":8,"
                       "\"childPaths\":[\"INDI.FAMS,L\",\"INDI.NAME,V\",\"INDI._N\xC3\x89,V\"]}"),
            std::string::npos)
      << r.Out;

  // The document parses; the Windows-1252 tag came out as UTF-8 above.
  TempFile json(r.Out, "out.json");
  const std::string cmd = "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1], "
                          "encoding='utf-8')); assert d['rows']['INDI'][2][0]=='    NAME'; "
                          "assert d['summary'][1][3]=='3'\" " + json.Path();
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(Report, ValuesOfOnePath) {
  TempFile f("0 @I1@ INDI\n1 NAME Ann\n2 NOTE a\n3 CONT b\n0 @F1@ FAM\n0 @I2@ INDI\n1 Name \xC9va\n"
             "1 NAME\n");
  auto r = Report({"--values", "indi.name,v", f.Path()});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "   1\tAnn\n   2\t\xC3\x89va\n");
  auto note = Report({"--values", "INDI.NAME.NOTE,V", f.Path()});
  EXPECT_EQ(note.Out, "   1\ta\nb\n");
  EXPECT_EQ(Report({"--values", "INDI.NAME,V", f.Path() + "x"}).Code, tagmetry::kExitUnreadable);
}

TEST(Report, WorkbookFormats) {
  EXPECT_EQ(tagmetry::WorkbookFormat("a.XLSX", ""), "xlsx");
  EXPECT_EQ(tagmetry::WorkbookFormat("dir.ods/a", ""), "");
  EXPECT_EQ(tagmetry::WorkbookFormat("a.txt", "ods"), "ods");
  EXPECT_EQ(Report({"--export", "out.txt", "a.ged"}).Code, tagmetry::kExitUsage);
}

#ifdef TAGMETRY_HAVE_EXPORT
TEST(Report, ExportsWorkbooks) {
  TempFile f("0 @I1@ INDI\n1 FAMS @F9@\n0 TRLR\n");
  const std::string dir = std::filesystem::path(f.Path()).parent_path().string();
  auto r = Report({"--export", dir + "/r.ods", "--links", dir + "/l.xlsx", f.Path()});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_GT(std::filesystem::file_size(dir + "/r.ods"), 0u);
  EXPECT_GT(std::filesystem::file_size(dir + "/l.xlsx"), 0u);
  auto bad = Report({"--export", dir + "/missing-folder/r.xls", f.Path()});
  EXPECT_EQ(bad.Code, tagmetry::kExitUnreadable);
  EXPECT_FALSE(bad.Err.empty());
}
#endif

TEST(Report, EverySharedSampleGivesExitZeroOrOne) {
  const auto dir = tagmetry::test::SharedGedcomDir();
  if (dir.empty()) GTEST_SKIP() << "shared samples not found";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".ged") continue;
    auto r = Report({"--json", entry.path().string()});
    const bool utf16 = entry.path().filename().string().find("16") != std::string::npos;
    EXPECT_EQ(r.Code, utf16 ? 1 : 0) << entry.path() << r.Err.substr(0, 300);
  }
}

}  // namespace
