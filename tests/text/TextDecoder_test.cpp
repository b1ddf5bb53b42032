// Bytes of each character set and the text people must see.
#include <gtest/gtest.h>

#include "TextDecoder.h"

using tagmetry::TCharset;
using tagmetry::TTextDecoder;

namespace {

// One row of the table in the next test. What is used only to label a failure.
struct DecodeCase {
  const char* What;
  // The set the file declares, which need not be the one the bytes are read in: the row that
  // declares ANSEL for Jos\xC3\xA9 expects the UTF-8 reading.
  TCharset Charset;
  // Built from a C literal, so it ends at the first zero byte; a row written this way cannot hold
  // \x00.
  std::string Bytes;
  std::string Expected;  // UTF-8
};

TEST(TextDecoder, ReadsEachSetAsWritten) {
  // A literal is split where the letter after an escape is a hex digit: "\xE1" "a" is two bytes,
  // while "\xE1a" would be one escape too large for a char. ANSEL puts marks before the letter and
  // Unicode after it, so \xE8\xE5u becomes u, diaeresis, macron and composes to U+01D6 (\xC7\x96).
  const DecodeCase cases[] = {
      {"ASCII stands", TCharset::Ansel, "Smith /John/", "Smith /John/"},
      {"ANSEL grave before a", TCharset::Ansel, "\xE1" "a", "\xC3\xA0"},
      {"ANSEL acute in a name", TCharset::Ansel, "Jos\xE2" "e", "Jos\xC3\xA9"},
      {"ANSEL circumflex then grave", TCharset::Ansel, "\xE3\xE1" "a", "\xE1\xBA\xA7"},
      {"ANSEL diaeresis then macron", TCharset::Ansel, "\xE8\xE5u", "\xC7\x96"},
      {"ANSEL macron then diaeresis stay in order", TCharset::Ansel, "\xE5\xE8u", "\xE1\xB9\xBB"},
      {"ANSEL mark without composed form", TCharset::Ansel, "\xF2q", "q\xCC\xA3"},
      {"ANSEL diacritic before a space stands alone", TCharset::Ansel, "\xE2 x", " \xCC\x81x"},
      {"ANSEL diacritic at the end", TCharset::Ansel, "a\xE2", "a \xCC\x81"},
      {"ANSEL spacing letters", TCharset::Ansel, "\xA1\xB2\xB5\xC3 1997", "\xC5\x81\xC3\xB8\xC3\xA6\xC2\xA9 1997"},
      {"ANSEL empty and black box", TCharset::Ansel, "\xBE\xBF", "\xE2\x96\xA1\xE2\x96\xA0"},
      {"ANSEL midline e, midline o, eszett", TCharset::Ansel, "\xCD\xCE\xCF", "eo\xC3\x9F"},
      {"ANSEL undefined bytes", TCharset::Ansel, "a\xAF" "b\xFC" "c\x80", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD"},
      {"declared ANSEL, really UTF-8", TCharset::Ansel, "Jos\xC3\xA9", "Jos\xC3\xA9"},
      {"code page 437", TCharset::Cp437, "Andr\x82 \x81\xE1\xB0", "Andr\xC3\xA9 \xC3\xBC\xC3\x9F\xE2\x96\x91"},
      {"Mac Roman", TCharset::MacRoman, "Andr\x8E \x87\xA5", "Andr\xC3\xA9 \xC3\xA1\xE2\x80\xA2"},
      {"ISO-8859-1", TCharset::Latin1, "Andr\xE9", "Andr\xC3\xA9"},
      {"Windows-1252", TCharset::Windows1252, "\x80 Andr\xE9", "\xE2\x82\xAC Andr\xC3\xA9"},
      {"Windows-1252 undefined byte", TCharset::Windows1252, "a\x81" "b", "a\xEF\xBF\xBD" "b"},
      {"UTF-8 with a stray byte", TCharset::Utf8, "caf\xE9 \xC3\xA9", "caf\xEF\xBF\xBD \xC3\xA9"},
      {"no CHAR: Windows-1252 when not UTF-8", TCharset::Undeclared, "caf\xE9", "caf\xC3\xA9"},
      {"no CHAR: UTF-8 when valid", TCharset::Undeclared, "caf\xC3\xA9", "caf\xC3\xA9"},
      {"ASCII declared, Windows-1252 letters", TCharset::Ascii, "Ma\xF1" "ana", "Ma\xC3\xB1" "ana"},
      {"unknown set read like no CHAR", TCharset::Unknown, "\x80", "\xE2\x82\xAC"},
      {"UTF-8 cut short at the end", TCharset::Ansel, "\xC3\xA9\xE2\x82", "\xC3\xA9\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(TTextDecoder(c.Charset).Text(c.Bytes), c.Expected);
  }
}

// Unlike Text, which shows an incomplete end as U+FFFD or as a mark on an added space, CutText
// drops it. What counts as incomplete depends on the set: \xC3 opens a UTF-8 sequence but is a
// whole letter in Windows-1252, so that row keeps it.
TEST(TextDecoder, CutTextLeavesOutASplitCharacter) {
  // Four bytes in UTF-8, so ten bytes of three emoji are two whole ones (8 bytes) and half of the
  // third, which must go.
  const std::string emoji = "\xF0\x9F\x98\x80";
  const struct {
    const char* What;
    TCharset Charset;
    std::string Bytes;
    std::string Expected;
  } cases[] = {
      {"emoji cut inside the third", TCharset::Undeclared, (emoji + emoji + emoji).substr(0, 10),
       emoji + emoji},
      {"same in a file declared ANSEL", TCharset::Ansel, (emoji + emoji + emoji).substr(0, 10),
       emoji + emoji},
      {"ANSEL diacritic whose letter was cut off", TCharset::Ansel, "NAM\xE2", "NAM"},
      {"Windows-1252 byte is a whole character", TCharset::Windows1252, "ABC\xC3", "ABC\xC3\x83"},
      {"nothing cut", TCharset::Undeclared, "DATE", "DATE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(TTextDecoder(c.Charset).CutText(c.Bytes), c.Expected);
  }
}

TEST(TextDecoder, PathTextReadsEachCutTagOnItsOwn) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  std::string longTag;
  for (int i = 0; i < 8; ++i) longTag += emoji;  // 32 bytes, cut to 30 in a key
  const std::string key = "INDI." + longTag.substr(0, 30) + ".DATE,V";
  // The cut tag holds seven whole emoji (28 bytes) and two bytes of the eighth. Those two must go
  // although more text follows them, so the tag has to be trimmed by itself and not as the end of
  // the whole key.
  EXPECT_EQ(TTextDecoder().PathText(key, 30), "INDI." + longTag.substr(0, 28) + ".DATE,V");
  EXPECT_EQ(TTextDecoder(TCharset::Ansel).PathText("INDI.NOTE,V", 30), "INDI.NOTE,V");
  // Tags shorter than the limit keep their last character: \x82 before the comma is a whole letter
  // in code page 437.
  EXPECT_EQ(TTextDecoder(TCharset::Cp437).PathText("INDI._\x82T\x82,V", 30),
            "INDI._\xC3\xA9T\xC3\xA9,V");
}

}  // namespace
