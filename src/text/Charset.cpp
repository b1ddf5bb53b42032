/*
 * Maps the spellings of a header's character set onto TCharset values, and those values onto names
 * for people. The two directions are not inverses: IBMPC becomes Cp437, which is shown as "code
 * page 437", a name the list itself does not accept.
 */
#include "Charset.h"

#include <array>
#include <utility>

#include "ByteText.h"

namespace tagmetry {

TCharset CharsetFromDeclared(std::string_view value) {
  // Blanks go only at the two ends; inside a name they count, so "IBM PC" matches while the same
  // words with two spaces between them give Unknown.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  if (value.empty()) return TCharset::Undeclared;
  // The size is part of the type: an added entry does not compile until 18 is raised too.
  static constexpr std::array<std::pair<std::string_view, TCharset>, 18> kNames{{
      {"UTF-8", TCharset::Utf8},
      {"UTF8", TCharset::Utf8},
      {"UNICODE", TCharset::Utf16},
      {"ANSEL", TCharset::Ansel},
      {"ASCII", TCharset::Ascii},
      {"ANSI", TCharset::Windows1252},
      {"WINDOWS-1252", TCharset::Windows1252},
      {"WINDOWS1252", TCharset::Windows1252},
      {"CP1252", TCharset::Windows1252},
      {"IBM WINDOWS", TCharset::Windows1252},
      {"IBMPC", TCharset::Cp437},
      {"IBM PC", TCharset::Cp437},
      {"IBM DOS", TCharset::Cp437},
      {"MACINTOSH", TCharset::MacRoman},
      {"ISO-8859-1", TCharset::Latin1},
      {"ISO8859-1", TCharset::Latin1},
      {"LATIN1", TCharset::Latin1},
      {"LATIN-1", TCharset::Latin1},
  }};
  for (const auto& [name, charset] : kNames)
    if (EqualNoCase(value, name)) return charset;
  return TCharset::Unknown;
}

const char* CharsetName(TCharset charset) {
  // DescribeCharset compares these names with the declared value, so changing one also changes
  // when "(declared ...)" is added.
  switch (charset) {
    case TCharset::Undeclared: return "none";
    case TCharset::Unknown: return "unknown";
    case TCharset::Utf8: return "UTF-8";
    case TCharset::Utf16: return "UTF-16";
    case TCharset::Ascii: return "ASCII";
    case TCharset::Ansel: return "ANSEL";
    case TCharset::Windows1252: return "Windows-1252";
    case TCharset::Cp437: return "code page 437";
    case TCharset::MacRoman: return "Mac Roman";
    case TCharset::Latin1: return "ISO-8859-1";
  }
  return "unknown";
}

}  // namespace tagmetry
