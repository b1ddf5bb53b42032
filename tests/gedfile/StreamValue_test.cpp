// A line's value handed out in pieces (TReadGed::StreamValue) against the
// plain reading of the whole text, for every small block size and the real
// ones; and a value far longer than a block costs no more than a block.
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
using tagmetry::test::TempFile;

namespace {

// Small sizes put a block end at each place in the short texts, inside tags, labels, CR LF pairs
// and runs of '+'. The two large ones take a whole text in one block.
std::vector<std::size_t> BlockSizes() {
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n <= 300; ++n) sizes.push_back(n);
  sizes.push_back(std::size_t{256} << 10);
  sizes.push_back(tagmetry::TLineBlocks::kBlockBytes);
  return sizes;
}

// Each line's offset as the whole-file reader tells it.
std::vector<std::int64_t> LineOffsets(const std::string& path) {
  // Only offsets are wanted, so values are cut to one byte. Continuation lines are joined to the
  // line above and get no offset of their own.
  TReadGed r(path);
  r.KeepValueBytes(1);
  std::vector<std::int64_t> offsets;
  while (r.NextLine()) offsets.push_back(r.LineOffset);
  return offsets;
}

// Opens a new reader right at the line's offset and streams without calling NextLine first, so the
// value must come out right with no knowledge of the lines before it. Joining the pieces gives the
// value, whatever the places where it was cut.
std::string Streamed(const TGedFile& file, std::int64_t offset, std::size_t blockBytes,
                     std::size_t* largestPiece = nullptr, bool markPlusDrops = false) {
  TReadGed r(file, offset, file.Size(), blockBytes);
  std::string value;
  r.StreamValue(
      [&](std::string_view piece) {
        // An empty value is told by no call at all, not by a call with an empty piece.
        EXPECT_FALSE(piece.empty());
        if (largestPiece) *largestPiece = std::max(*largestPiece, piece.size());
        value.append(piece);
      },
      markPlusDrops);
  return value;
}

struct Case {
  const char* Name;
  std::string Text;
};

// Whether the last '+' of a value stays depends on the tag of the next line, which may lie in a
// later block. The long runs of '+', the blank lines between continuations and the mixed line ends
// put that decision across block ends.
std::vector<Case> Cases() {
  const std::string plus(300, '+');
  return {
      {"continuation lines, LF",
       "0 HEAD\n0 @N1@ NOTE first+\n1 CONT +\n1 CONT x+\n1 CONT\n1 CONC ++\n1 CONT y\n\n\n1 CONC z\n"
       "1 SOUR @S1@\n0 TRLR\n"},
      {"CR LF and CR line ends",
       "0 HEAD\r\n1 NOTE a\r\n2 CONT b+\r2 CONT c\r\n\r\n2 CONC d+\r2 CONC +\r\n1 NAME n\r0 TRLR"},
      {"long lines and chains",
       "0 HEAD\r\n0 @N1@ NOTE " + std::string(400, 'v') + "+\r\n1 CONT " + std::string(350, 'w') +
           "\r\n1 CONC " + plus + "\r\n1 CONT\r\n1 CONT " + plus + "\n1 CONT +\n1 " +
           std::string(200, 'T') + " after\n0 @" + std::string(250, 'I') + "@ INDI " +
           std::string(90, ' ') + std::string(310, 'c') + "\n1 NOTE" + std::string(260, ' ') + "v\n0 TRLR"},
      {"a long line of '+' before CONT", "0 HEAD\n1 NOTE " + plus + "\n2 CONT " + plus + "\n2 CONT q\n"},
      {"the value after a long line", "0 HEAD\n1 NOTE " + std::string(333, 'a') + "\n1 NOTE b\n2 CONC c"},
  };
}

