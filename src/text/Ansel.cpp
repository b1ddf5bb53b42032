/*
 * Converts ANSEL bytes to UTF-8. One table gives the code point of each high byte, with 0 as the
 * signal that the byte is a combining mark to be looked up in a second table; the converter and
 * the trimming of trailing marks both rely on that signal. The converter writes a letter before
 * its marks and leaves joining them into composed characters to ICU.
 */
#include "Ansel.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <utility>

#include "ByteText.h"

namespace tagmetry {

namespace {

constexpr char32_t kNone = 0xFFFD;

// Code points of 0x80..0xFF; 0 marks the bytes done by kDiacritics.
constexpr std::array<char32_t, 128> kHigh = [] {
  std::array<char32_t, 128> t{};
  for (auto& c : t) c = kNone;
  const std::pair<unsigned, char32_t> spacing[] = {
      {0xA1, 0x0141}, {0xA2, 0x00D8}, {0xA3, 0x0110}, {0xA4, 0x00DE}, {0xA5, 0x00C6},
      {0xA6, 0x0152}, {0xA7, 0x02B9}, {0xA8, 0x00B7}, {0xA9, 0x266D}, {0xAA, 0x00AE},
      {0xAB, 0x00B1}, {0xAC, 0x01A0}, {0xAD, 0x01AF}, {0xAE, 0x02BC}, {0xB0, 0x02BB},
      {0xB1, 0x0142}, {0xB2, 0x00F8}, {0xB3, 0x0111}, {0xB4, 0x00FE}, {0xB5, 0x00E6},
      {0xB6, 0x0153}, {0xB7, 0x02BA}, {0xB8, 0x0131}, {0xB9, 0x00A3}, {0xBA, 0x00F0},
      {0xBC, 0x01A1}, {0xBD, 0x01B0},
      {0xBE, 0x25A1},  // empty box (GEDCOM)
      {0xBF, 0x25A0},  // black box (GEDCOM)
      {0xC0, 0x00B0}, {0xC1, 0x2113}, {0xC2, 0x2117}, {0xC3, 0x00A9}, {0xC4, 0x266F},
      {0xC5, 0x00BF}, {0xC6, 0x00A1}, {0xC7, 0x00DF}, {0xC8, 0x20AC},
      {0xCD, 0x0065},  // midline e (GEDCOM)
      {0xCE, 0x006F},  // midline o (GEDCOM)
      {0xCF, 0x00DF},  // eszett (GEDCOM)
  };
  for (const auto& [b, c] : spacing) t[b - 0x80] = c;
  // The whole range is marked as diacritics first, then 0xFC and 0xFD are taken back. They count
  // as undefined single bytes, so the U+FFFD entries in kDiacritics only keep its index equal to
  // the byte minus 0xE0.
  for (unsigned b = 0xE0; b <= 0xFE; ++b) t[b - 0x80] = 0;
  t[0xFC - 0x80] = kNone;
  t[0xFD - 0x80] = kNone;
  return t;
}();

// Combining marks of 0xE0..0xFE, in that order.
constexpr char32_t kDiacritics[31] = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7
    0x031C, 0x032E, 0xFE22, 0xFE23, kNone,  kNone,  0x0313,          // F8-FE
};

char32_t CodePoint(unsigned char b) { return b < 0x80 ? b : kHigh[b - 0x80]; }

}  // namespace

bool IsAnselDiacritic(unsigned char b) { return b >= 0x80 && kHigh[b - 0x80] == 0; }

std::size_t WithoutOpenDiacritics(std::string_view bytes) {
  std::size_t n = bytes.size();
  while (n > 0 && IsAnselDiacritic(static_cast<unsigned char>(bytes[n - 1]))) --n;
  return n;
}

std::string AnselToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  bool marks = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t runStart = i;
    while (i < bytes.size() && IsAnselDiacritic(static_cast<unsigned char>(bytes[i]))) ++i;
    const std::size_t runEnd = i;
    if (i < bytes.size())
      AppendUtf8(out, CodePoint(static_cast<unsigned char>(bytes[i++])));
    else if (runEnd > runStart)
      out += ' ';  // no letter follows: the diacritic stands alone, as before a space
    // The marks come after the letter but keep their own order: the bytes E2 65 are written as e
    // and U+0301, which NFC then joins into U+00E9.
    for (std::size_t k = runStart; k < runEnd; ++k) {
      AppendUtf8(out, kDiacritics[static_cast<unsigned char>(bytes[k]) - 0xE0]);
      marks = true;
    }
  }
  // Without marks there is nothing to compose, so ICU is not called. When ICU reports an error the
  // uncomposed text is returned: still valid UTF-8 with the marks in the right places.
  if (!marks) return out;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return out;
  const icu::UnicodeString composed = nfc->normalize(icu::UnicodeString::fromUTF8(out), status);
  if (U_FAILURE(status)) return out;
  std::string result;
  composed.toUTF8String(result);
  return result;
}

}  // namespace tagmetry
