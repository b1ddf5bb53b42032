/*
 * Runs the report, mostly on one small file, and checks its exit status, standard output and error
 * output. Most tests call Report, which parses a command line and collects both outputs in memory.
 * Two tests start the built program through the shell instead, since a full device can only be put
 * behind the outputs of a real process. The last one calls RunValues with a stream buffer that
 * shortens the input during the listing. Many expected texts are complete, so a changed word or
 * column in the report has to be changed here as well.
 */
#include "Report.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Charset.h"
#include "PlainReading.h"
#include "ReadGed.h"
#include "RecordViewer.h"
#include "TestSupport.h"
#include "TextDecoder.h"

using tagmetry::ParseReportArgs;
using tagmetry::RunReport;
using tagmetry::TReportOptions;
using tagmetry::test::TempFile;

namespace {

struct Result {
  int Code;
  std::string Out, Err;
};

// Requests such as --help have to parse as valid, since only then does RunReport write to Out. A
// refused command line ends here with kExitUsage and the parser's error.
Result Report(const std::vector<std::string>& args) {
  TReportOptions o;
  std::string error;
  if (!ParseReportArgs(args, o, error)) return {tagmetry::kExitUsage, "", error};
  std::ostringstream out, err;
  int code = RunReport(o, out, err, false);
  return {code, out.str(), err.str()};
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

// The version answers alone, before any file is looked for.
TEST(Report, VersionIsTheProjects) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--version"}, {"--version", "missing.ged"}}) {
    auto r = Report(args);
    EXPECT_EQ(r.Code, 0) << testing::PrintToString(args);
    // The macro stands between two literals that the compiler joins, so the build must define it
    // as a quoted string.
    EXPECT_EQ(r.Out, "tagmetry-report " TAGMETRY_PROJECT_VERSION "\n");
    EXPECT_EQ(r.Err, "");
  }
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
  // 3 X y follows a line of level 1 and is left out, so X has no row. The first INDI holds A and
  // @F9@, 1 + 4 = 5, and the second holds nothing, hence 0-5 and total 5. FAMS and NAME show 1-1
  // although the second INDI lacks them: the lowest number counts only parents that hold the tag.
  TempFile f("0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 FAMS @F9@\n3 X y\n0 @I1@ INDI\n0 TRLR\n");
  auto r = Report({f.Path()});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out,
            "Encoding: none declared, read as ASCII\n"
            "Conformance: GEDCOM 5.5.1 (none declared). Every path is standard. 4 paths break their "
            "allowed number. No value is of the wrong form.\n"
            "== Summary\nHEAD\t\t\t1\t\t\nINDI\t\t\t2\t0-5\t5\nTRLR\t\t\t1\t\t\n"
            "== HEAD\nHEAD\tN\t\t1\t\t\n"
            "== INDI\nINDI\tN\t\t2\t0-5\t5\n    FAMS\tL\t1-1\t1\t4\t4\n    NAME\tV\t1-1\t1\t1\t1\n"
            "== TRLR\nTRLR\tN\t\t1\t\t\n");
  EXPECT_EQ(r.Err,
            "warning: Record I1: gap 1 to 3 in level not allowed\n"
            "warning: Duplicate XRef I1 not allowed\n"
            "warning: Target of link F9 not found\n");
  // With abort the reading stops at the gap: the TRLR after it never reaches the report, yet the
  // run still ends with 0.
  auto abort = Report({"--on-gap", "abort", f.Path()});
  EXPECT_EQ(abort.Code, 0);
  EXPECT_EQ(abort.Out.find("TRLR"), std::string::npos);
}

