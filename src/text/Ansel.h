// ANSEL (ANSI Z39.47) as GEDCOM uses it, with GEDCOM's additions 0xBE, 0xBF
// and 0xCD-0xCF. Its combining diacritics precede the letter they modify;
// Unicode's follow it.
#pragma once

#include <string>
#include <string_view>

namespace tagmetry {

// True for the combining diacritics 0xE0-0xFE (those ANSEL defines).
bool IsAnselDiacritic(unsigned char byte);
// Length of `bytes` without the diacritics it ends with: they wait for the
// letter that follows them.
std::size_t WithoutOpenDiacritics(std::string_view bytes);
// UTF-8 in composed form (NFC): each run of diacritics moved after the letter
// that follows it, in the order written. A byte ANSEL does not define becomes
// U+FFFD; diacritics at the end of the text stand alone, after a space.
std::string AnselToUtf8(std::string_view bytes);

}  // namespace tagmetry
