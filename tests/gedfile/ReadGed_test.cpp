/*
 * Feeds small texts to TReadGed through temporary files and compares the logical lines it hands
 * out with expected ones. A logical line has a level, a label, a tag and a value, with
 * continuation lines already joined into the value. ReadAll drives the reader where lines are
 * compared; other tests hold the reader themselves, because dropped pluses, bytes covered and
 * counts of unusual lines are read from it after NextLine. Files that are not readable text are
 * refused by the constructor, before a line is asked for.
 */
#include "ReadGed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"

using tagmetry::EFileError;
using tagmetry::EFileIOError;
using tagmetry::TReadGed;
using tagmetry::test::TempFile;

namespace {

// An owned copy of what the reader shows for one logical line. The defaulted comparison covers all
// four members, so a wrong level or label fails a test as a wrong value does.
struct Line {
  int Level;
  std::string XRef, Tag, Value;
  bool operator==(const Line&) const = default;
};

// GoogleTest prints a Line through this operator when a comparison fails; the brackets make empty
// parts and spaces at the edges visible.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << l.Level << " [" << l.XRef << "] [" << l.Tag << "] [" << l.Value << "]";
}

// Copies the parts of each line into strings, so the result outlives both the reader and the
// temporary file, which end with this function.
std::vector<Line> ReadAll(const std::string& content) {
  TempFile f(content);
  TReadGed r(f.Path());
  std::vector<Line> lines;
  while (r.NextLine())
    lines.push_back({r.Level, std::string(r.XRef), std::string(r.Tag), std::string(r.Value)});
  // Asking again after the end must give false again, not start over or fail.
  EXPECT_FALSE(r.NextLine());
  return lines;
}

struct SplitCase {
  const char* Physical;
  Line Expected;
};

class SplitLine : public testing::TestWithParam<SplitCase> {};