// Lines the reader reads in an unusual way are said, in text and JSON alike:
// one numbered deeper than the last level turns the link above into text and
// loses its tag; a label without its closing "@" ends at the first space, so
// its record keeps its type and its rows.
TEST(Report, LinesReadInAnUnusualWayAreWarned) {
  const struct {
    const char* Name;
    std::string Content, Warning, Row;
  } cases[] = {
      {"too deep", "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n7 PAGE 12\n8 x\n0 @S1@ SOUR\n0 TRLR\n",
       "2 lines at level 7 or deeper read as text of the line above (first: line 5)", "SOUR\t\t\t1"},
      {"label without its closing @",
       "0 HEAD\n0 @I1@ INDI\n1 NAME Ann\n0 @I2 INDI\n1 NAME Bob\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n0 TRLR\n",
       "1 label without the closing \"@\" read up to the first space (first: line 4)", "INDI\t\t\t2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFile f(c.Content);
    auto text = Report({f.Path()});
    EXPECT_EQ(text.Code, 0);
    // Warned alone: the record it names is found, no link is left without target.
    EXPECT_EQ(text.Err, "warning: " + c.Warning + "\n");
    EXPECT_NE(text.Out.find("\n" + c.Row), std::string::npos) << text.Out;
    auto json = Report({"--json", f.Path()});
    EXPECT_EQ(json.Code, 0);
    std::string quoted;
    tagmetry::Json(quoted, c.Warning);
    EXPECT_NE(json.Out.find("\"messages\":[" + quoted + "]"), std::string::npos) << json.Out;
  }
}

TEST(Report, JsonDocument) {
  // There is no CHAR line, and the bytes above 127 are not UTF-8, so the text is read as
  // Windows-1252. I1 occurs twice and i1 once: three INDI records, but i1 adds no entry of its own
  // to targets.
  TempFile f("0 @I1@ INDI\n1 NAME \xE9t\xE9\n1 _N\xC9 x\n1 FAMS @F1@\n0 @I1@ INDI\n0 @i1@ INDI\n0 @F1@ FAM\n");
  auto r = Report({"--json", "--on-duplicate", "ignore", f.Path()});
  ASSERT_EQ(r.Code, 0);
  // The fixture has no header: that warning comes first.
  EXPECT_NE(r.Out.find("\"messages\":[\"" + f.Path() +
                       " does not begin with a GEDCOM header (0 HEAD)\",\"Duplicate XRef I1 not allowed\"]"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("\"targets\":[\"F1\",\"I1\"]"), std::string::npos);
  EXPECT_NE(r.Out.find("\"links\":[\"F1\"]"), std::string::npos);
  EXPECT_NE(r.Out.find("\"tabs\":[\"FAM\",\"INDI\"]"), std::string::npos);
  // Sizes count the bytes in the file, not those of the UTF-8 output: 3 for the name, 1 for x and
  // 4 for @F1@ give maxSize 8. In UTF-8 the name alone would take 5.
  EXPECT_NE(r.Out.find("{\"path\":\"INDI\",\"level\":0,\"tag\":\"INDI\",\"flag\":\"N\",\"count\":3,"
                       "\"minSize\":0,\"maxSize\":8,\"minOccur\":1,\"maxOccur\":0,\"totalSize\":8,"
                       "\"childPaths\":[\"INDI.FAMS,L\",\"INDI.NAME,V\",\"INDI._N\xC3\x89,V\"],\"conformance\":"),
            std::string::npos)
      << r.Out;

  // The document parses; the Windows-1252 tag came out as UTF-8 above.
  TempFile json(r.Out, "out.json");
  // The rows of a tab are the type and then its children by name, so index 2 of INDI is NAME,
  // after INDI and FAMS. The summary lists FAM before INDI, and column 3 holds the count as text.
  const std::string cmd = "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1], "
                          "encoding='utf-8')); assert d['rows']['INDI'][2][0]=='    NAME'; "
                          "assert d['summary'][1][3]=='3'\" " + json.Path();
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// A small 5.5.1 file with one break of each kind.
const char* const kBreaking =
    "0 HEAD\n1 SOUR X\n1 SUBM @U1@\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
    "0 @U1@ SUBM\n1 NAME Me\n"
    "0 @I1@ INDI\n1 NAME John\n2 DATE 1900\n1 SEX Q\n1 BIRT\n2 DATE 1900\n2 DATE 1901\n1 _UID 12\n"
    "0 @R1@ REPO\n"
    "0 TRLR\n";

TEST(Report, ProblemsListEveryBreakingLine) {
  TempFile f(kBreaking);
  auto r = Report({"--problems", f.Path()});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out,
            "line 12: INDI.NAME.DATE: not allowed under NAME\n"
            "line 13: INDI.SEX: 'Q' is not one of M, F, U\n"
            "line 16: INDI.BIRT.DATE: more than 1 under one parent\n"
            "line 18: REPO: fewer than 1 NAME below it\n");
  // Judged by 7.0, the sex has a value more.
  auto seven = Report({"--problems", "--standard", "7.0", f.Path()});
  EXPECT_NE(seven.Out.find("line 13: INDI.SEX: 'Q' is not one of F, M, U, X\n"), std::string::npos) << seven.Out;
}

// --check prints the sentence on conformance and turns it into an exit status. In kBreaking the
// two paths not understood are INDI._UID and INDI.NAME.DATE, and the two with a wrong number are
// INDI.BIRT.DATE and REPO.NAME. An extension alone passes, as the second case shows. In the last
// case _A is described under SCHMA, _B is not, and CONC is the undefined one.
TEST(Report, CheckExitsOneOnABreak) {
  const struct {
    std::string Content;
    int Code;
    const char* Summary;
  } cases[] = {
      {kBreaking, 1,
       "GEDCOM 5.5.1 (declared). 2 paths (2 lines) other programs may not understand: 1 extension, 1 misplaced. 2 paths "
       "break their allowed number. 1 path holds 1 value of the wrong form.\n"},
      {"0 HEAD\n1 SOUR X\n1 SUBM @U1@\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
       "0 @U1@ SUBM\n1 NAME Me\n0 @I1@ INDI\n1 _UID 1\n0 TRLR\n",
       0, "GEDCOM 5.5.1 (declared). 1 path (1 line) other programs may not understand: 1 extension. No path "
          "breaks its allowed number. No value is of the wrong form.\n"},
      // Continuation lines where they may stand pass; 7.0 knows no CONC.
      {"0 HEAD\n1 SOUR X\n1 SUBM @U1@\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
       "0 @U1@ SUBM\n1 NAME Me\n0 @I1@ INDI\n1 NOTE a\n2 CONT b\n2 CONC c\n0 TRLR\n",
       0, "GEDCOM 5.5.1 (declared). Every path is standard. No path breaks its allowed number. No value is of "
          "the wrong form.\n"},
      {"0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SCHMA\n2 TAG _A x\n0 @I1@ INDI\n1 NOTE a\n2 CONC b\n1 _A\n1 _B\n0 TRLR\n",
       1, "GEDCOM 7.0 (declared). 3 paths (3 lines) other programs may not understand: 1 extension, 1 undocumented "
          "extension, 1 undefined. No path breaks its allowed number. No value is of the wrong form.\n"},
  };
  for (const auto& c : cases) {
    TempFile f(c.Content);
    auto r = Report({"--check", f.Path()});
    EXPECT_EQ(r.Code, c.Code);
    EXPECT_EQ(r.Out, c.Summary);
  }
  EXPECT_EQ(Report({"--standard", "6.0", "a.ged"}).Code, tagmetry::kExitUsage);
}

TEST(Report, JsonConformanceKeys) {
  TempFile f(kBreaking);
  auto r = Report({"--json", f.Path()});
  ASSERT_EQ(r.Code, 0);
  EXPECT_NE(r.Out.find("{\"path\":\"INDI.SEX,V\",\"level\":1,\"tag\":\"SEX\",\"flag\":\"V\",\"count\":1,"), std::string::npos);
  EXPECT_NE(r.Out.find("\"conformance\":{\"status\":{\"standard\":1},\"allowed\":\"{0:1}\",\"tooMany\":0,"
                       "\"tooFew\":0,\"valuesChecked\":1,\"badValues\":1,\"badFirst\":[{\"line\":13,"
                       "\"value\":\"Q\",\"why\":\"not one of M, F, U\"}]}"),
            std::string::npos)
      << r.Out;
  EXPECT_NE(r.Out.find("\"conformance\":{\"version\":\"5.5.1\",\"declared\":true,"), std::string::npos);
  EXPECT_NE(r.Out.find("\"pathsByStatus\":{\"standard\":"), std::string::npos);
  // A required line that is missing has no row of its own, so it is listed here by the path it
  // would have, with the number of parents that lack it.
  EXPECT_NE(r.Out.find("\"missingRequired\":[{\"path\":\"REPO.NAME\",\"parents\":1}],"
                       "\"notUnderstood\":[\"INDI.NAME.DATE,V\",\"INDI._UID,V\"]}"),
            std::string::npos)
      << r.Out;
  TempFile json(r.Out, "out.json");
  const std::string cmd = "/usr/bin/python3 -c \"import json,sys; d=json.load(open(sys.argv[1], encoding='utf-8')); "
                          "c=d['conformance']; assert c['cardinalityBreaks']==2 and c['valueBreaks']==1\" " +
                          json.Path();
  if (std::system("test -x /usr/bin/python3") != 0) GTEST_SKIP() << "no /usr/bin/python3";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// The path is matched without regard to case, in the option and in the file: Name counts as NAME.
// The FAM between the persons takes no number, and the NAME without a value gives no row. A CONT
// starts a new line inside the value, with no number of its own.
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

// A '+' the continuation rules dropped is marked where it stood, and the
// values so marked are counted.
TEST(Report, ValuesMarkWhereAPlusWasDropped) {
  // The + is dropped before a CONT, but the line break differs: A+ is joined directly to Eyes:
  // blue, while a line of + alone keeps its break. b+ stays as it is, since a CONC follows, and so
  // does x+y, which has no continuation. That leaves 2 marked values.
  TempFile f("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE Blood group: A+\n2 CONT Eyes: blue\n"
             "0 @I2@ INDI\n1 NOTE a\n2 CONT +\n2 CONT b+\n2 CONC c\n0 @I3@ INDI\n1 NOTE x+y\n0 TRLR\n");
  auto r = Report({"--values", "INDI.NOTE,V", f.Path()});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Out, "   1\tBlood group: A\u00AB+\u00BBEyes: blue\n   2\ta\n\u00AB+\u00BB\nb+c\n   3\tx+y\n");
  EXPECT_EQ(r.Err, "warning: \u00AB+\u00BB marks a \"+\" dropped before a continuation line: 2 values\n");
}

TEST(Report, ValuesLongerThanTheViewerShowsAreListedWhole) {
  const std::string big(tagmetry::kViewValueBytes * 2 + 3, 'v');
  TempFile f("0 @I1@ INDI\n1 NOTE " + big + "\n2 CONT " + big + "\n");
  auto r = Report({"--values", "INDI.NOTE,V", f.Path()});
  EXPECT_EQ(r.Code, 0);
  // Compared inside EXPECT_TRUE so that a failure prints a size and not the whole value.
  EXPECT_TRUE(r.Out == "   1\t" + big + "\n" + big + "\n") << r.Out.size();
}

// Values far longer than --values decodes at once come out as they would
// whole: in the file's set, continuation lines on lines of their own, a long
// link under its own flag.
TEST(Report, LongValuesAreListedAsWhole) {
  // Adds whole copies of s until the length is reached, so a character is never split and the
  // result may be a little longer than asked.
  auto repeat = [](const std::string& s, std::size_t bytes) {
    std::string r;
    while (r.size() < bytes) r += s;
    return r;
  };
  constexpr std::size_t kLong = std::size_t{300} << 10;
  // Characters of 1, 2, 3 and 4 bytes in turn, so a cut at a fixed size can fall inside one. Ten
  // bytes go 30720 times into the 307200 of kLong, so the result has exactly that length.
  const std::string utf8 = repeat("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", kLong);
  // In ANSEL the marks stand before their letter, so a piece that ends between the two cannot be
  // decoded by itself. The literal is split where e or a would be read as a hex digit.
  const std::string ansel = repeat("Jos\xE2" "e \xE3\xE1" "a\xA1", kLong);
  struct Case {
    const char* Name;
    std::string Header, Path;
    std::vector<std::string> Lines;  // the record's lines after "0 @I1@ INDI"
    std::string Charset;
    // Offsets into the joined value. In the chain the + follows two copies of the text, at 2 *
    // 307200 = 614400.
    std::vector<std::size_t> PlusDrops = {};  // where a '+' was dropped, marked
  };
  const std::vector<Case> cases = {
      {"UTF-8, one line", "1 CHAR UTF-8", "INDI.NOTE,V", {"1 NOTE " + utf8}, "UTF-8"},
      {"ANSEL, a chain", "1 CHAR ANSEL", "INDI.NOTE,V",
       {"1 NOTE " + ansel, "2 CONC " + ansel + "+", "2 CONT " + ansel, "2 CONT", "2 CONC x"}, "ANSEL",
       {2 * ansel.size()}},
      {"ANSEL file, UTF-8 text", "1 CHAR ANSEL", "INDI.NOTE,V", {"1 NOTE " + utf8, "2 CONT " + utf8}, "ANSEL"},
      {"ANSEL file, UTF-8 text, a stray byte at its end", "1 CHAR ANSEL", "INDI.NOTE,V",
       {"1 NOTE " + utf8, "2 CONC \xE2"}, "ANSEL"},
      {"no set", "", "INDI.NOTE,V", {"1 NOTE " + utf8 + "\xE9"}, ""},
      {"a long link", "", "INDI.ASSO,L", {"1 ASSO @" + std::string(kLong, 'I') + "@"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string ged = "0 HEAD\r\n" + c.Header + "\r\n0 @I1@ INDI\r\n";
    for (const std::string& line : c.Lines) ged += line + "\r\n";
    // The last two lines end in a lone CR, the ones before in CR LF; both kinds have to end a line
    // in the same file.
    ged += "1 NAME short\r0 TRLR\r";
    TempFile f(ged);
    // The value as the plain reading joins it, decoded whole.
    const auto plain = tagmetry::fuzz::ReadPlainly(ged, false);
    // The NOTE or ASSO line follows HEAD and INDI, and CHAR if there is one, so its index is 2 or
    // 3. An empty header leaves a blank line in the file, which the plain reading does not count.
    std::string value = plain.Lines[c.Header.empty() ? 2 : 3].Value;
    for (const std::size_t at : c.PlusDrops) value.insert(at, 1, tagmetry::kPlusDropByte);
    std::string expected = "   1\t";
    // The joined value has CR between its lines, where the listing prints a line feed.
    for (char ch : tagmetry::MarkPlusDrops(tagmetry::TTextDecoder(tagmetry::CharsetFromDeclared(c.Charset)).Text(value)))
      expected += ch == '\r' ? '\n' : ch;
    expected += '\n';
    auto r = Report({"--values", c.Path, f.Path()});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_TRUE(r.Out == expected) << r.Out.size() << " bytes listed, " << expected.size() << " expected";
  }
}

// A path the file does not hold is named, with the nearest ones it does hold;
// one it holds without values lists nothing and is no error.
TEST(Report, ValuesOfAPathNotInTheFile) {
  TempFile f("0 HEAD\n0 @I1@ INDI\n1 NAME Ann\n1 NOTE n\n1 BIRT\n2 DATE 1900\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n");
  // A path without a flag stands for the entry without a value: indi is found, but indi.birt.date
  // is not, as DATE is held under V. The flag matters likewise for FAM.HUSB,V, which fails and is
  // offered FAM.HUSB,L. Case plays no part. BIRT exists without values, so it lists nothing and
  // gives 0.
  const struct {
    std::string Path;
    int Code;
    std::string Err;
  } cases[] = {
      {"INDI.NAM,V", 1, "has no tag path \"INDI.NAM,V\"; nearest: \"INDI.NAME,V\", \"INDI.NOTE,V\", "},
      {"indi.birt.date", 1, "; nearest: \"INDI.BIRT.DATE,V\", "},
      {"FAM.HUSB,V", 1, "; nearest: \"FAM.HUSB,L\", "},
      {"INDI.BIRT,N", 0, ""},
      {"indi", 0, ""},
      {"Indi.Birt.Date,V", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    auto r = Report({"--values", c.Path, f.Path()});
    EXPECT_EQ(r.Code, c.Code);
    if (c.Err.empty()) {
      EXPECT_EQ(r.Err, "");
    } else {
      EXPECT_EQ(r.Err.rfind("tagmetry-report: " + f.Path() + " has no tag path", 0), 0u) << r.Err;
      EXPECT_NE(r.Err.find(c.Err), std::string::npos) << r.Err;
    }
  }
  TempFile empty("");
  auto r = Report({"--values", "INDI.NAME,V", empty.Path()});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Err, "tagmetry-report: " + empty.Path() + " has no tag path \"INDI.NAME,V\" (it holds none)\n");
}

// An option that takes a value, given twice, would keep only one of them
// unseen; options without a value may be repeated.
TEST(Report, OptionGivenTwice) {
  TempFile f("0 HEAD\n0 TRLR\n");
  // Nothing may be written: the workbooks would go beside the fixture.
  const std::string a = f.Path() + ".a.xlsx", b = f.Path() + ".b.xlsx";
  const struct {
    std::vector<std::string> Args;
    std::string Says;
  } cases[] = {
      {{"--export", a, "--export", b, f.Path()}, "--export is given twice (\"" + a + "\" and \"" + b + "\")"},
      {{"--links", a, "--links", a, f.Path()}, "--links is given twice"},
      {{"--on-gap", "omit", "--json", "--on-gap", "abort", f.Path()}, "--on-gap is given twice"},
      {{"--on-duplicate", "report", "--on-duplicate", "ignore", f.Path()}, "--on-duplicate is given twice"},
      {{"--values", "INDI", "--values", "FAM", f.Path()}, "--values is given twice"},
      {{"--format", "xls", "--format", "ods", f.Path()}, "--format is given twice"},
      {{"--compare", "--export", a, f.Path(), "--export", b, f.Path()}, "--export is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    auto r = Report(c.Args);
    EXPECT_EQ(r.Code, tagmetry::kExitUsage);
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    EXPECT_FALSE(std::filesystem::exists(a) || std::filesystem::exists(b));
  }
  auto flags = Report({"--json", "--strict", "--json", "--strict", f.Path()});
  EXPECT_EQ(flags.Code, tagmetry::kExitOk) << flags.Err;
  EXPECT_EQ(flags.Out.rfind("{\"encoding\":", 0), 0u);
}

TEST(Report, EmptyOptionValueIsAUsageError) {
  for (const char* option : {"--values", "--export", "--links"}) {
    SCOPED_TRACE(option);
    auto r = Report({option, "", "a.ged"});
    EXPECT_EQ(r.Code, tagmetry::kExitUsage);
    EXPECT_NE(r.Err.find(option), std::string::npos) << r.Err;
  }
}

// The real program with standard output on a full device: the failure is
// reported and the exit status says so, in every output mode.
TEST(Report, FullStandardOutputExitsOne) {
  // Enough values that the listing fails while it runs, not only at its end.
  std::string ged = "0 HEAD\n";
  for (int i = 0; i < 3000; ++i) ged += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Ann\n";
  TempFile f(ged + "0 TRLR\n");
  const std::string err = f.Path() + ".err";
  for (const std::string mode : {"", "--json", "--values INDI.NAME,V", "--help", "--version"}) {
    SCOPED_TRACE(mode);
    // Every write to /dev/full fails with no space left. The errors go to a file of their own,
    // where the message can be read afterwards.
    const std::string cmd = std::string(TAGMETRY_REPORT_EXE) + " " + mode + " " + f.Path() + " >/dev/full 2>" + err;
    // system returns a wait status, not the exit status; WIFEXITED makes sure that the command
    // ended by itself before the exit status is taken out of it.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), tagmetry::kExitUnreadable);
    const std::string text = ReadText(err);
    EXPECT_NE(text.find("cannot write to standard output: No space left on device"), std::string::npos) << text;
  }
  std::filesystem::remove(err);
}

// Standard error on a full device: the warnings are lost, so the exit status
// may not say all went well.
TEST(Report, FullStandardErrorExitsOne) {
  // A file without a header earns a warning, so there is something to lose on the error output.
  TempFile f("<html>\n</html>\n");
  for (const std::string mode : {"", "--json"}) {
    SCOPED_TRACE(mode);
    const std::string cmd = std::string(TAGMETRY_REPORT_EXE) + " " + mode + " " + f.Path() + " >/dev/null 2>/dev/full";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), tagmetry::kExitUnreadable);
  }
  // Nothing to warn about: nothing lost.
  TempFile good("0 HEAD\n0 TRLR\n");
  // Standard error is full here as well, but nothing is written to it, so the run may end with
  // kExitOk.
  const std::string cmd = std::string(TAGMETRY_REPORT_EXE) + " " + good.Path() + " >/dev/null 2>/dev/full";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), tagmetry::kExitOk);
}

TEST(Report, TextsInTheDeclaredCharacterSet) {
  // 0xE2 then "e": ANSEL's acute on the e; a letter of its own elsewhere.
  const struct {
    std::string Header;
    std::string Encoding;
    std::string Name;  // the NAME value as read
  } cases[] = {
      {"0 HEAD\n1 CHAR ANSEL\n", "ANSEL", "Jos\xC3\xA9"},
      {"0 HEAD\n1 CHAR IBMPC\n", "code page 437 (declared IBMPC)", "Jos\xCE\x93" "e"},
      {"0 HEAD\n1 CHAR MACINTOSH\n", "Mac Roman (declared MACINTOSH)", "Jos\xE2\x80\x9A" "e"},
      {"0 HEAD\n", "none declared, read as Windows-1252", "Jos\xC3\xA2" "e"},
      {"0 HEAD\n1 CHAR ANSEL\n0 @S1@ SUBM\n1 NAME \xC3\xA9\n", "declared ANSEL, read as UTF-8", "Jos\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Encoding);
    const bool utf8 = c.Encoding.find("UTF-8") != std::string::npos;
    TempFile f(c.Header + "0 @I1@ INDI\n1 NAME " + (utf8 ? "Jos\xC3\xA9" : "Jos\xE2" "e") + "\n0 TRLR\n");
    auto text = Report({f.Path()});
    EXPECT_EQ(text.Out.substr(0, text.Out.find('\n')), "Encoding: " + c.Encoding);
    auto json = Report({"--json", f.Path()});
    EXPECT_EQ(json.Out.rfind("{\"encoding\":\"" + c.Encoding + "\",", 0), 0u) << json.Out.substr(0, 80);
    EXPECT_EQ(Report({"--values", "INDI.NAME,V", f.Path()}).Out, "   1\t" + c.Name + "\n");
  }
}

#ifdef TAGMETRY_HAVE_EXPORT
TEST(Report, WorkbookFormatsAndPlaces) {
  TempFile f("0 HEAD\n0 TRLR\n");
  const auto dir = std::filesystem::path(f.Path()).parent_path();
  // A second name for the input, to show that the refusal goes by the file and not by its
  // spelling; /./ and sub/../ do the same for paths.
  std::filesystem::create_symlink(f.Path(), dir / "link.xls");
  const std::string in = f.Path(), d = dir.string();
  struct Case {
    std::vector<std::string> Args;
    int Code;
    std::string Says;  // part of the error
  } cases[] = {
      {{"--export", "out.txt", in}, tagmetry::kExitUsage, "cannot tell the format"},
      {{"--export", "out.txt", "--format", "ODS", in}, tagmetry::kExitOk, ""},
      {{"--links", d + "/a.Xlsx", in}, tagmetry::kExitOk, ""},
      {{"--export", in, "--format", "xls", in}, tagmetry::kExitUsage, "is the GEDCOM file"},
      {{"--export", d + "/./link.xls", in}, tagmetry::kExitUsage, "is the GEDCOM file"},
      {{"--links", d + "/sub/../" + std::filesystem::path(in).filename().string(), "--format", "ods", in},
       tagmetry::kExitUsage, "is the GEDCOM file"},
      {{"--export", d + "/same.ods", "--links", d + "/same.ods", in}, tagmetry::kExitUsage, "same file"},
      {{"--export", d + "/same.ods", "--links", d + "/./same.ods", in}, tagmetry::kExitUsage, "same file"},
      {{"--export", d + "/one.ods", "--links", d + "/two.ods", in}, tagmetry::kExitOk, ""},
  };
  // The path through sub/.. can be resolved by the file system only if sub exists.
  std::filesystem::create_directory(dir / "sub");
  const std::string before = ReadText(in);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const std::filesystem::path cwd = std::filesystem::current_path();
    // out.txt is a relative name, so the run takes place inside the temporary folder; the previous
    // folder is restored before anything is checked.
    std::filesystem::current_path(dir);
    auto r = Report(c.Args);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(r.Code, c.Code) << r.Err;
    if (!c.Says.empty()) {
      EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
    }
  }
  EXPECT_EQ(ReadText(in), before);
  EXPECT_FALSE(std::filesystem::exists(dir / "same.ods"));
}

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

TEST(Report, EveryRealFileGivesExitZeroOrOne) {
  for (const auto& path : tagmetry::test::RealGedcomFiles()) {
    auto r = Report({"--json", path.string()});
    // Here 16 in the name marks a UTF-16 file, which cannot be read. A sample of another kind must
    // not have it in its name, or status 1 would be expected of it.
    const bool utf16 = path.filename().string().find("16") != std::string::npos;
    EXPECT_EQ(r.Code, utf16 ? 1 : 0) << path << r.Err.substr(0, 300);
  }
}


TEST(Report, InputsThatAreNoGedcomFile) {
  TempFile f("");
  // A plain open of a pipe for reading blocks until a writer comes, and none ever does here, so a
  // report that waited would hang the test.
  const std::string fifo = f.Path() + ".fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Refused at once, never waiting for a writer.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{fifo}, {"--values", "INDI", fifo}}) {
    auto r = Report(args);
    EXPECT_EQ(r.Code, 1) << r.Err;
    EXPECT_NE(r.Err.find("not a regular file"), std::string::npos) << r.Err;
  }
  ::unlink(fifo.c_str());

  // Three characters of 4 bytes with no byte order mark, so the zero bytes are what gives the
  // encoding away.
  TempFile utf32(std::string("0\0\0\0 \0\0\0H\0\0\0", 12));
  auto r = Report({utf32.Path()});
  EXPECT_EQ(r.Code, 1);
  EXPECT_NE(r.Err.find("File is in UTF-32 - cannot read"), std::string::npos) << r.Err;

  // A file of nothing but a UTF-8 byte order mark counts as empty, like one of 0 bytes. Both are
  // read with a warning, not refused.
  for (const std::string& content : {std::string(), std::string("\xEF\xBB\xBF")}) {
    TempFile empty(content);
    r = Report({empty.Path()});
    EXPECT_EQ(r.Code, 0);
    // The encoding line, then an empty summary.
    EXPECT_EQ(r.Out.rfind("Encoding: ", 0), 0u) << r.Out;
    EXPECT_EQ(r.Out.substr(r.Out.find('\n') + 1), "== Summary\n");
    EXPECT_EQ(r.Err, "warning: The file " + empty.Path() + " is empty.\n");
  }

  TempFile html("<html>\n<body>x</body>\n</html>\n");
  const std::string warning = html.Path() + " does not begin with a GEDCOM header (0 HEAD)";
  r = Report({html.Path()});
  EXPECT_EQ(r.Code, 0);
  EXPECT_EQ(r.Err.find("warning: " + warning + "\n"), 0u) << r.Err;
  // --strict turns the warning into a refusal: the same words on the error output, status 1 and no
  // report.
  r = Report({"--strict", html.Path()});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "tagmetry-report: " + warning + "\n");
}

