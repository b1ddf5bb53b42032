// The character sets a GEDCOM file can be written in, as far as reading its
// texts is concerned.
#pragma once

#include <string>
#include <string_view>

namespace tagmetry {

enum class TCharset {
  Undeclared,  // no CHAR line: UTF-8 when valid, else Windows-1252
  Unknown,     // a CHAR value we do not know: read like Undeclared
  Utf8,
  Utf16,       // UTF-16 or UTF-32; the reader refuses such files
  Ascii,       // bytes above 127 read like Undeclared
  Ansel,
  Windows1252,
  Cp437,
  MacRoman,
  Latin1,
};

// The set a `1 CHAR` value names (case and surrounding blanks ignored);
// Unknown for a value not listed, Undeclared for an empty one.
TCharset CharsetFromDeclared(std::string_view value);

// Name for people: "UTF-8", "ANSEL", "code page 437", ...
const char* CharsetName(TCharset charset);

}  // namespace tagmetry
