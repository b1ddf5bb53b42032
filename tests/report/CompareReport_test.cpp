/*
 * Writes small GEDCOM files into a temporary folder, compares them in this process and checks the
 * exit status, the text or the JSON that comes back. Each test gives a command line to Compare,
 * which parses it and runs the report on string streams. Files supplies the family fixture in
 * three forms and a writer for further inputs in the same folder. The order of the paths matters:
 * the first readable one is the reference for the others. JSON documents go to a Python script,
 * whose exit status decides the result.
 */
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

// What one run left behind: its status and the full text of each output. When the arguments are
// refused, Out is empty and Err holds the parser's error.
struct Result {
  int Code;
  std::string Out, Err;
};

// Parses first and runs only if that succeeds, so a refused command line gives kExitUsage and
// never reaches RunReport. Both streams live in memory, which lets a test compare whole outputs
// without starting the program.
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
  // Members are initialised in the order they are declared: Dir is taken from Old's path, and New
  // and CrLf call Write, which needs Dir. Old and Dir must therefore stay above the other two.
  TempFile Old{test::kFamily, "old.ged"};
  std::string Dir = std::filesystem::path(Old.Path()).parent_path().string();
  std::string New = Write("new.ged", test::kFamilyReexported);
  std::string CrLf = Write("crlf.ged", test::WithCrLf(test::kFamily));
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string p = Dir + "/" + name;
    // The stream is a temporary and closes at the end of this statement, so the text is written
    // out before the path is returned and a report can open it. Binary mode leaves CR LF and zero
    // bytes alone.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

// Options that may not go together, such as --all without --compare or --compare with --values,
// and wrong numbers of files. Compare returns kExitUsage for what the parser refuses, so such a
// case passes only while kExitUsage and kCompareTrouble have the same value.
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
  // Out is filled only when parsing succeeds, so this also shows that --help is no parse error and
  // needs no file.
  EXPECT_NE(Compare({"--help"}).Out.find("--compare [--all]"), std::string::npos);
}

// The status sums up all files after the first. One that differs outweighs one that is the same,
// so old, new, crlf gives kCompareDiffers although the last matches. An unreadable one outweighs a
// match, so old, gone, crlf gives kCompareTrouble.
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

// An unreadable file has no entries to show, and a comparison that took this for no difference
// would report success. The status, the text sections and the --all listing are each checked
// against that mistake.
TEST(CompareReport, AnUnreadableFileIsNeverCalledTheSame) {
  Files f;
  // The length 14 is needed because the text holds zero bytes: FF FE, then 6 characters of 2 bytes
  // each. Without it the string would end at the first zero, after 3 bytes. The literal is split
  // after FE because the digit 0 would otherwise be read as part of the hex escape.
  const std::string utf16 = f.Write("utf16.ged", std::string("\xFF\xFE" "0\0 \0H\0E\0A\0D\0", 14));
  const Result two = Compare({"--compare", f.Old.Path(), utf16});
  EXPECT_EQ(two.Code, kCompareTrouble);
  EXPECT_EQ(two.Out.find("No entry differs"), std::string::npos) << two.Out;
  EXPECT_NE(two.Out.find("== Files\nFile\told.ged\tutf16.ged\nCould not be read\t\tFile is in UTF-16"),
            std::string::npos)
      << two.Out;
  EXPECT_NE(two.Out.find("== Entries\nutf16.ged was not compared: it could not be read.\n"), std::string::npos)
      << two.Out;
  // With --all the entries of old.ged are listed even though there is nothing to hold against
  // them. The HEAD row reads: flag N, count 1 in old.ged, no count for utf16.ged, status not read,
  // no sizes.
  const Result all = Compare({"--compare", "--all", f.Old.Path(), utf16});
  EXPECT_NE(all.Out.find("HEAD\tN\t1\t\tnot read\t\n"), std::string::npos) << all.Out;
  EXPECT_EQ(all.Out.find("\tsame\t"), std::string::npos) << all.Out;

  // Among three, the readable ones are still compared and said to be so.
  const Result three = Compare({"--compare", f.Old.Path(), utf16, f.CrLf});
  EXPECT_EQ(three.Code, kCompareTrouble);
  EXPECT_NE(three.Out.find("== Entries\nutf16.ged was not compared: it could not be read.\n"
                           "No entry of crlf.ged differs from old.ged.\n"),
            std::string::npos)
      << three.Out;
  // Everything before the Files section is compared exactly, so a further line in either summary
  // would fail here.
  EXPECT_EQ(three.Out.substr(0, three.Out.find("== Files")),
            "== Summary utf16.ged\nCould not be read: File is in UTF-16 - cannot read; nothing of it is compared.\n"
            "== Summary crlf.ged\nNo entry differs.\n");
}