// A name that is not UTF-8 keeps its undecodable bytes visible as escapes,
// never turned into other letters, in messages, JSON and comparisons.
TEST(Report, FileNamesThatAreNotUtf8) {
  TempFile f("<html>\n</html>\n", "bad\xFF\xFE.ged");
  const std::string dir = std::filesystem::path(f.Path()).parent_path().string();
  // Each undecodable byte appears as four characters, such as \xFF. In JSON the backslash is
  // escaped in turn, so json has it twice.
  const std::string shown = dir + "/bad\\xFF\\xFE.ged", json = dir + "/bad\\\\xFF\\\\xFE.ged";
  const std::string warning = shown + " does not begin with a GEDCOM header (0 HEAD)";
  auto r = Report({f.Path()});
  EXPECT_EQ(r.Err.rfind("warning: " + warning + "\n", 0), 0u) << r.Err;
  r = Report({"--json", f.Path()});
  EXPECT_NE(r.Out.find("\"messages\":[\"" + json + " does not begin"), std::string::npos) << r.Out;
  r = Report({"--strict", f.Path()});
  EXPECT_EQ(r.Err, "tagmetry-report: " + warning + "\n");
  r = Report({f.Path() + ".missing"});
  EXPECT_NE(r.Err.find("Cannot read file \"" + shown + ".missing\""), std::string::npos) << r.Err;
  r = Report({"--values", "INDI", f.Path()});
  EXPECT_EQ(r.Err.rfind("tagmetry-report: " + shown + " has no tag path", 0), 0u) << r.Err;
  r = Report({"--compare", "--json", f.Path(), f.Path()});
  EXPECT_NE(r.Out.find("{\"name\":\"" + json + "\","), std::string::npos) << r.Out;
  r = Report({"--compare", "--all", f.Path(), f.Path() + ".missing"});
  EXPECT_NE(r.Out.find("\nFile\tbad\\xFF\\xFE.ged\tbad\\xFF\\xFE.ged.missing\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Err.find("tagmetry-report: " + shown + ".missing: Cannot read file \"" + shown + ".missing\""),
            std::string::npos) << r.Err;
}

