// Turns a file's bytes into UTF-8 for everything shown or written as text.
// One decoder per file, made from the character set its header declares;
// counting never decodes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Charset.h"

namespace tagmetry {

class TTextDecoder {
 public:
  // A file without a CHAR line: UTF-8 when valid, else Windows-1252.
  TTextDecoder() = default;
  explicit TTextDecoder(TCharset charset) : FCharset(charset) {}

  TCharset Charset() const { return FCharset; }

  // ASCII stands as it is; a text of valid UTF-8 holding a multibyte sequence
  // is read as UTF-8 whatever the file declares (so is one whose only fault is
  // a sequence cut short at its end, which becomes U+FFFD); anything else is
  // read in the file's set, a byte the set does not define becoming U+FFFD.
  std::string Text(std::string_view bytes) const;
  // A text cut to a number of bytes: a character the cut split is left out
  // (an unfinished UTF-8 sequence, ANSEL diacritics without their letter).
  std::string CutText(std::string_view bytes) const;
  // A statistics key (INDI.BIRT.DATE,V): each tag on its own, those of
  // `tagBytes` bytes or more read as cut texts.
  std::string PathText(std::string_view path, std::size_t tagBytes) const;
  // The bytes read in the file's own set, whatever they are: how Text reads
  // a text that is not UTF-8 (TTextStream reads a long one so, piece by piece).
  std::string Declared(std::string_view bytes) const;

 private:

  TCharset FCharset = TCharset::Undeclared;
};

}  // namespace tagmetry