// If the first path cannot be read, the next readable one becomes the reference: with utf16, old,
// crlf the last is compared with old.ged. With only utf16 and old no partner is left, and the
// summary says so. The status is kCompareTrouble in each case.
TEST(CompareReport, AnUnreadableFirstFileNamesTheFileComparedWith) {
  Files f;
  const std::string missing = f.Dir + "/missing.ged";
  const std::string utf16 = f.Write("utf16.ged", std::string("\xFF\xFE" "0\0 \0H\0E\0A\0D\0", 14));
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    std::string Summary;
  };
  // The expected text of the missing file stops at Cannot read file, because the temporary path
  // comes next. The rest of that message is checked after the loop, which takes cases[0] and so
  // needs this case to stay first.
  const Case cases[] = {
      {"missing, two more", {"--compare", missing, f.Old.Path(), f.CrLf},
       "== Summary missing.ged\nCould not be read: Cannot read file"},
      {"binary, two more", {"--compare", utf16, f.Old.Path(), f.CrLf},
       "== Summary utf16.ged\nCould not be read: File is in UTF-16 - cannot read; nothing of it is compared. "
       "The others were compared with old.ged.\n"
       "== Summary crlf.ged\nCompared with old.ged: utf16.ged could not be read.\nNo entry differs.\n"},
      {"binary, one more", {"--compare", utf16, f.Old.Path()},
       "== Summary\nCould not be read: File is in UTF-16 - cannot read; nothing of it is compared. "
       "old.ged was compared with no file.\n"},
  };
  for (const Case& c : cases) {
    const Result r = Compare(c.Args);
    EXPECT_EQ(r.Code, kCompareTrouble) << c.Name;
    // Cuts the output at the shorter of two lengths: the start of the Files section and the size
    // of the expected text. That makes it a prefix check that cannot reach beyond the summary.
    EXPECT_EQ(r.Out.substr(0, std::min(r.Out.find("== Files"), c.Summary.size())), c.Summary) << c.Name;
  }
  const Result missingFirst = Compare(cases[0].Args);
  EXPECT_NE(missingFirst.Out.find("; nothing of it is compared. The others were compared with old.ged.\n"
                                  "== Summary crlf.ged\nCompared with old.ged: missing.ged could not be read.\n"),
            std::string::npos)
      << missingFirst.Out;
}