// Cuts the file once the first line of output has been written.
class TCuttingBuf : public std::stringbuf {
 public:
  explicit TCuttingBuf(std::string path) : FPath(std::move(path)) {}
 protected:
  // Strings sent to the stream arrive here, so the file shrinks just before the first piece of
  // output is stored. Single characters put with sputc would not pass through.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (!FCut) {
      std::filesystem::resize_file(FPath, 10);
      FCut = true;
    }
    return std::stringbuf::xsputn(s, n);
  }
 private:
  std::string FPath;
  bool FCut = false;
};

TEST(Report, ValuesOfAFileCutWhileTheyArePrinted) {
  std::string ged = "0 HEAD\n";
  // 3u << 20 is 3145728 bytes, far more than the 10 that remain after the cut, so there are values
  // still to be read when the first are printed.
  for (int i = 0; ged.size() < (3u << 20); ++i) ged += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME n\n";
  TempFile f(ged);
  TReportOptions o;
  o.File = f.Path();
  o.ValuesPath = "INDI.NAME,V";
  TCuttingBuf buf(f.Path());
  std::ostream out(&buf);
  std::ostringstream err;
  // Called directly, because Report creates its own streams and could not cut the file during the
  // output. The shorter file has to be noticed and reported, not listed as if it were complete.
  EXPECT_EQ(tagmetry::RunValues(o, out, err), 1);
  EXPECT_EQ(err.str(), "tagmetry-report: The file " + f.Path() +
                           " changed while it was being read; open it again.\n");
}

}  // namespace