// The line under test is the first in its file, so text that would continue a line above has
// nothing to join and comes out as a line of its own: level 2, tag CONT.
TEST_P(SplitLine, SplitsOnePhysicalLine) {
  const auto& c = GetParam();
  auto lines = ReadAll(std::string(c.Physical) + "\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], c.Expected);
}

// Levels run from 0 to 6: "6 TAG x" is split, while "7 TAG x" is kept whole as text. Spaces before
// the number are skipped, but a tab there makes the line text. One space ends the tag and further
// ones belong to the value, so "2 DATE  1 JAN 1900" gives " 1 JAN 1900". A closed label may hold a
// space, as "I 1" does.
INSTANTIATE_TEST_SUITE_P(
    Examples, SplitLine,
    testing::Values(
        SplitCase{"0 @I1@ INDI", {0, "I1", "INDI", ""}},
        SplitCase{"1 FAMC @F1@", {1, "", "FAMC", "@F1@"}},
        SplitCase{"   1 NAME Ann /Lee/", {1, "", "NAME", "Ann /Lee/"}},
        SplitCase{"2 DATE  1 JAN 1900", {2, "", "DATE", " 1 JAN 1900"}},
        SplitCase{"1NAME Ann", {1, "", "NAME", "Ann"}},
        SplitCase{"some free text", {2, "", "CONT", "some free text"}},
        SplitCase{"9 DATE 1900", {2, "", "CONT", "9 DATE 1900"}},
        SplitCase{"   ", {2, "", "CONT", ""}},
        SplitCase{"1", {1, "", "", ""}},
        // A label without its closing "@" ends at the first space.
        SplitCase{"0 @I1 INDI", {0, "I1", "INDI", ""}},
        SplitCase{"1 @N1 NOTE some text", {1, "N1", "NOTE", "some text"}},
        SplitCase{"0 @I1", {0, "I1", "", ""}},
        SplitCase{"0 @", {0, "", "", ""}},
        SplitCase{"6 TAG x", {6, "", "TAG", "x"}},
        SplitCase{"7 TAG x", {2, "", "CONT", "7 TAG x"}},
        SplitCase{"\t1 NAME x", {2, "", "CONT", "\t1 NAME x"}},
        SplitCase{"1 NAME trailing  ", {1, "", "NAME", "trailing  "}},
        SplitCase{"0 @I 1@ INDI", {0, "I 1", "INDI", ""}},
        SplitCase{"0 @@ NOTE x", {0, "", "NOTE", "x"}},
        // Digits too large for an integer are text, never an error.
        SplitCase{"1234567890123456789012345678901234567890 NAME x",
                  {2, "", "CONT", "1234567890123456789012345678901234567890 NAME x"}},
        SplitCase{"2147483648 X", {2, "", "CONT", "2147483648 X"}},
        SplitCase{"0000000001 NAME y", {1, "", "NAME", "y"}}));

// CONT adds a CR and its text, CONC adds its text alone. A '+' at the end of the value before CONT
// is dropped together with the CR, so "abc+" and "def" give "abcdef"; before CONC it stays. A CONT
// whose whole text is "+" adds no plus. "Cont" is not a continuation tag, so it starts a new line
// and leaves the value at "a".
TEST(ReadGed, JoinsContinuationLines) {
  struct Case {
    const char* Name;
    std::string Content;
    std::string Value;
  } cases[] = {
      {"cont", "0 NOTE abc\n1 CONT def\n", "abc\rdef"},
      {"plus then cont", "0 NOTE abc+\n1 CONT def\n", "abcdef"},
      {"plus then conc", "0 NOTE abc+\n1 CONC def\n", "abc+def"},
      {"cont plus", "0 NOTE abc\n1 CONT +\n", "abc\r"},
      {"plus then cont plus", "0 NOTE abc+\n1 CONT +\n", "abc"},
      {"free text line", "0 NOTE abc\n  more words\n", "abc\rmore words"},
      {"conc", "0 NOTE ab\n1 CONC cd\n2 CONC ef\n", "abcdef"},
      {"empty start", "0 NOTE\n1 CONT x\n", "\rx"},
      {"case matters", "0 NOTE a\n1 Cont b\n", "a"},
  };
  for (const auto& c : cases) {
    auto lines = ReadAll(c.Content);
    ASSERT_FALSE(lines.empty()) << c.Name;
    EXPECT_EQ(lines[0].Value, c.Value) << c.Name;
  }
}

// Where each rule dropped a '+', in the joined value's bytes, whether the
// value is kept whole or cut to its first bytes.
TEST(ReadGed, TellsWhereAPlusWasDropped) {
  using Drops = std::vector<std::int64_t>;
  // In the chain, "a+" loses its plus at 1 before CONT; "b+" keeps its own before CONC, making
  // "ab+c+", whose last plus goes at 4 before the next CONT. Two drops at one place are listed
  // once, as "abc+" followed by CONT "+" shows with 3.
  const struct {
    const char* Name;
    std::string Content;
    Drops First, Second;  // of the first two lines
  } cases[] = {
      {"plus then cont", "0 NOTE abc+\n1 CONT def\n0 TRLR\n", {3}, {}},
      {"plus then conc", "0 NOTE abc+\n1 CONC def\n0 TRLR\n", {}, {}},
      {"cont plus", "0 NOTE abc\n1 CONT +\n0 TRLR\n", {4}, {}},
      {"both at one place", "0 NOTE abc+\n1 CONT +\n0 TRLR\n", {3}, {}},
      {"a chain", "0 NOTE a+\n1 CONT b+\n1 CONC c+\n1 CONT d\n0 NOTE e+\n", {1, 4}, {}},
      {"two pluses lose one", "0 NOTE a++\n1 CONT b\n0 NOTE c\n1 CONT d+\n", {2}, {}},
      {"the next line has its own", "0 NOTE a+\n1 CONT b\n0 NOTE c+\n1 CONT d\n", {1}, {1}},
      {"no continuation", "0 NOTE a+\n0 NOTE b\n", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFile f(c.Content);
    // With 2 bytes kept, drops at 3 and 4 lie beyond the kept part, so places must be counted in
    // the full joined value and not in the cut one.
    for (std::size_t keep : {std::size_t{1000}, std::size_t{2}}) {
      TReadGed r(f.Path());
      r.KeepValueBytes(keep);
      ASSERT_TRUE(r.NextLine());
      EXPECT_EQ(r.PlusDrops(), c.First) << keep;
      ASSERT_TRUE(r.NextLine());
      // The list belongs to the current line: NextLine must start it afresh, or the drops of the
      // first line would show up here.
      EXPECT_EQ(r.PlusDrops(), c.Second) << keep;
    }
  }
}

TEST(ReadGed, LineEndsAndEmptyLines) {
  const std::vector<Line> expected = {{0, "", "HEAD", ""}, {1, "", "SOUR", "x"}, {0, "", "TRLR", ""}};
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    std::string s = std::string("0 HEAD") + eol + eol + "1 SOUR x" + eol + "0 TRLR" + eol + eol + eol;
    EXPECT_EQ(ReadAll(s), expected) << "line end " << int(eol[0]);
  }
  // LF followed by CR is two line ends, not one, and the empty line between them is skipped. The
  // last line needs no line end.
  EXPECT_EQ(ReadAll("0 HEAD\n\r1 SOUR x\r\r0 TRLR"), expected);
  EXPECT_TRUE(ReadAll("\n\n\r\n\r").empty());
  EXPECT_TRUE(ReadAll("").empty());
}

// With no line above to join, the first CONT stands as a line of level 1 and then takes the CONC
// after it, giving "ab".
TEST(ReadGed, ContinuationFirstInFileIsALineOfItsOwn) {
  auto lines = ReadAll("1 CONT a\n1 CONC b\n0 HEAD\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (Line{1, "", "CONT", "ab"}));
}

TEST(ReadGed, ByteOrderMarks) {
  EXPECT_EQ(ReadAll("\xEF\xBB\xBF" "0 HEAD\n"), (std::vector<Line>{{0, "", "HEAD", ""}}));
  // A mark is all three bytes: two of them are text like any other, as the
  // header's character set is read.
  const auto two = ReadAll("\xEF\xBBX0 HEAD\n");
  ASSERT_EQ(two.size(), 1u);
  EXPECT_NE(two[0], (Line{0, "", "HEAD", ""}));
  // The two stray bytes form a text line of their own, and HEAD after them is still split as
  // usual.
  EXPECT_EQ(ReadAll("\xEF\xBB\n0 HEAD\n").size(), 2u);

  // The lengths are passed because a zero byte would otherwise end the string. The last literal is
  // in two parts since "\00" would be read as a single octal escape.
  for (std::string start : {std::string("\xFF\xFE"), std::string("\xFE\xFF"),
                            std::string("0\0", 2), std::string("\0" "0", 2)}) {
    TempFile f(start + std::string("x\0y\0", 4));
    try {
      TReadGed r(f.Path());
      ADD_FAILURE() << "UTF-16 file accepted";
    } catch (const EFileError& e) {
      EXPECT_STREQ(e.what(), "File is in UTF-16 - cannot read");
    }
  }
}

// An empty file has no bytes to divide by, and still counts as wholly read. A lone "0" without a
// line end is a line with a level and nothing else.
TEST(ReadGed, ShortFilesAreReadLikeAnyOther) {
  TempFile empty("");
  TReadGed r(empty.Path());
  EXPECT_FALSE(r.NextLine());
  EXPECT_EQ(r.PercentDone(), 100);

  auto one = ReadAll("0");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (Line{0, "", "", ""}));
}

// A file of zero bytes holds no text in any encoding: it is no GEDCOM file,
// not one in UTF-16. A sparse file's holes are not read to say so.
TEST(ReadGed, ZeroBytesAreNoText) {
  const std::string none = "not a GEDCOM file, it is empty of text (only zero bytes)";
  const std::string begins = "not a GEDCOM file, it begins with zero bytes";
  struct Case {
    std::string Content;
    std::int64_t SparseSize;  // grown to this size with a hole, when not 0
    bool TextAtEnd;           // a line written at the end of the hole
    std::string Says;
  } cases[] = {
      {std::string(100, '\0'), 0, false, none},
      {std::string(1, '\0'), 0, false, none},
      {std::string(4, '\0') + "0 HEAD\n", 0, false, begins},
      {std::string(4, '\0'), std::int64_t{1} << 30, true, begins},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Content.size());
    TempFile f(c.Content);
    if (c.SparseSize > 0) std::filesystem::resize_file(f.Path(), static_cast<std::uintmax_t>(c.SparseSize));
    if (c.TextAtEnd) {
      std::fstream out(f.Path(), std::ios::in | std::ios::out | std::ios::binary);
      // "0 TRLR\n" is 7 bytes, so it ends exactly at the file's size. Opening for both input and
      // output keeps the content, where output alone would truncate it. The text at the end turns
      // the expected message from "only zero bytes" to "begins with zero bytes".
      out.seekp(c.SparseSize - 7) << "0 TRLR\n";
    }
    try {
      TReadGed r(f.Path());
      ADD_FAILURE() << "read as text";
    } catch (const EFileIOError& e) {
      // Zero bytes are reported as an EFileIOError that names the file, unlike UTF-16, whose
      // EFileError carries the bare message.
      EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + f.Path() + "\": " + c.Says);
    }
  }
}