TEST(StreamValue, EveryLineAtEveryBlockSizeGivesThePlainValue) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    TempFile f(c.Text);
    TGedFile file(f.Path());
    const auto plain = ReadPlainly(c.Text, false);
    const auto offsets = LineOffsets(f.Path());
    // The loop below uses one index for both lists, so it may not run when they differ in length.
    ASSERT_EQ(offsets.size(), plain.Lines.size());
    for (std::size_t line = 0; line < offsets.size(); ++line) {
      for (std::size_t blockBytes : BlockSizes()) {
        EXPECT_EQ(Streamed(file, offsets[line], blockBytes), plain.Lines[line].Value)
            << "line " << line << ", " << blockBytes << " bytes a block";
        // There are 302 block sizes for each line; stopping at the first failure keeps the output
        // readable.
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

// The places a '+' was dropped, as the line reader tells them (whole or cut),
// are where a streamed value marks them.
TEST(StreamValue, MarksThePlusDropsTheReaderTells) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    TempFile f(c.Text);
    TGedFile file(f.Path());
    const auto offsets = LineOffsets(f.Path());
    // Both readers advance together, one line per round, so that they stand on the line that
    // offsets[line] points to. The second keeps 5 bytes of a value but must tell the same drops.
    TReadGed whole(f.Path()), cut(f.Path());
    cut.KeepValueBytes(5);
    for (std::size_t line = 0; line < offsets.size(); ++line) {
      ASSERT_TRUE(whole.NextLine());
      ASSERT_TRUE(cut.NextLine());
      EXPECT_EQ(cut.PlusDrops(), whole.PlusDrops()) << "line " << line;
      // The expected text is built from the full value and its list of drops; the streamed one has
      // to place the same marks without having the value whole.
      const std::string marked = tagmetry::WithPlusDrops(whole.Value, whole.PlusDrops(), false);
      for (std::size_t blockBytes : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64},
                                     tagmetry::TLineBlocks::kBlockBytes})
        EXPECT_EQ(Streamed(file, offsets[line], blockBytes, nullptr, true), marked)
            << "line " << line << ", " << blockBytes << " bytes a block";
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(StreamValue, OffsetsSkipTheByteOrderMark) {
  const std::string text = "\xEF\xBB\xBF" "0 HEAD x\r\n1 CONC y\r\n0 TRLR";
  TempFile f(text);
  TGedFile file(f.Path());
  const auto offsets = LineOffsets(f.Path());
  ASSERT_EQ(offsets.size(), 2u);
  // Offsets count from the start of the file, so the first line begins after the 3 bytes of the
  // mark. CONC joins HEAD, which leaves two lines and the value "xy".
  EXPECT_EQ(offsets[0], 3);
  EXPECT_EQ(Streamed(file, offsets[0], 5), "xy");
}

TEST(StreamValue, LongValueIsNotHeldWhole) {
  // A line of 8 MiB and a chain of 8 MiB more, read through 64 KiB blocks.
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  std::string text = "0 HEAD\n0 @N1@ NOTE " + std::string(std::size_t{8} << 20, 'x') + "\n";
  for (int i = 0; i < 1024; ++i) text += "1 CONC " + std::string(std::size_t{8} << 10, 'y') + "\n";
  text += "0 TRLR\n";
  TempFile f(text);
  TGedFile file(f.Path());
  // Offset 7 skips "0 HEAD\n", so the range begins at the NOTE line whose value is streamed.
  TReadGed r(file, 7, file.Size(), kBlock);
  std::size_t size = 0, largest = 0;
  r.StreamValue([&](std::string_view piece) {
    size += piece.size();
    largest = std::max(largest, piece.size());
  });
  // 8 MiB of 'x' and 1024 times 8 KiB of 'y' make 16 MiB exactly, as CONC adds nothing between the
  // parts.
  EXPECT_EQ(size, std::size_t{16} << 20);
  EXPECT_LE(largest, kBlock);
  // Four blocks are 256 KiB, a bound that depends on the block size and not on the 16 MiB of the
  // value.
  EXPECT_LE(r.BufferBytes(), 4 * kBlock);
}

}  // namespace
