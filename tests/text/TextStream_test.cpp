// A text decoded in pieces (TTextStream) against the same text decoded whole
// (TTextDecoder::Text), cut at every piece size: UTF-8 sequences of every
// length, ANSEL diacritics before their letters, the single-byte sets, and
// texts whose reading (UTF-8 or the declared set) only their end decides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextDecoder.h"
#include "TextStream.h"

using tagmetry::TCharset;
using tagmetry::TTextDecoder;
using tagmetry::TTextStream;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// What one run of Streamed saw: the text put together from all output, and what it cost to get it.
struct TStreamed {
  std::string Text;
  // 1 when the first Finish succeeded, 2 when the stream asked for the text again.
  int Passes = 1;
  // Largest HeldBytes seen after an Add, over both passes; a peak inside Add does not show here.
  std::size_t MostHeld = 0;
};

// `text` handed over in pieces of `pieceBytes`, again when the stream asks.
TStreamed Streamed(const TTextDecoder& decoder, const std::string& text, std::size_t pieceBytes,
                   std::size_t holdBytes) {
  TStreamed r;
  // The output is appended and never cleared between passes, so a stream that needs a second pass
  // must not send again what it sent in the first, or the text would not match.
  TTextStream stream(decoder, [&](std::string_view utf8) { r.Text.append(utf8); }, holdBytes);
  auto pass = [&] {
    // The last piece may be shorter, as substr stops at the end of the text. pieceBytes must not
    // be 0, or the loop would not advance. An empty text gives no Add at all, only Finish.
    for (std::size_t at = 0; at < text.size(); at += pieceBytes) {
      stream.Add(std::string_view(text).substr(at, pieceBytes));
      r.MostHeld = std::max(r.MostHeld, stream.HeldBytes());
    }
  };
  pass();
  // False means the reading could not be settled within the bytes held, so the same bytes are
  // handed over once more from the start. The second Finish must succeed; there is no third pass.
  if (!stream.Finish()) {
    ++r.Passes;
    pass();
    EXPECT_TRUE(stream.Finish());
  }
  return r;
}

// Characters of one, two, three and four bytes, 18 bytes in all, so small pieces cut each sequence
// at each of its inner places.
const std::string kUtf8 = "a\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x98\x80" "d\r\xC3\xA9\xC3\xA9";
// Letters with one and two diacritics before them, spacing letters, a
// diacritic before a space and undefined bytes.
const std::string kAnsel = "Jos\xE2" "e \xE3\xE1" "a\xE8\xE5u\xF2q\xA1\xB2\xB5\xC3\xBE\xBF\xCD\xCE\xCF"
                           "\xE2 x\r\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                           "a\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFEo\xAF\xFC\x80";