TEST(ReadGed, MissingOrUnreadableFileNamesFileAndReason) {
  TempFile f("0 HEAD\n");
  const std::string missing = f.Path() + ".nothere";
  try {
    TReadGed r(missing);
    ADD_FAILURE() << "no error";
  } catch (const EFileIOError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
  }
  // A directory exists, so the missing-file error does not cover it; it must be refused all the
  // same.
  const std::string dir = std::filesystem::path(f.Path()).parent_path().string();
  EXPECT_THROW(TReadGed r(dir), EFileIOError);
}

TEST(ReadGed, PercentDoneIsTheBytesTheLinesCover) {
  std::string s;
  for (int i = 0; i < 200; ++i) s += (i == 0 ? "0 HEAD\n" : "1 NOTE x\n");
  TempFile f(s);
  TReadGed r(f.Path());
  EXPECT_EQ(r.PercentDone(), 0);
  ASSERT_TRUE(r.NextLine());
  // The reader has to see the next line before it knows that the first has no continuation, hence
  // 7 + 9 bytes. Of 1798 in all that is under one percent, and rounds down to 0.
  EXPECT_EQ(r.BytesConsumed(), 16);  // two lines: one read ahead
  EXPECT_EQ(r.PercentDone(), 0);
  while (r.NextLine()) {
  }
  EXPECT_EQ(r.PercentDone(), 100);

  // Empty lines and both bytes of CR LF are covered; a part of a file counts its own range.
  TempFile g("0 A\r\n\r\n0 B\r\n\n");
  TReadGed q(g.Path());
  ASSERT_TRUE(q.NextLine());
  // The first line takes 5 bytes, the empty one 2 and the line read ahead 5, so 12 of 13 are
  // covered: 92 percent. The last LF is still to come.
  EXPECT_EQ(q.BytesConsumed(), 12);
  EXPECT_EQ(q.PercentDone(), 92);
  tagmetry::TGedFile file(g.Path());
  // Offset 7 is where "0 B" starts. Nothing follows that line but an empty one, so looking ahead
  // reaches the end of the range with the first call.
  TReadGed part(file, 7, file.Size(), 16);
  ASSERT_TRUE(part.NextLine());
  EXPECT_EQ(part.PercentDone(), 100);
}

