// The forms a value is matched in, each more tolerant than the one before:
// as written (Unicode NFC, a CONT break as a line break), with white space
// trimmed and each run of it made one space, and that case-folded. Programs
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

// The hashes of the three forms, equal to hashing the texts MakeValueForms
// makes (ValueHash); an ASCII value is hashed without making them.
struct TValueHashes {
  std::uint64_t Exact = 0, Spaced = 0, Folded = 0;
};
TValueHashes HashValueForms(std::string_view utf8, TValueForms& scratch);
std::uint64_t ValueHash(std::string_view text);

}  // namespace tagmetry