// new.ged and crlf.ged are judged independently against old.ged. With two files the headings are
// plain, as in == Labels and Status; with three each carries the file's name.
TEST(CompareReport, EveryFileAfterTheFirstHasItsOwnStatusAndLabels) {
  Files f;
  const Result r = Compare({"--compare", f.Old.Path(), f.New, f.CrLf});
  EXPECT_EQ(r.Code, kCompareDiffers);
  EXPECT_NE(r.Out.find("== Labels new.ged\nType\tKept\tGone\tNew\tLabels\nFAM\t0\t1\t1\tlabels renumbered\n"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("== Labels crlf.ged\nType\tKept\tGone\tNew\tLabels\nFAM\t1\t0\t0\t\n"),
            std::string::npos)
      << r.Out;
  // Counts and sizes have one part for each file, the reference included, while a status exists
  // only for the files after it. 32-32, total 64 means two records of size 32; new.ged has two of
  // 31 and is resized, and crlf.ged equals old.ged.
  EXPECT_NE(r.Out.find("Tags\tFlag\tCount old.ged\tCount new.ged\tCount crlf.ged\tStatus new.ged\tStatus crlf.ged\tSizes\n"
                       "INDI\tN\t2\t2\t2\tresized\tsame\t32-32, total 64 / 31-31, total 62 / 32-32, total 64\n"),
            std::string::npos)
      << r.Out;
}

TEST(CompareReport, RowsStandUnderTheirOwnParents) {
  Files f;
  // Only the residence citation's page is lost: its SOUR and RESI above it
  // are unchanged and shown as its parents, so the page is not read as one
  // of the birth.
  const std::string old = f.Write("resi.ged",
                                  "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n1 RESI\n2 SOUR @S1@\n3 PAGE 4\n"
                                  "0 @S1@ SOUR\n0 TRLR\n");
  const std::string lost = f.Write("resi2.ged",
                                   "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 DATE 1900\n1 RESI\n2 SOUR @S1@\n"
                                   "0 @S1@ SOUR\n0 TRLR\n");
  const Result r = Compare({"--compare", old, lost});
  // The size of INDI is the sum of the values below it: 4 for 1900, 4 for @S1@ and 1 for the page
  // make 9, and 8 once the page is gone. BIRT has no row, since nothing at or below it differs.
  // The ! stands by the tag of the gone entry.
  EXPECT_NE(r.Out.find("== INDI\nTags\tFlag\tCount resi.ged\tCount resi2.ged\tStatus\tSizes\n"
                       "INDI\tN\t1\t1\tresized\t9-9, total 9 / 8-8, total 8\n"
                       "    RESI\tN\t1\t1\tsame\t\n"
                       "        SOUR\tL\t1\t1\tsame\t\n"
                       "            PAGE !\tV\t1\t\tgone\t\n"),
            std::string::npos)
      << r.Out;
}

// Pins nearly the whole text report: the first exact check takes the part from Labels to the end,
// the second the part from the start up to Warnings. A change of wording, order or columns there
// has to be made here too.
TEST(CompareReport, TextShowsWhatDiffers) {
  Files f;
  const Result r = Compare({"--compare", f.Old.Path(), f.New});
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  const std::string entries = r.Out.substr(r.Out.find("== Labels"));
  // Matching does not rest on labels: none of the old ones survives, yet each record finds its
  // partner, as in I1 Ann Lee -> P7, and no type counts records as gone or new.
  EXPECT_EQ(entries,
            "== Labels\nType\tKept\tGone\tNew\tLabels\n"
            "FAM\t0\t1\t1\tlabels renumbered\nINDI\t0\t2\t2\tlabels renumbered\n"
            "SOUR\t0\t1\t1\tlabels renumbered\n"
            "== Records\nType\tMatched\tRelabelled\tGone\tNew\tAmbiguous\tLost\tGained\tChanged\tRecords\n"
            "FAM\t1\t1\t0\t0\t0\t0\t0\t0\t\nINDI\t2\t2\t0\t0\t0\t2\t0\t0\t\n"
            "SOUR\t1\t1\t0\t0\t0\t0\t0\t0\t\n"
            // Every record that differs, with the values; _UID, written into
            // every person, is no one's gain.
            "Type\tRecord\tKind\tWhat it lost, changed and gained\n"
            "INDI\tI1 Ann Lee -> P7\tlost\tlost INDI.BIRT.SOUR.PAGE \"p. 12\"\n"
            "INDI\tI2 Bob Lee -> P8\tlost\tlost INDI.BIRT.SOUR.PAGE \"p. 14\"\n"
            "== INDI\nTags\tFlag\tCount old.ged\tCount new.ged\tStatus\tSizes\n"
            "INDI\tN\t2\t2\tresized\t32-32, total 64 / 31-31, total 62\n"
            "    BIRT\tN\t2\t2\tsame\t\n"
            "        SOUR\tL\t2\t2\tsame\t\n"
            "            PAGE !\tV\t2\t\tgone\t\n"
            "    _UID\tV\t\t2\tnew\t\n");
  // Two PAGE lines were lost and two _UID lines added, so the line counts agree at 22 while the
  // bytes do not. Conformance is judged for each file by itself, not for the pair.
  EXPECT_EQ(r.Out.substr(0, r.Out.find("== Warnings")),
            "== Summary\nLost: 1 standard path\nLost entirely: PAGE under INDI.BIRT.SOUR: 2 lines in 2 records\n"
            "Added: _UID under INDI: 2 lines\n"
            "Records FAM: 1 matched (1 relabelled)\n"
            "Records INDI: 2 matched (2 relabelled); 2 lost something, e.g. I1 Ann Lee -> P7 lost "
            "INDI.BIRT.SOUR.PAGE\n"
            "Records SOUR: 1 matched (1 relabelled)\n"
            "== Files\nFile\told.ged\tnew.ged\nBytes\t275\t273\nLines in the file\t22\t22\nLines, CONT and CONC joined\t22\t22\n"
            "Character set\tUTF-8\tUTF-8\n"
            "Conformance\tGEDCOM 5.5.1 (none declared). Every path is standard. 3 paths break their allowed number. "
            "No value is of the wrong form.\tGEDCOM 5.5.1 (none declared). 1 path (2 lines) other programs may not "
            "understand: 1 extension. 3 paths break their allowed number. No value is of the wrong form.\n"
            "Level gaps omitted\t0\t0\nDuplicate labels\t0\t0\n"
            "Links without target\t0\t0\nRecords FAM\t1\t1\nRecords HEAD\t1\t1\n"
            "Records INDI\t2\t2\nRecords SOUR\t1\t1\nRecords TRLR\t1\t1\n");

  const Result all = Compare({"--compare", "--all", f.Old.Path(), f.CrLf});
  EXPECT_EQ(all.Code, kCompareSame);
  EXPECT_NE(all.Out.find("== HEAD\nTags\tFlag\tCount old.ged\tCount crlf.ged\tStatus\tSizes\nHEAD\tN\t1\t1\tsame\t\n"
                         "    CHAR\tV\t1\t1\tsame\t\n"),
            std::string::npos)
      << all.Out;
  EXPECT_NE(Compare({"--compare", f.Old.Path(), f.CrLf}).Out.find("No entry differs"), std::string::npos);
}

TEST(CompareReport, WarningsListedPerFile) {
  Files f;
  const std::string faulty = f.Write("faulty.ged", "0 HEAD\n0 @I1@ INDI\n1 FAMS @F9@\n0 @I1@ INDI\n");
  const Result r = Compare({"--compare", f.Old.Path(), faulty});
  // The match runs on to the next heading, so these two lines are all the warnings there are, and
  // old.ged adds none.
  EXPECT_NE(r.Out.find("== Warnings\nfaulty.ged\tDuplicate XRef I1 not allowed\n"
                       "faulty.ged\tTarget of link F9 not found\n== Labels"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("Duplicate labels\t0\t1\nLinks without target\t0\t1\n"), std::string::npos);
}

// The warnings one file's report gives: no header, an empty file, lines too
// deep; in the summary, the warnings and the JSON alike.
TEST(CompareReport, FileWarningsAsOneFilesReportGivesThem) {
  Files f;
  const std::string headless = f.Write("headless.ged", "0 @I1@ INDI\n1 NAME Ann\n");
  const std::string empty = f.Write("empty.ged", "");
  const std::string deep = f.Write("deep.ged", "0 HEAD\n0 @I1@ INDI\n1 SOUR @S1@\n7 PAGE 12\n0 TRLR\n");
  const std::string unclosed = f.Write("unclosed.ged", "0 HEAD\n0 @I1 INDI\n1 NAME Ann\n0 TRLR\n");
  const struct {
    std::string File, Warning;
  } cases[] = {
      {headless, headless + " does not begin with a GEDCOM header (0 HEAD)"},
      {empty, "The file " + empty + " is empty."},
      {deep, "1 line at level 7 or deeper read as text of the line above (first: line 4)"},
      {unclosed, "1 label without the closing \"@\" read up to the first space (first: line 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const Result text = Compare({"--compare", f.Old.Path(), c.File});
    EXPECT_NE(text.Out.find("\nWarnings\t\t" + c.Warning + "\n"), std::string::npos) << text.Out;
    const std::string name = c.File.substr(c.File.rfind('/') + 1);
    EXPECT_NE(text.Out.find("== Warnings\n" + name + "\t" + c.Warning + "\n"), std::string::npos) << text.Out;
    const Result json = Compare({"--json", "--compare", f.Old.Path(), c.File});
    // One of the warnings contains quotes, so the expected text has to be escaped for JSON. Json
    // supplies the outer quotes too, and the check below adds only the brackets of a list with
    // this one message.
    std::string quoted;
    tagmetry::Json(quoted, c.Warning);
    EXPECT_NE(json.Out.find("\"file\":[" + quoted + "]"), std::string::npos) << json.Out;
  }
}

TEST(CompareReport, JsonDocument) {
  // The assertions are written in Python, so without the interpreter the test is skipped rather
  // than failed.
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  Files f;
  const Result two = Compare({"--compare", "--json", f.Old.Path(), f.New});
  ASSERT_EQ(two.Code, kCompareDiffers);
  // gone.ged stands in the middle so that the script can check that later files keep their
  // position: its results are at index 1 of files and 0 of records, those of new.ged at 2 and 1.
  const Result three = Compare({"--compare", "--json", f.Old.Path(), f.Dir + "/gone.ged", f.New});
  ASSERT_EQ(three.Code, kCompareTrouble);
  const std::string twoFile = f.Write("two.json", two.Out);
  const std::string threeFile = f.Write("three.json", three.Out);
  // Between the two files I1's place differs only by the blank after the comma and I2's only by
  // the case of its first letter. The script expects one under spacing, one under case and none
  // under changed.
  const std::string placeA = f.Write("pa.ged", "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Carter, Kentucky\n"
                                               "0 @I2@ INDI\n1 BIRT\n2 PLAC boston\n0 TRLR\n");
  const std::string placeB = f.Write("pb.ged", "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Carter,Kentucky\n"
                                               "0 @I2@ INDI\n1 BIRT\n2 PLAC Boston\n0 TRLR\n");
  const std::string placesFile = f.Write("places.json", Compare({"--compare", "--json", placeA, placeB}).Out);
  // Checked by an independent JSON reader.
  const std::string script = f.Write("check.py", R"py(import json, sys
two = json.load(open(sys.argv[1], encoding="utf-8"))
three = json.load(open(sys.argv[2], encoding="utf-8"))
places = json.load(open(sys.argv[3], encoding="utf-8"))
old, new = two["files"]
assert old["name"].endswith("old.ged") and old["error"] is None, old
assert old["bytes"] == 275 and old["lines"] == 22 and old["encoding"] == "UTF-8", old
assert new["records"] == {"FAM": 1, "HEAD": 1, "INDI": 2, "SOUR": 1, "TRLR": 1}, new
assert (new["levelGaps"], new["duplicateLabels"], new["missingTargets"]) == (0, 0, 0), new
e = {x["path"]: x for x in two["entries"]}
assert len(e) == 16, sorted(e)
page = e["INDI.BIRT.SOUR.PAGE,V"]
assert (page["level"], page["tag"], page["flag"], page["status"]) == (3, "PAGE", "V", "gone"), page
assert page["files"][1] == {"present": False, "status": "gone"} and page["files"][0] == {"present": True,
    "count": 2, "minSize": 5, "maxSize": 5, "totalSize": 10, "minOccur": 1, "maxOccur": 1}, page
assert e["INDI._UID,V"]["status"] == "new" and e["INDI.BIRT.DATE,V"]["status"] == "same"
assert e["INDI"]["status"] == "resized" and "status" not in e["INDI"]["files"][0]
assert e["INDI"]["files"][1]["status"] == "resized"
assert e["INDI.NAME,V"]["files"][1]["values"] == {"kept": 2, "spacing": 0, "case": 0, "changed": 0, "gone": 0,
    "new": 0, "elsewhere": 0, "arrived": 0, "spacingFirst": [], "caseFirst": [], "changedFirst": [], "goneFirst": [],
    "newFirst": []}, e["INDI.NAME,V"]
assert "values" not in e["INDI.BIRT.SOUR.PAGE,V"]["files"][1] and "values" not in e["INDI.NAME,V"]["files"][0]
pv = {x["path"]: x for x in places["entries"]}["INDI.BIRT.PLAC,V"]["files"][1]["values"]
assert (pv["spacing"], pv["case"], pv["changed"]) == (1, 1, 0), pv
assert pv["spacingFirst"] == [{"from": "Carter, Kentucky", "to": "Carter,Kentucky", "record": "I1",
    "name": ""}], pv
assert pv["caseFirst"] == [{"from": "boston", "to": "Boston", "record": "I2", "name": ""}], pv
assert new["conformance"].startswith("GEDCOM 5.5.1 (none declared). 1 path (2 lines) other programs"), new
assert "summary" not in old and new["summary"] == ["Lost: 1 standard path",
    "Lost entirely: PAGE under INDI.BIRT.SOUR: 2 lines in 2 records",
    "Added: _UID under INDI: 2 lines", "Records FAM: 1 matched (1 relabelled)",
    "Records INDI: 2 matched (2 relabelled); 2 lost something, e.g. I1 Ann Lee -> P7 lost INDI.BIRT.SOUR.PAGE",
    "Records SOUR: 1 matched (1 relabelled)"], new
assert two["records"][0]["INDI"] == {"matched": 2, "relabelled": 2, "gone": 0, "new": 0, "ambiguous": 0,
    "records": 2, "otherRecords": 2,
    "pairs": [["I1", "P7"], ["I2", "P8"]], "goneFirst": [], "newFirst": [], "ambiguousFirst": [],
    "lost": 2, "gained": 0, "changed": 0, "changedFirst": [
        {"label": "I1", "to": "P7", "name": "Ann Lee", "lost": ["INDI.BIRT.SOUR.PAGE,V"], "changed": [],
         "gained": []},
        {"label": "I2", "to": "P8", "name": "Bob Lee", "lost": ["INDI.BIRT.SOUR.PAGE,V"], "changed": [],
         "gained": []}],
    "gainedByAll": ["INDI._UID,V"],
    "differing": [
        {"label": "I1", "to": "P7", "name": "Ann Lee", "kinds": ["lost"], "lost": ["INDI.BIRT.SOUR.PAGE,V"],
         "changed": [], "gained": [], "rows": [{"path": "INDI.BIRT.SOUR.PAGE,V", "kind": "lost", "from": "p. 12"}]},
        {"label": "I2", "to": "P8", "name": "Bob Lee", "kinds": ["lost"], "lost": ["INDI.BIRT.SOUR.PAGE,V"],
         "changed": [], "gained": [], "rows": [{"path": "INDI.BIRT.SOUR.PAGE,V", "kind": "lost", "from": "p. 14"}]}]}, two["records"]
sour = e["INDI.BIRT.SOUR,L"]["files"][1]["values"]
assert (sour["kept"], sour["changed"], sour["gone"], sour["new"]) == (2, 0, 0, 0), sour
assert "labels" not in old and new["labels"]["INDI"] == {"kept": 0, "gone": 2, "new": 2, "goneFirst": [],
    "newFirst": [], "renumbered": True}, new
assert three["records"][0] == {} and three["records"][1]["INDI"]["matched"] == 2, three["records"]
assert three["files"][1]["error"].startswith("Cannot read file"), three["files"][1]
uid = {x["path"]: x for x in three["entries"]}["INDI._UID,V"]
assert uid["status"] == "new" and uid["files"][0] == {"present": False}, uid
assert uid["files"][1] == {"status": "not read"}, uid
assert uid["files"][2]["status"] == "new" and uid["files"][2]["present"], uid
)py");
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + twoFile + " " + threeFile + " " + placesFile).c_str()), 0)
      << two.Out;
}