TEST(ReadGed, LastLineTrlrFollowedByEmptyLines) {
  auto lines = ReadAll("0 HEAD\n0 TRLR\n\n\n\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], (Line{0, "", "TRLR", ""}));
}

}  // namespace

// A line numbered deeper than the last level is read as text of the line
// above, and a label without its closing "@" up to the first space; both are
// counted, with the physical line of the first, however the file is cut into
// blocks.
TEST(ReadGed, CountsLinesReadInAnUnusualWay) {
  // Both lines are longer than the 64-byte block used below, so finding the level, or finding that
  // no "@" closes the label, must work across block ends.
  const std::string longDeep = "9 NOTE " + std::string(300, 'x') + "\n";
  const std::string longUnclosed = "1 @N1 NOTE " + std::string(300, 'y') + "\n";
  const struct {
    const char* Name;
    std::string Text;
    std::int64_t Deep, First;
    std::int64_t Unclosed = 0, FirstUnclosed = 0;
  } cases[] = {
      {"level 7 under a link", "0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n7 PAGE 12\n", 1, 4},
      {"several, blank line before", "0 HEAD\n\n1 NOTE a\n8 x\n 12 y\n6 DEEPEST z\n7 w\n", 3, 4},
      {"a number too big for a level", "0 HEAD\n1 NOTE a\n99999999999999999999 x\n", 1, 3},
      {"text without a number is no level", "0 HEAD\n1 NOTE a\nplain text\n6 X\n", 0, 0},
      {"first line", "7 X\n0 HEAD\n", 1, 1},
      {"CR line ends", "0 HEAD\r1 NOTE a\r7 b\r7 c\r", 2, 3},
      {"a long line", "0 HEAD\n1 NOTE a\n" + longDeep + longDeep, 2, 3},
      {"unclosed labels", "0 HEAD\n0 @I1@ INDI\n0 @I2 INDI\n1 @N1 NOTE x\n", 0, 0, 2, 3},
      {"an unclosed label on a long line", "0 HEAD\n" + longUnclosed, 0, 0, 1, 2},
      {"a label closed far along a long line", "0 HEAD\n0 @N " + std::string(300, 'x') + "@ NOTE v\n", 0, 0, 0, 0},
      // Continuation text keeps its reading, and is not counted.
      {"text that begins with @", "0 HEAD\n1 NOTE a\n@home\n", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFile f(c.Text);
    for (std::size_t block : {std::size_t{64}, tagmetry::TLineBlocks::kBlockBytes}) {
      tagmetry::TGedFile file(f.Path());
      TReadGed r(file, 0, file.Size(), block);
      // The counts build up as lines are read, so the file is read to its end before they are
      // compared.
      while (r.NextLine()) {
      }
      EXPECT_EQ(r.DeepLines().Count, c.Deep) << block;
      EXPECT_EQ(r.DeepLines().First, c.First) << block;
      EXPECT_EQ(r.UnclosedLabels().Count, c.Unclosed) << block;
      EXPECT_EQ(r.UnclosedLabels().First, c.FirstUnclosed) << block;
    }
  }
}
