// The streaming reader against the plain reading of the whole text, for every
// small block size and the real ones: runs of empty lines longer than a block,
// LF, CR LF and CR line ends falling on every block boundary, lines longer
// than a block, and values kept whole or cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GedFile.h"
#include "LineBlocks.h"
#include "PlainReading.h"
#include "ReadGed.h"
#include "TestSupport.h"

using tagmetry::TGedFile;
using tagmetry::TReadGed;
using tagmetry::fuzz::ReadPlainly;
using tagmetry::fuzz::ReadStreamed;
using tagmetry::test::TempFile;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// A record whose lines stand between runs of empty lines of growing length,
// with continuation lines among them.
std::string WithEmptyRuns(const std::string& eol, bool finalEol) {
  std::string s = "0 HEAD" + eol + "0 @I1@ INDI" + eol + "1 NOTE first" + eol;
  s += Repeat(eol, 40) + "2 CONT second" + eol + Repeat(eol, 3) + "2 CONC +third+" + eol;
  s += Repeat(eol, 90) + "2 CONT +" + eol + eol + "1 NAME Joe /X/" + eol;
  s += Repeat(eol, 200) + "0 @F1@ FAM" + eol + "1 HUSB @I1@" + eol + eol + "0 TRLR";
  return finalEol ? s + eol + eol : s;
}

std::vector<std::size_t> BlockSizes() {
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n <= 300; ++n) sizes.push_back(n);
  sizes.push_back(std::size_t{256} << 10);
  sizes.push_back(tagmetry::TLineBlocks::kBlockBytes);
  return sizes;
}

TEST(BlockSizes, EveryBlockSizeReadsAsThePlainReading) {
  struct Case {
    const char* Name;
    std::string Text;
    bool Mark;
  };
  const std::vector<Case> cases = {
      {"LF", WithEmptyRuns("\n", true), false},
      {"CR LF", WithEmptyRuns("\r\n", true), false},
      {"CR", WithEmptyRuns("\r", true), false},
      {"CR LF, no final line end", WithEmptyRuns("\r\n", false), false},
      {"CR, no final line end", WithEmptyRuns("\r", false), false},
      // CR LF and lone CRs side by side: "\r\r\n" is two line ends, "\n\r" two.
      {"mixed", "0 HEAD\r\r\n1 NOTE a\n\r\r\n\r2 CONT b\r\n\n\r\r" + Repeat("\r\n\r", 30) +
                    "2 CONC c\r0 TRLR\r\n",
       false},
      {"byte-order mark", "\xEF\xBB\xBF" + WithEmptyRuns("\r\n", true), true},
      {"only empty lines", Repeat("\r\n\r\n\r", 50), false},
      // Lines longer than the blocks: heads of every length, values ending in
      // '+' that continuation lines take back, links known by their ends.
      {"long lines", "0 HEAD\r\n0 @" + std::string(150, 'I') + "@ INDI\r\n1 NOTE " + std::string(400, 'x') +
                         "++\r\n2 CONT\r\n2 CONT +\r\n2 CONC @\n1 ASSO @" + std::string(300, 'a') +
                         "@\r1 " + std::string(200, 'T') + "\r\n" + std::string(90, ' ') +
                         std::string(90, 'c') + "\n1 NOTE" + std::string(250, ' ') + "v\n0 TRLR",
       false},
      // Continuation text that begins with digits: a level past 6 is text.
      {"long continuation text", "0 @N1@ NOTE a\n10 CHAR " + std::string(300, 'u') + "\n9" +
                                     std::string(100, '9') + "\rONC +\r\n0 TRLR",
       false},
      {"a long line first", "\xEF\xBB\xBF" "0 HEAD " + std::string(333, 'h') + "\r", true},
      // The mark is the file's one line, without a line end.
      {"byte-order mark alone", "\xEF\xBB\xBF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFile f(c.Text);
    TGedFile file(f.Path());
    for (std::size_t keep : {tagmetry::fuzz::kWholeValues, std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
      const auto plain = ReadPlainly(c.Text, c.Mark, keep);
      for (std::size_t blockBytes : BlockSizes()) {
        EXPECT_EQ(ReadStreamed(file, 0, file.Size(), blockBytes, c.Mark, 0, keep), plain)
            << blockBytes << " bytes a block, values kept to " << keep << " bytes";
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(BlockSizes, PlainReadingOfTheSample) {
  // The yardstick itself, on one text read by hand.
  const auto plain = ReadPlainly("0 HEAD\r\n\r\n1 NOTE a+\r2 CONT b\n2 CONC c\n\n0 TRLR", false);
  const std::vector<tagmetry::fuzz::TPlainLine> expected = {
      {0, "", "HEAD", "", 1, 0, 0}, {1, "", "NOTE", "abc", 3, 3, 'c', {1}}, {0, "", "TRLR", "", 7, 0, 0}};
  EXPECT_EQ(plain.Lines, expected);
  EXPECT_EQ(plain.PhysicalLines, 7);
}

// Empty lines longer than the real blocks, read by the whole-file reader.
TEST(BlockSizes, LineBeforeMegabytesOfEmptyLinesKeepsItsTexts) {
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(static_cast<int>(eol.size()));
    const std::string text = "0 HEAD" + eol + "0 @I1@ INDI" + eol + "1 NOTE first" + eol +
                             Repeat(eol, (3 << 20) / static_cast<int>(eol.size())) +
                             "1 NAME Joe /X/" + eol;
    TempFile f(text);
    TReadGed r(f.Path());
    std::vector<std::string> lines;
    while (r.NextLine())
      lines.push_back(std::to_string(r.Level) + "|" + std::string(r.XRef) + "|" + std::string(r.Tag) +
                      "|" + std::string(r.Value));
    EXPECT_EQ(lines, (std::vector<std::string>{"0||HEAD|", "0|I1|INDI|", "1||NOTE|first",
                                               "1||NAME|Joe /X/"}));
  }
}

}  // namespace