// A value that leaves one path and turns up under another is a move, not a loss. The four RIN
// values reappear under FACT. I1 and I2 lost nothing else and count as changed, while I3 and I4
// count as lost, I4 for its birth date among others.
TEST(CompareReport, JsonSaysWhereValuesWent) {
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  Files f;
  const std::string tree = f.Write("tree.ged", test::kTree);
  const std::string back = f.Write("back.ged", test::kTreeReexported);
  const std::string json = f.Write("tree.json", Compare({"--compare", "--json", tree, back}).Out);
  const std::string script = f.Write("moved.py", R"py(import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
e = {x["path"]: x["files"][1] for x in d["entries"]}
assert e["INDI.RIN,V"]["movedTo"] == {"path": "INDI.FACT,V", "values": 4}, e["INDI.RIN,V"]
assert e["INDI.FACT,V"]["movedFrom"] == {"path": "INDI.RIN,V", "values": 4}, e["INDI.FACT,V"]
assert "movedTo" not in e["INDI.FACT,V"] and "movedFrom" not in e["INDI.NAME,V"]
assert e["INDI.RESN,V"]["flagChangedTo"] == {"path": "INDI.RESN,N", "valuesDropped": ["locked", "privacy"]}, e
assert e["FAM.CHIL,L"]["values"]["kept"] == 2 and e["FAM.CHIL,L"]["status"] == "resized", e["FAM.CHIL,L"]
indi = d["records"][0]["INDI"]
# The two whose only loss moved to FACT changed; they are not listed as losing.
assert (indi["lost"], indi["changed"]) == (2, 2), indi
assert [r["label"] for r in indi["changedFirst"]] == ["I3", "I4"], indi
di = indi["changedFirst"][1]
assert di == {"label": "I4", "to": "I0004", "name": "Di Lee",
    "lost": ["INDI.BIRT.DATE,V", "INDI.RESN,V", "INDI.RIN,V"], "changed": [], "gained": []}, di
# Every person differs, not only those that lost something: FACT, written into
# each, is one finding of the type.
assert indi["gainedByAll"] == ["INDI.FACT,V", "INDI.FACT.TYPE,V"], indi
assert [(r["label"], r["to"], r["kinds"]) for r in indi["differing"]] == [("I1", "I0001", ["changed"]),
    ("I2", "I0002", ["changed"]), ("I3", "I0003", ["lost"]), ("I4", "I0004", ["lost"])], indi["differing"]
assert indi["differing"][0]["rows"] == [{"path": "INDI.RIN,V", "kind": "changed", "from": "101"}], indi
assert {"path": "INDI.BIRT.DATE,V", "kind": "lost", "from": "4 APR 1932"} in indi["differing"][3]["rows"], indi
)py");
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + json).c_str()), 0);
}

