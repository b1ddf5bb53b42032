// The forms a value is matched in, each more tolerant than the one before:
// as written (Unicode NFC, a CONT break as a line break), without any white
// space ("Charles//" and "Charles //" are one text), and that case-folded. Programs
// that rewrite a file change spacing and letter case without changing what a
// value says; these forms tell such changes from real ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tagmetry {

struct TValueForms {
  std::string Exact;
  std::string Spaced;
  std::string Folded;
};

// `utf8` is the value already read in its file's character set; the reader's
// CONT break ('\r') becomes '\n'.
void MakeValueForms(std::string_view utf8, TValueForms& forms);
// The same through Unicode for any text; MakeValueForms makes an ASCII text's
// forms without it.
void MakeUnicodeForms(std::string_view utf8, TValueForms& forms);

// The forms of a value as kept for comparing: a 64-bit hash of the folded
// text, and 32-bit hashes of the exact and spaced texts, which only need to
// tell apart texts whose folded forms are alike. Equal to hashing the texts
// MakeValueForms makes (FormHash64, FormHash32); an ASCII value is hashed
// without ICU.
struct TFormHashes {
  std::uint64_t Folded = 0;
  std::uint32_t Exact = 0, Spaced = 0;
};
TFormHashes HashForms(std::string_view utf8, TValueForms& scratch);
std::uint64_t FormHash64(std::string_view text);
std::uint32_t FormHash32(std::string_view text);

// FNV-1a's start: the hash of no bytes.
inline constexpr std::uint64_t kValueHashStart = 14695981039346656037ull;
// FNV-1a of the bytes, for keys made of several texts; `before` the hash of
// the texts before this one, to hash them as one text.
std::uint64_t ValueHash(std::string_view text, std::uint64_t before = kValueHashStart);

}  // namespace tagmetry
