// The character set and GEDCOM version a header declares, and how the set in
// use is named.
#include <gtest/gtest.h>

#include "FileCharset.h"
#include "TestSupport.h"

using tagmetry::TCharset;
using tagmetry::TFileCharset;

namespace {

// A major version of 0 means that no GEDCOM version was read: VERS counts only under GEDC, so the
// 7.1 below SOUR gives 0. The declared text keeps its case but loses surrounding blanks, as "1
// char  ibmpc " gives "ibmpc". It is kept even when a byte order mark settles the set.
TEST(FileCharset, ReadsTheHeader) {
  // Rows with zero bytes pass a length, since a string built from a plain literal would stop at
  // the first zero. The mark is a literal of its own because a hex escape takes in all hex digits
  // after it, and the "0" of "0 HEAD" would become part of it.
  const struct {
    const char* What;
    std::string Head;
    TCharset Charset;
    std::string Declared;
    int Major;
  } cases[] = {
      {"ANSEL 5.5", "0 HEAD\r\n1 CHAR ANSEL\r\n1 GEDC\r\n2 VERS 5.5\r\n0 TRLR\r\n", TCharset::Ansel,
       "ANSEL", 5},
      {"GEDCOM 7 with a mark, no CHAR", "\xEF\xBB\xBF" "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 TRLR\n",
       TCharset::Utf8, "", 7},
      {"CR-only lines, case and blanks", "0 HEAD\r1 GEDC\r2 VERS 5.5.1\r1 char  ibmpc \r",
       TCharset::Cp437, "ibmpc", 5},
      {"VERS of the source is not the GEDCOM version", "0 HEAD\n1 SOUR X\n2 VERS 7.1\n1 CHAR ANSI\n",
       TCharset::Windows1252, "ANSI", 0},
      {"the mark decides over CHAR", "\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSEL\n", TCharset::Utf8,
       "ANSEL", 0},
      {"UNICODE without a mark", "0 HEAD\n1 CHAR UNICODE\n", TCharset::Unknown, "UNICODE", 0},
      {"UTF-16 mark", std::string("\xFF\xFE" "0\0 \0H\0", 8), TCharset::Utf16, "", 0},
      {"UTF-32 mark", std::string("\xFF\xFE\0\0" "0\0\0\0", 8), TCharset::Utf16, "", 0},
      {"zero bytes are no text, not UTF-16", std::string(100, '\0'), TCharset::Undeclared, "", 0},
      {"two bytes of a mark are no mark", "\xEF\xBB" "0 HEAD\n1 CHAR ANSEL\n", TCharset::Undeclared, "", 0},
      {"CHAR outside the header is not read", "0 HEAD\n1 GEDC\n2 VERS 7\n0 @I1@ INDI\n1 CHAR ANSEL\n",
       TCharset::Undeclared, "", 7},
      {"not a header at all", "<html>\n1 CHAR ANSEL\n", TCharset::Undeclared, "", 0},
      {"a set we do not know", "0 HEAD\n1 CHAR EBCDIC\n", TCharset::Unknown, "EBCDIC", 0},
      {"Macintosh", "0 HEAD\n1 CHAR MACINTOSH\n", TCharset::MacRoman, "MACINTOSH", 0},
      {"Latin-1", "0 HEAD\n1 CHAR LATIN1\n", TCharset::Latin1, "LATIN1", 0},
      {"IBM WINDOWS", "0 HEAD\n1 CHAR IBM WINDOWS\n", TCharset::Windows1252, "IBM WINDOWS", 0},
      // Lines split as the reader splits them: a continuation line is part of
      // the line before.
      {"continuation between GEDC and VERS", "0 HEAD\n1 GEDC\n1 CONC x\n2 VERS 7.0\n1 CHAR ANSEL\n",
       TCharset::Ansel, "ANSEL", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TFileCharset cs = tagmetry::ParseFileCharset(c.Head);
    EXPECT_EQ(cs.Charset, c.Charset);
    EXPECT_EQ(cs.Declared, c.Declared);
    EXPECT_EQ(cs.GedcomMajor(), c.Major);
    // Rows with major 7 must give true, those with 5 or 0 false.
    EXPECT_EQ(cs.VoidIsNull(), c.Major >= 7);
  }
}

// One plain name is expected where declaration and use agree, otherwise a text naming both. The
// survey can change the outcome for the same header: ANSEL stays "ANSEL" with one flag set, but
// with both it becomes "declared ANSEL, read as UTF-8". A declared UTF-8 keeps its name even with
// {true, false}.
TEST(FileCharset, NamesTheSetInUse) {
  const struct {
    std::string Head;
    tagmetry::TByteSurvey Survey;
    std::string Expected;
  } cases[] = {
      {"0 HEAD\n1 CHAR ANSEL\n", {true, false}, "ANSEL"},
      {"0 HEAD\n1 CHAR ANSEL\n", {false, true}, "ANSEL"},
      {"0 HEAD\n1 CHAR ANSEL\n", {true, true}, "declared ANSEL, read as UTF-8"},
      {"0 HEAD\n1 CHAR IBMPC\n", {true, false}, "code page 437 (declared IBMPC)"},
      {"0 HEAD\n1 CHAR ansi\n", {true, false}, "Windows-1252 (declared ANSI)"},
      {"0 HEAD\n1 CHAR ASCII\n", {false, true}, "ASCII"},
      {"0 HEAD\n1 CHAR ASCII\n", {true, false}, "declared ASCII, read as Windows-1252"},
      {"0 HEAD\n1 CHAR UTF-8\n", {true, false}, "UTF-8"},
      {"0 HEAD\n", {true, true}, "none declared, read as UTF-8"},
      {"0 HEAD\n", {true, false}, "none declared, read as Windows-1252"},
      {"\xEF\xBB\xBF" "0 HEAD\n", {}, "UTF-8"},
      {"\xEF\xBB\xBF" "0 HEAD\n1 CHAR UNICODE\n", {}, "declared UNICODE, read as UTF-8"},
      {"0 HEAD\n1 CHAR EBCDIC\n", {false, true}, "declared EBCDIC, read as ASCII"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Head);
    EXPECT_EQ(tagmetry::DescribeCharset(tagmetry::ParseFileCharset(c.Head), c.Survey), c.Expected);
  }
}

TEST(FileCharset, SurveysAWholeFileAcrossChunks) {
  // A two-byte character across the 1 MiB boundary of the survey's reads.
  std::string body(1 << 20, 'a');
  // C3 A9 is a single character in UTF-8. C3 lands at index 1048575, the last byte of the first
  // MiB, and A9 at 1048576, so a survey that forgot the open sequence between two reads would call
  // this file invalid.
  body[(1 << 20) - 1] = '\xC3';
  body += "\xA9 end";
  tagmetry::test::TempFile utf8(body);
  const auto s = tagmetry::SurveyFile(utf8.Path());
  EXPECT_TRUE(s.HighBytes);
  EXPECT_TRUE(s.ValidUtf8);
  // E9 opens a three-byte sequence in UTF-8, and the space after it cannot continue one, so the
  // text is invalid.
  tagmetry::test::TempFile latin(std::string(1000, 'a') + "\xE9 end");
  EXPECT_FALSE(tagmetry::SurveyFile(latin.Path()).ValidUtf8);
  // A file that cannot be opened must report no high bytes instead of throwing.
  EXPECT_FALSE(tagmetry::SurveyFile("/nonexistent/file.ged").HighBytes);
}

// Takes the same path as the tests above but from files on disk, with DescribeCharset given the
// path in place of a ready survey.
TEST(FileCharset, EveryRealFileNamesItsSet) {
  const struct {
    const char* File;
    const char* Expected;
    int Major;
  } cases[] = {
      {"royal92.ged", "ANSEL", 0},
      {"tgc55c.ged", "ANSEL", 5},
      {"tgc551.ged", "ANSEL", 5},
      {"uspres_ibmpc.ged", "code page 437 (declared IBMPC)", 0},
      {"irishkings.ged", "Windows-1252 (declared ANSI)", 5},
      {"wikigods.ged", "none declared, read as UTF-8", 5},
      {"pres2020.ged", "UTF-8", 5},
      {"maximal70.ged", "UTF-8", 7},
      {"willis16le.ged", "UTF-16", 0},
      {"555sample16be.ged", "UTF-16", 0},
      {"allged.ged", "ASCII", 5},
  };
  std::string missing;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    // One name is passed per call so that each file meets its own row's expectations. The lambda
    // may capture by reference because ForEachRealFile runs it before returning.
    tagmetry::test::AddMissing(missing, tagmetry::test::ForEachRealFile({c.File}, [&](const std::filesystem::path& file) {
      const std::string path = file.string();
      const TFileCharset cs = tagmetry::ReadFileCharset(path);
      EXPECT_EQ(tagmetry::DescribeCharset(cs, path), c.Expected);
      EXPECT_EQ(cs.GedcomMajor(), c.Major);
    }));
  }
  // Skipping only after the loop lets every file that was found be checked first. An expectation
  // that failed there still fails the test.
  if (!missing.empty()) GTEST_SKIP() << missing;
}

}  // namespace