#ifdef TAGMETRY_HAVE_EXPORT
TEST(CompareReport, ExportsTheWorkbook) {
  Files f;
  const Result r = Compare({"--compare", "--export", f.Dir + "/c.ods", f.Old.Path(), f.New});
  EXPECT_EQ(r.Code, kCompareDiffers) << r.Err;
  EXPECT_GT(std::filesystem::file_size(f.Dir + "/c.ods"), 0u);
  // Both inputs are one file, so the comparison alone would end in kCompareSame. The trouble can
  // only come from the workbook, which has no folder to go to.
  const Result bad = Compare({"--compare", "--export", f.Dir + "/no-folder/c.xlsx", f.Old.Path(), f.Old.Path()});
  EXPECT_EQ(bad.Code, kCompareTrouble);
  EXPECT_NE(bad.Err.find("c.xlsx"), std::string::npos) << bad.Err;
  EXPECT_TRUE(bad.Out.empty());
  // A workbook over a compared file would destroy it.
  EXPECT_EQ(Compare({"--compare", "--export", f.New, "--format", "xlsx", f.Old.Path(), f.New}).Code,
            kCompareTrouble);
  // The ending .ged names no workbook format, so --format is given above; otherwise the refusal
  // could be for the format and not for writing over an input.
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
  // Refused lists the files that must be named on the error output, in the order of the arguments;
  // empty means no message at all. Without --strict two HTML pages of different text still give
  // kCompareSame.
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
