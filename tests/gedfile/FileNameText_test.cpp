#include "FileNameText.h"

#include <gtest/gtest.h>

namespace tagmetry {
namespace {

TEST(FileNameText, DecodedInTheLocaleSetWithEscapes) {
  const struct {
    std::string Charset;
    std::string Name;
    std::string Text;
  } cases[] = {
      {"UTF-8", "bad\xFF\xFE.ged", "bad\\xFF\\xFE.ged"},
      {"UTF-8", "caf\xC3\xA9.ged", "caf\xC3\xA9.ged"},
      // Cut, overlong and surrogate sequences do not decode: each byte escaped.
      {"UTF-8", "a\xC3", "a\\xC3"},
      {"UTF-8", "\xC0\xAF" "x", "\\xC0\\xAFx"},
      {"UTF-8", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"UTF-8", "\xE2\x82\xAC\xE2\x82", "\xE2\x82\xAC\\xE2\\x82"},
      {"UTF-8", "new\nline\x7F", "new\\x0Aline\\x7F"},
      {"UTF-8", "back\\slash", "back\\slash"},
      // No locale set: file names are UTF-8 all the same.
      {"ANSI_X3.4-1968", "caf\xC3\xA9\xFF", "caf\xC3\xA9\\xFF"},
      {"", "\xFF", "\\xFF"},
      {"ISO-8859-15", "caf\xE9\xA4", "caf\xC3\xA9\xE2\x82\xAC"},
      {"ISO-8859-15", "tab\t", "tab\\x09"},
      // Shift_JIS: a lead byte without its second byte does not decode.
      {"SHIFT_JIS", "\x93\xfa.ged\x93", "\xE6\x97\xA5.ged\\x93"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Charset + " " + c.Text);
    EXPECT_EQ(FileNameText(c.Name, c.Charset), c.Text);
  }
}

}  // namespace
}  // namespace tagmetry