// The expected text comes from TTextDecoder::Text, so this test shows that both ways agree; the
// fixed expectations are in TextDecoder_test.cpp.
TEST(TextStream, EveryPieceSizeDecodesAsTheWholeText) {
  struct Case {
    const char* Name;
    TCharset Charset;
    std::string Text;
  };
  std::string everyByte;
  // Starts at 1, leaving out the zero byte. The counter is an int because an 8-bit one could never
  // reach 256 and end the loop.
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::vector<Case> cases = {
      {"UTF-8", TCharset::Utf8, Repeat(kUtf8, 12)},
      {"UTF-8 with stray bytes", TCharset::Utf8, Repeat(kUtf8 + "\xE9 \xE2\x82 \xF0\x9F" "x\x80", 6)},
      {"UTF-8 cut short at the end", TCharset::Utf8, Repeat(kUtf8, 8) + "\xF0\x9F\x98"},
      {"ASCII, cut sequence at the end", TCharset::Utf8, std::string(100, 'a') + "\xE2\x82"},
      {"every byte in a UTF-8 file", TCharset::Utf8, everyByte},
      {"ANSEL", TCharset::Ansel, Repeat(kAnsel, 4)},
      {"ANSEL ending in a diacritic", TCharset::Ansel, Repeat(kAnsel, 3) + "\xE2\xE3"},
      {"ANSEL file, UTF-8 text", TCharset::Ansel, Repeat(kUtf8, 12)},
      {"ANSEL file, UTF-8 cut short at the end", TCharset::Ansel, Repeat(kUtf8, 8) + "\xE2\x82"},
      {"ANSEL file, UTF-8 then ANSEL", TCharset::Ansel, Repeat(kUtf8, 10) + kAnsel},
      {"ANSEL file, ASCII then a lone diacritic", TCharset::Ansel, std::string(90, 'x') + "\xE2"},
      {"every byte in an ANSEL file", TCharset::Ansel, everyByte},
      {"Windows-1252", TCharset::Windows1252, Repeat("caf\xE9 \x80\x81 ", 20)},
      {"Windows-1252 after UTF-8", TCharset::Windows1252, Repeat(kUtf8, 10) + "caf\xE9"},
      {"code page 437", TCharset::Cp437, Repeat("Andr\x82 \x81\xE1\xB0", 20)},
      {"Mac Roman", TCharset::MacRoman, Repeat("Andr\x8E \x87\xA5", 20)},
      {"ISO-8859-1", TCharset::Latin1, Repeat("Andr\xE9 ", 20)},
      {"no set: UTF-8", TCharset::Undeclared, Repeat(kUtf8, 12)},
      {"no set: UTF-8 then a stray byte", TCharset::Undeclared, Repeat(kUtf8, 12) + "\xE9!"},
      {"no set, every byte", TCharset::Undeclared, everyByte},
      {"unknown set", TCharset::Unknown, Repeat("caf\xE9 \xC3\xA9", 20)},
      {"ASCII set", TCharset::Ascii, Repeat("x\x85y", 20)},
      {"all ASCII", TCharset::Ansel, Repeat("Smith /John/\r", 20)},
      {"empty", TCharset::Ansel, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTextDecoder decoder(c.Charset);
    const std::string whole = decoder.Text(c.Text);
    // Holding nothing or only 5 bytes makes these short texts outgrow the limit, so that the path
    // with a second pass is tried as well as the one where the text fits.
    for (std::size_t holdBytes : {std::size_t{0}, std::size_t{5}, TTextStream::kHoldBytes}) {
      // Runs one past the size, so the whole text also comes as a single piece, and the empty text
      // still gets one run (pieceBytes 1).
      for (std::size_t pieceBytes = 1; pieceBytes <= c.Text.size() + 1; ++pieceBytes) {
        EXPECT_EQ(Streamed(decoder, c.Text, pieceBytes, holdBytes).Text, whole)
            << pieceBytes << " bytes a piece, " << holdBytes << " held at most";
        // One mismatch ends the whole test, as the sizes after it would mostly repeat the same
        // long report.
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(TextStream, LongTextIsNotHeldWhole) {
  // 4 MiB in pieces of 64 KiB; those whose reading only the end decides are
  // handed over twice.
  struct Case {
    const char* Name;
    TCharset Charset;
    std::string Text;
    // The exact number of passes expected. ANSEL text that starts with \xE2 and e cannot be UTF-8,
    // so its first bytes settle the reading and one pass is enough; valid UTF-8 in an ANSEL file
    // stays open until the end and takes two.
    int Passes;
  };
  // 4194304 / 18 gives 233016 copies, 16 bytes short of 4 MiB. The cast is there because Repeat
  // counts in int.
  const std::string big = Repeat(kUtf8, (4 << 20) / static_cast<int>(kUtf8.size()));
  const std::vector<Case> cases = {
      {"UTF-8 file", TCharset::Utf8, big + "\xE9", 1},
      {"ANSEL file, UTF-8 text", TCharset::Ansel, big, 2},
      {"ANSEL file, a byte that is not UTF-8 at the end", TCharset::Ansel, big + "\xE9", 2},
      {"ANSEL file, ANSEL text", TCharset::Ansel, "\xE2" "e" + Repeat(kAnsel, 40000), 1},
      {"Windows-1252 file, ASCII", TCharset::Windows1252, std::string(4 << 20, 'a') + "\xE9", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTextDecoder decoder(c.Charset);
    const TStreamed r = Streamed(decoder, c.Text, std::size_t{64} << 10, TTextStream::kHoldBytes);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts of several MiB on a
    // mismatch.
    EXPECT_TRUE(r.Text == decoder.Text(c.Text));
    EXPECT_EQ(r.Passes, c.Passes);
    // The bound depends on the hold limit alone and not on the length of the text, which is what
    // lets long values be shown without keeping them in memory.
    EXPECT_LE(r.MostHeld, 2 * TTextStream::kHoldBytes);
  }
}

}  // namespace
