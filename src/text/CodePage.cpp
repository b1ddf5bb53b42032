/*
 * Builds a table of the code points of bytes 0x80 to 0xFF for each supported code page by putting
 * every byte through iconv on its own. The tables are function statics, all filled on the first
 * call whichever set is asked for, and later calls only pick one by reference.
 */
#include "CodePage.h"

#include <iconv.h>

namespace tagmetry {

namespace {

using THigh = std::array<char32_t, 128>;

THigh Build(const char* iconvName) {
  THigh table;
  table.fill(0xFFFD);
  iconv_t cd = iconv_open("UTF-32LE", iconvName);
  // A set that iconv does not offer keeps U+FFFD in every place instead of raising an error.
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    char in = static_cast<char>(b);
    // Room for two code points, so that a byte yielding a second one leaves outLeft at 0 instead
    // of 4 and is rejected.
    unsigned char out[8] = {};
    char* pin = &in;
    char* pout = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // One byte must give exactly one code point; anything else is undefined.
    if (iconv(cd, &pin, &inLeft, &pout, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
        outLeft == sizeof out - 4)
      table[b - 0x80] = static_cast<char32_t>(std::uint32_t{out[0]} | (std::uint32_t{out[1]} << 8) |
                                              (std::uint32_t{out[2]} << 16) | (std::uint32_t{out[3]} << 24));
  }
  iconv_close(cd);
  return table;
}

}  // namespace

const std::array<char32_t, 128>& CodePageHigh(TCharset charset) {
  static const THigh cp1252 = Build("CP1252");
  static const THigh cp437 = Build("CP437");
  static const THigh mac = Build("MACINTOSH");
  static const THigh latin1 = Build("ISO-8859-1");
  static const THigh none = [] {
    THigh t;
    t.fill(0xFFFD);
    return t;
  }();
  switch (charset) {
    case TCharset::Windows1252: return cp1252;
    case TCharset::Cp437: return cp437;
    case TCharset::MacRoman: return mac;
    case TCharset::Latin1: return latin1;
    default: return none;
  }
}

}  // namespace tagmetry
